// Collapsing plank: a short wooden bridge, a loose plank lying on two posts a
// little above the road. The first camera frame in which the car's x is
// beyond the threshold (strictly), the right post goes with its body; the
// plank, a dynamic body, loses its right support and tips down to the road
// while its left end lies over the left post. No sound, tween or impulse of
// its own (a level lists a proximity sound if it wants one).
//
// Posts "wooden-base.png" 12 x 40 at (P, 217) and (P + 140, 217), static, 7
// deep in the road floor; plank "wooden_top.png" 150 x 10 at (P + 70, 195),
// overlapping both posts by 3 at the build (the physics lifts it onto them).
// All three take the floor preset. The same art serves in the skin levels.
// Pause and suspend hold the plank with the physics and stop the trigger with
// the camera handler; nothing of the item is changed or restored.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {

class CollapsingPlank : public Item {
 public:
  explicit CollapsingPlank(Params& p) : P_(p.num("p")), threshold_(p.num("threshold")) {}

  void build(Visit& v) override {
    auto floor = v.floorPart();
    auto part = [&](const char* file, double w, double h, double x, double y, eng::BodyType type,
                    const char* name) {
      auto img = eng::newImageRect(v.world.get(), file, w, h);
      img->x = x;
      img->y = y;
      img->name = name;
      eng::physics::addBody(img, type, {floor});
      return img;
    };
    part("wooden-base.png", 12, 40, P_, 217, eng::BodyType::Static, "plankPostLeft");
    rightPost_ = part("wooden-base.png", 12, 40, P_ + 140, 217, eng::BodyType::Static, "plankPostRight");
    plank_ = part("wooden_top.png", 150, 10, P_ + 70, 195, eng::BodyType::Dynamic, "plank");
  }

  void cameraFrame(Visit& v) override {
    if (fired_ || !(v.carX() > threshold_)) return;
    fired_ = true;
    rightPost_->removeSelf();  // takes its body with it
    // A plank that came to rest on its posts may be asleep: it must fall now.
    if (auto* b = eng::physics::bodyOf(plank_.get())) b->setAwake(true);
  }

 private:
  double P_, threshold_;
  bool fired_ = false;
  std::shared_ptr<eng::Image> rightPost_, plank_;
};

}  // namespace

void registerCollapsingPlank() {
  registerItem("collapsing_plank", [](Params& p) { return std::make_unique<CollapsingPlank>(p); });
}

}  // namespace lvl
