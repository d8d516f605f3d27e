// Breaking bridge: a straight deck of 48 planks, 10 wide and 5 high, each a
// grey rectangle (density 20, friction 0.2, bounce 0) and a piece of ground
// (the car rolls smoothly over the joins; a plank's break lays the ground
// outline anew without it) under a
// "backslope-part.png" picture centred on its left edge. Once started it
// breaks from the left: one plank every 150 ms, its body gone at once and its
// picture dropping to y 320 while it fades out in 500 ms. It starts by its
// start timer, 10000 ms after the scene build, or at once when the car
// reaches the hidden start trigger. With armOn (an event, e.g.
// "craneSetDown") the start timer is armed by that event instead of the
// build, and its re-timing counts from the event.
//
// The start timer follows timed obstacle re-timing (timed_obstacle.h); the
// repeating break-step timer is cancelled by pause and suspend and armed
// again at resume, so the next plank breaks 150 ms after the resume. Retry
// and the result stop both for good. Plank drops already begun always run to
// their end.
#include <vector>

#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/hidden_start_trigger.h"
#include "levels/timed_obstacle.h"

namespace lvl {

namespace {

constexpr int kPlanks = 48;
constexpr double kStepMs = 150;

class BreakingBridge : public TimedObstacleItem {
 public:
  explicit BreakingBridge(Params& p)
      : TimedObstacleItem(p.numIn("startDelay", 0, 600000, 10000), 0, readArmOn(p)),
        deckX_(p.num("deckX")),
        deckY_(p.num("deckY")),
        trigger_(p) {}

  void build(Visit& v) override {
    trigger_.build(v);
    eng::BodyPart part{20, 0.2, 0, {}, 0, false};
    for (int k = 0; k < kPlanks; ++k) {
      Plank pl;
      pl.rect = eng::newRect(v.world.get(), deckX_ + 10 * k, deckY_, 10, 5);
      pl.rect->fill = eng::Color{100, 100, 100, 250.0 / 255.0};
      pl.rect->name = "bridgePlank";
      eng::physics::addGround(pl.rect, {part});
      pl.img = eng::newImageRect(v.world.get(), "backslope-part.png", 44, 22);
      pl.img->x = deckX_ + 10 * k;
      pl.img->y = deckY_ + 5;
      pl.img->name = "bridgePlankImage";
      planks_.push_back(pl);
    }
    nextX_ = deckX_;
    armStart(v, [this, &v]() { breakStep(v); });
  }

  void stopDetectorFrame(Visit& v) override {
    if (!trigger_.test(v, timing.started())) return;
    timing.start(v);  // the started flag, the start timer cancelled
    breakStep(v);
  }

  void pause(Visit& v) override {
    eng::cancelTimer(stepTimer_);
    TimedObstacleItem::pause(v);
  }
  void suspend(Visit& v) override {
    eng::cancelTimer(stepTimer_);
    TimedObstacleItem::suspend(v);
  }
  void resume(Visit& v) override {
    if (timing.stopped()) return;
    bool wasStarted = timing.started();
    TimedObstacleItem::resume(v);  // not started: the start timer by the active seconds
    if (wasStarted) armSteps(v);
  }
  void retry(Visit& v) override {
    eng::cancelTimer(stepTimer_);
    TimedObstacleItem::retry(v);
  }
  void resultFinal(Visit& v) override {
    eng::cancelTimer(stepTimer_);
    TimedObstacleItem::resultFinal(v);
  }

  void breakStep(Visit& v) {
    if (timing.stopped()) return;
    int k = static_cast<int>((nextX_ - deckX_) / 10 + 0.5);
    if (k >= 0 && k < kPlanks && planks_[k].rect && !planks_[k].rect->removed()) {
      planks_[k].rect->removeSelf();  // takes its body with it
      eng::TweenParams t;
      t.time = 500;
      t.y = 320;
      t.alpha = 0;
      eng::tweenTo(planks_[k].img, t);  // never cancelled, also not by leaving
    }
    if (nextX_ == deckX_) armSteps(v, kPlanks - 1);
    nextX_ += 10;
    if (!timing.started()) {  // the start timer ran this step
      trigger_.removeStar();
      timing.start(v);
    }
  }

 private:
  // The repeating break-step timer for the planks still to go (at most 47).
  void armSteps(Visit& v, int steps = -1) {
    eng::cancelTimer(stepTimer_);
    if (steps < 0) steps = kPlanks - static_cast<int>((nextX_ - deckX_) / 10 + 0.5);
    if (steps <= 0) return;
    stepTimer_ = v.after(kStepMs, [this, &v]() { breakStep(v); }, steps);
  }

  struct Plank {
    std::shared_ptr<eng::Rect> rect;
    std::shared_ptr<eng::Image> img;
  };
  double deckX_, deckY_;
  HiddenStartTrigger trigger_;
  std::vector<Plank> planks_;
  double nextX_ = 0;
  eng::TimerHandle stepTimer_;
};

}  // namespace

void registerBreakingBridge() {
  registerItem("breaking_bridge", [](Params& p) { return std::make_unique<BreakingBridge>(p); });
}

}  // namespace lvl
