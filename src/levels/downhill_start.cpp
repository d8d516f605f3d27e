// Downhill start: the car starts high on the left, on a steep slope down to
// the road, held back by an invisible chock. Go's release takes the chock
// away, so the car begins to roll at once, and 100 ms later the run starts
// with a push forwards and down the slope (vy 400 besides the set speed).
//
// Objects: the start slope, an invisible static rectangle from (50, 140)
// 450 x 10 turned 25 degrees about its centre (floor preset), whose top runs
// from (73.2, 45.4) down to the road at x 469.1; its picture "slope19.png",
// cut off at the road's top outline;
// the chock "wooden-base.png" 25 x 40 turned 20 degrees, alpha 0, at
// (200, 80), static (density 200, no friction, no bounce). The car starts at
// (110, 10) and slides down against the chock.
//
// pressArms: the press (at a speed above 0) sets the run flag, writes
// levelPlay and turns the meter buttons off; the release then only removes
// the chock and arms the run start. Otherwise the release does all of it.
// everyDrive: in a two-stage level the second drive starts 100 ms after its
// Go too (without the chock, which is gone, and without the push down).
// Pause, suspend, retry and the result cancel a pending run start. A pause in
// those 100 ms would leave the car with the run flag set but no run (nothing
// would ever end it), so the resume arms the run start again with the part of
// the 100 ms that was left (the scene's resume starts no watcher before the
// push). Go stays shown and active in those 100 ms; a second release then
// changes nothing. A pause or suspend after a press whose release never came
// takes the press back. A release once the push has come is not a Go (the
// scene drops it).
#include <algorithm>

#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/shape_art.h"
#include "services/run_state.h"

namespace lvl {

namespace {

constexpr double kRunStartMs = 100;

class DownhillStart : public Item {
 public:
  explicit DownhillStart(Params& p)
      : pressArms_(p.flag("pressArms", false)),
        everyDrive_(p.flag("everyDrive", false)),
        pushY_(p.numIn("pushY", -2000, 2000, 400)) {}

  Place defaultPlace() const override { return Place::BeforeGround; }

  void carStart(Visit&, double& x, double& y) override {
    x = 110;
    y = 10;
  }

  void build(Visit& v) override {
    auto floor = v.presets.count(8) ? v.presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
    auto slope = eng::newRect(v.world.get(), 50, 140, 450, 10);
    slope->fill = {255, 255, 255, 0};
    slope->rotation = 25;
    slope->name = "startSlope";
    eng::physics::addGround(slope, {floor});
  }

  // The picture and the chock after the road images and the milestones.
  void buildPart(Visit& v, Place at) override {
    if (at != Place::AfterGround) return;
    auto art = eng::newImageRect(v.world.get(), "slope19.png", 421, 189);
    art->x = 270;
    art->y = 140;
    art->name = "startSlopeArt";
    cutAtRoad(*art);  // it comes down over the road picture: its foot stops at the road's top outline
    chock_ = eng::newImageRect(v.world.get(), "wooden-base.png", 25, 40);
    chock_->x = 200;
    chock_->y = 80;
    chock_->rotation = 20;
    chock_->alpha = 0;
    chock_->name = "startChock";
    eng::physics::addBody(chock_, eng::BodyType::Static, {eng::BodyPart{200, 0, 0, {}, 0, false}});
  }

  bool goPress(Visit& v) override {
    if (!pressArms_ || launched_) return false;
    if (v.shownSpeed() != 0 && !v.runFlag) {
      v.goArm();
      if (v.powerMeter) v.powerMeter->isVisible = true;
    }
    return true;
  }

  bool goRelease(Visit& v) override {
    // A later drive without everyDrive (a two-stage run's second) is the scene's.
    if (launched_ && !everyDrive_) return false;
    // A second release while the run start is pending changes nothing.
    if (pending_) return true;
    if (v.opt.goTapSound) anim::playSound(runState().tapSound, 0);
    if (v.refuseSpeedZero()) return true;  // the chock stays
    if (!pressArms_ || !v.runFlag || launched_) v.goArm();
    if (chock_ && !chock_->removed()) {
      eng::physics::removeBody(chock_.get());
      chock_->removeSelf();
    }
    pending_ = true;
    armRunStart(v, kRunStartMs);
    return true;
  }

  void carPush(Visit&, double&, double& vy) override {
    if (pushing_) vy = pushY_;
  }

  void pause(Visit& v) override {
    takeBackPress(v);
    hold();
  }
  void suspend(Visit& v) override {
    takeBackPress(v);
    hold();
  }
  void resume(Visit& v) override {
    if (pending_ && v.runFlag) armRunStart(v, leftMs_);
  }
  void retry(Visit&) override { cancelPending(); }
  bool resultStep(Visit&) override {
    cancelPending();
    return false;
  }


 private:
  void armRunStart(Visit& v, double ms) {
    eng::cancelTimer(runStart_);
    dueMs_ = eng::nowMs() + ms;
    runStart_ = v.after(ms, [this, &v]() {
      pending_ = false;
      pushing_ = !launched_;  // down the slope in the first drive only
      launched_ = true;
      v.goLaunch();
      pushing_ = false;
    });
  }
  // A press whose release never landed on Go (the finger slid off, or a
  // suspend cancelled the touch) armed nothing: the car still rests at the
  // chock. A pause or suspend now takes that press back, so the resume
  // returns to the ready state (speed controls on, no watcher) and the next
  // press arms the run again.
  void takeBackPress(Visit& v) {
    if (!pressArms_ || launched_ || !v.runFlag || pending_) return;
    if (!chock_ || chock_->removed()) return;
    v.runFlag = false;
  }
  // A pause or suspend: the timer cancelled, what was left of it kept.
  void hold() {
    if (!eng::timerActive(runStart_)) return;
    eng::cancelTimer(runStart_);
    leftMs_ = std::max(0.0, dueMs_ - eng::nowMs());
  }
  void cancelPending() {
    eng::cancelTimer(runStart_);
    pending_ = false;
  }

  bool pressArms_, everyDrive_;
  double pushY_;
  std::shared_ptr<eng::Image> chock_;
  eng::TimerHandle runStart_;
  double dueMs_ = 0, leftMs_ = 0;
  bool launched_ = false;  // the downhill run has started
  bool pushing_ = false;   // inside that run start's car push
  bool pending_ = false;   // released, the run start still to come (also
                           // while a pause or suspend holds its timer)
};

}  // namespace

void registerDownhillStart() {
  registerItem("downhill_start", [](Params& p) { return std::make_unique<DownhillStart>(p); });
}

}  // namespace lvl
