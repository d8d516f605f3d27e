// Windmill: a mast beside the road with four blades turning anticlockwise
// about a hub 75 above the mast's centre. Two invisible static bars, crossed
// at the hub, turn with the blades; their ends sweep a circle of radius L / 2
// whose lowest point lies near the road under the hub (y 234 for a mast at y
// 165 with the plain bars), so the car has to pass between them. The bar ends
// at the bottom of the circle move right, the way the car drives.
//
// Its one frame handler turns the blades, the cap and the bars 5 degrees a
// frame (rotation decreasing, never reduced to one turn), from the scene's
// build on, through the intro pan. Pause, suspend, retry and the result step
// remove it; the resume adds it again, whatever the state of the run. A
// two-stage run's stage-1 result does not reach resultFinal, so the windmill
// turns on into the second drive.
//
// Variants: "plain" ("fan_base.png", "fan.png" 23 x 144, "fan_point.png",
// bars 12 x 288) and "skin4" ("-4" art, blades 23 x 100, bars 12 x 200); the
// default is the skin-4 form in the skin levels.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/skin_4.h"

namespace lvl {

namespace {

constexpr double kTurnPerFrame = 5;

struct WindmillArt {
  const char* mast;
  const char* blade;
  const char* cap;
  double bladeH, barL;
};
constexpr WindmillArt kPlain{"fan_base.png", "fan.png", "fan_point.png", 144, 288};
constexpr WindmillArt kSkin{"fan_base-4.png", "fan-4.png", "fan_point-4.png", 100, 200};

class Windmill : public Item {
 public:
  explicit Windmill(Params& p) : x_(p.num("x")), y_(p.num("y")), variant_(p.str("variant", "")) {
    if (!variant_.empty() && variant_ != "plain" && variant_ != "skin4")
      p.fail("parameter 'variant' must be \"plain\" or \"skin4\"");
  }

  void build(Visit& v) override {
    bool skin = variant_.empty() ? usesSkin4(v) : variant_ == "skin4";
    const WindmillArt& a = skin ? kSkin : kPlain;
    double hubY = y_ - 75;
    auto mast = eng::newImageRect(v.world.get(), a.mast, 32, 144);
    mast->x = x_;
    mast->y = y_;
    mast->name = "windmillMast";

    eng::BodyPart barPart{2, 0.1, 0.1, {}, 0, false};
    for (double angle : {0.0, 90.0}) {
      auto bar = eng::newRect(v.world.get(), x_ - 6, hubY - a.barL / 2, 12, a.barL);
      bar->fill = eng::Color{0, 0, 0, 0};
      bar->name = "windmillBar";
      bar->rotation = angle;
      eng::physics::addBody(bar, eng::BodyType::Static, {barPart});
      bars_.push_back(bar);
    }
    for (double angle : {0.0, 90.0, -90.0, -180.0}) {
      auto blade = eng::newImageRect(v.world.get(), a.blade, 23, a.bladeH);
      blade->setReferencePoint(eng::RefPoint::TopCenter);
      blade->x = x_;
      blade->y = hubY;
      blade->rotation = angle;
      blade->name = "windmillBlade";
      turning_.push_back(blade);
    }
    auto cap = eng::newImageRect(v.world.get(), a.cap, 40, 40);
    cap->x = x_;
    cap->y = hubY;
    cap->name = "windmillCap";
    turning_.push_back(cap);
    for (auto& b : bars_) turning_.push_back(b);
    start(v);
  }

  void pause(Visit& v) override { v.removeFrame(frame_); }
  void suspend(Visit& v) override { v.removeFrame(frame_); }
  void resume(Visit& v) override { start(v); }
  void retry(Visit& v) override { v.removeFrame(frame_); }
  void resultFinal(Visit& v) override { v.removeFrame(frame_); }

 private:
  void start(Visit& v) {
    if (frame_ || turning_.empty()) return;
    frame_ = v.onFrame([this]() {
      for (auto& o : turning_) o->rotation -= kTurnPerFrame;
    });
  }

  double x_, y_;
  std::string variant_;
  std::vector<std::shared_ptr<eng::Rect>> bars_;
  std::vector<eng::ObjPtr> turning_;  // blades 1 to 4, the cap, bar 1, bar 2
  eng::FrameListenerId frame_ = 0;
};

}  // namespace

void registerWindmill() {
  registerItem("windmill", [](Params& p) { return std::make_unique<Windmill>(p); });
}

}  // namespace lvl
