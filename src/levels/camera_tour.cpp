// First-play camera tour: the opening camera move of a level the player has
// never started. From the poles the camera first pans to the level's new
// obstacle (world x -F + k), holds there, pans back to the car and only then
// hands over the controls. A level played before gets the plain single pan
// with its own time. Both the first pan and the plain pan wait 1000 ms; only
// the world's x moves, with no easing.
//
// The first pan (or the plain pan) is the scene's common intro pan handle,
// so a suspend hands it to appSuspend; the pan back is the tour's own and is
// cancelled by pause, retry and suspend (cancelIntro). A resume while the
// intro has not ended runs the whole intro again from the poles.
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {
class CameraTour : public Item {
 public:
  explicit CameraTour(Params& p)
      : f_(p.num("f")),
        k_(p.num("k", 240)),
        tourTime_(p.numIn("tourTime", 0, 60000)),
        hold_(p.numIn("hold", 0, 60000, 2500)),
        backTime_(p.numIn("backTime", 0, 60000, 1500)),
        plainTime_(p.numIn("plainTime", 0, 60000)) {}

  bool introPan(Visit& v) override {
    double W = v.W;
    v.world->x = v.sheet.introPan.jumpX ? *v.sheet.introPan.jumpX : (v.PL > W - 480 ? -(W - 480) : -v.PL + 150);
    eng::cancelTween(back_);
    eng::TweenParams p;
    p.delay = 1000;
    if (v.levelPlay != 0) {
      p.time = plainTime_;
      p.x = 0;
      p.onComplete = [&v]() { v.introEnded(); };
    } else {
      p.time = tourTime_;
      p.x = -f_ + k_;
      p.onComplete = [this, &v]() {
        eng::TweenParams b;
        b.delay = hold_;
        b.time = backTime_;
        b.x = 0;
        b.onComplete = [&v]() { v.introEnded(); };
        back_ = v.tween(v.world, b);
      };
    }
    v.introTween = v.tween(v.world, p);
    return true;
  }

  void cancelIntro(Visit&) override { eng::cancelTween(back_); }

 private:
  double f_, k_, tourTime_, hold_, backTime_, plainTime_;
  eng::TweenHandle back_;
};
}  // namespace

void registerCameraTour() {
  registerItem("camera_tour", [](Params& p) { return std::make_unique<CameraTour>(p); });
}

}  // namespace lvl
