// Drawbridge: two flat leaves meeting over a floor gap that carry the car
// across until the bridge opens. Opening, each leaf turns about its centre
// until its inner end stands 45 degrees up (left leaf to -45, right leaf to
// 45), over the movement time; four bodiless pictures (back and front piece
// of each side) turn back from +-45 to 0 with them. The leaves have static
// bodies (density 2, friction 0.1, bounce 0) and lie behind all scenery, so
// only the art is seen; the front pieces are drawn over the car.
//
// The opening starts by the start timer or, when the car reaches the hidden
// start trigger first, at once. The start timer is armed at the scene build,
// or (parameter armOn) when an item announces the event (level 44: the
// zone-1 stop; before it a resume arms nothing). Its times are kept in active
// play time (timed_obstacle.h): the six rotation tweens are the movement
// tweens. Armed at the build, the opening always ends at start delay +
// movement time of active play: a resume during it, whether the timer or the
// trigger started it, gives the tweens 20000 ms less the active play time, so
// a pause after an early start only makes the rest of the opening slower.
// Armed by an event (level 44), that sum counted from the build would be used
// up before the opening begins and would snap the leaves open: there a resume
// gives what is left of the movement time from the opening's own start.
#include <vector>

#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/hidden_start_trigger.h"
#include "levels/timed_obstacle.h"

namespace lvl {

namespace {

class Drawbridge : public TimedObstacleItem {
 public:
  explicit Drawbridge(Params& p)
      : TimedObstacleItem(p.numIn("startDelay", 0, 600000, 10000), p.numIn("moveTime", 0, 600000, 10000),
                          readArmOn(p)),
        L_(p.num("l")),
        y_(p.num("y", 239)),
        trigger_(p) {
    timing.countFromDueTime(armOn().empty());
  }

  void build(Visit& v) override {
    trigger_.build(v);
    eng::BodyPart leafPart{2, 0.1, 0, {}, 0, false};
    auto leaf = [&](double cx, const char* name) {
      auto r = eng::newRect(v.world.get(), cx - 160, y_ - 8.5, 320, 17);
      r->name = name;
      eng::physics::addBody(r, eng::BodyType::Static, {leafPart});
      r->toBack();
      return r;
    };
    leftLeaf_ = leaf(L_, "bridgeLeafLeft");
    rightLeaf_ = leaf(L_ + 320, "bridgeLeafRight");

    auto piece = [&](const char* file, double w, double h, double cx, double cy, double angle, bool mirrored,
                     const char* name) {
      auto img = eng::newImageRect(v.world.get(), file, w, h);
      img->x = cx;
      img->y = cy;
      img->rotation = angle;
      img->setReferencePoint(eng::RefPoint::BottomLeft);
      if (mirrored) img->xScale = -1;
      img->name = name;
      return img;
    };
    leftBack_ = piece("back.png", 119, 124, L_ + 57, 167, 45, false, "bridgeBackLeft");
    rightBack_ = piece("back.png", 119, 124, L_ + 385, 167, -45, true, "bridgeBackRight");
    leftFront_ = piece("front.png", 132, 126, L_ + 55, 165, 45, false, "bridgeFrontLeft");
    rightFront_ = piece("front.png", 132, 126, L_ + 395, 165, -45, true, "bridgeFrontRight");
    armStart(v, [this, &v]() { startStep(v); });
  }

  // The car is built by now: the front pieces go over it.
  void assemble(Visit&) override {
    if (leftFront_ && !leftFront_->removed()) leftFront_->toFront();
    if (rightFront_ && !rightFront_->removed()) rightFront_->toFront();
  }

  void stopDetectorFrame(Visit& v) override {
    if (trigger_.test(v, timing.started())) startStep(v);
  }

  // Sets the started flag, removes the star, cancels the start timer and
  // issues the opening; runs at most once.
  void startStep(Visit& v) {
    if (timing.started() || timing.stopped()) return;
    trigger_.removeStar();
    timing.start(v, {{leftLeaf_, std::nullopt, std::nullopt, -45, nullptr},
                     {rightLeaf_, std::nullopt, std::nullopt, 45, nullptr},
                     {leftBack_, std::nullopt, std::nullopt, 0, nullptr},
                     {rightBack_, std::nullopt, std::nullopt, 0, nullptr},
                     {leftFront_, std::nullopt, std::nullopt, 0, nullptr},
                     {rightFront_, std::nullopt, std::nullopt, 0, nullptr}});
  }

 private:
  double L_, y_;
  HiddenStartTrigger trigger_;
  std::shared_ptr<eng::Rect> leftLeaf_, rightLeaf_;
  std::shared_ptr<eng::Image> leftBack_, rightBack_, leftFront_, rightFront_;
};

}  // namespace

void registerDrawbridge() {
  registerItem("drawbridge", [](Params& p) { return std::make_unique<Drawbridge>(p); });
}

}  // namespace lvl
