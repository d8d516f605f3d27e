// Crane carry: a crane hangs over zone 1 of a two-stage run. At the zone-1
// stop physics is paused and the crane moves over the car, lowers its hook,
// lifts the car, carries it right over what lies in its way, sets it down
// and goes up again; the set-down starts physics again and hands the player
// the controls for the second drive (and announces "craneSetDown"). The
// carry is a fixed set of linear tweens issued at once with their delays:
//   hook down (group)            0 ms, 1500 ms long
//   lift (car, group)         2000 ms, 1000 ms   -> crane state 2
//   carry (car, group)        4000 ms, 1000 ms   -> crane state 3
//   set-down (car, group)     6000 ms, 1000 ms   -> the set-down step, state 0
//   hook up (group)           8000 ms, 1000 ms
// Pause, suspend and retry cancel all but the hook down; a resume issues the
// rest again by the crane state with the same delays counted from the resume.
// Parameters (world points; group values are the crane group's own place,
// which starts at 0, 0): x, y (crane picture centre), hookY, liftCarY,
// liftY, carryCarX, carryX, setCarY, setY, upY.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/two_stage_run.h"
#include "services/run_state.h"

namespace lvl {

namespace {

class CraneCarry : public Item, public StageCarry {
 public:
  explicit CraneCarry(Params& p)
      : x_(p.num("x")),
        y_(p.num("y")),
        hookY_(p.num("hookY")),
        liftCarY_(p.num("liftCarY")),
        liftY_(p.num("liftY")),
        carryCarX_(p.num("carryCarX")),
        carryX_(p.num("carryX")),
        setCarY_(p.num("setCarY")),
        setY_(p.num("setY")),
        upY_(p.num("upY")) {}
  Place defaultPlace() const override { return Place::AfterCar; }

  bool carryInProgress() const override { return state_ != 0; }
  int state() const { return state_; }

  void build(Visit& v) override {
    group_ = eng::newGroup();
    group_->name = "crane";
    v.world->insert(group_);
    auto crane = eng::newImageRect(group_.get(), "Crane.png", 130, 77);
    crane->x = x_;
    crane->y = y_;
    crane->name = "craneImage";
    for (double dx : {-52.0, 53.0}) {
      auto line = eng::newImageRect(group_.get(), "Crane_line.png", 3, 92);
      line->x = x_ + dx;
      line->y = y_ - 85;
      line->name = "craneLine";
    }
  }

  void notify(Visit& v, const std::string& event) override {
    if (event != "zone1Stop" || !v.car || v.car->removed()) return;
    eng::physics::pause();
    state_ = 1;
    group_->x += v.carX() - (x_ - 2);
    eng::TweenParams hook;
    hook.time = 1500;
    hook.y = hookY_;
    hookDown_ = v.tween(group_, hook);
    issue(v);
  }

  void pause(Visit&) override { cancel(); }
  void suspend(Visit&) override { cancel(); }
  void retry(Visit&) override {
    cancel();
    eng::cancelTween(hookDown_);
  }

  // After the common resume (which started physics and gave back the
  // controls): a carry under way keeps physics paused and goes on.
  void resume(Visit& v) override {
    if (state_ == 0) return;
    eng::physics::pause();
    v.slider->isVisible = false;
    v.upButton->isActive = false;
    v.downButton->isActive = false;
    v.goButton->isActive = false;
    v.goButton->isVisible = false;
    v.addCamera();
    issue(v);
  }

 private:
  eng::TweenHandle move(Visit& v, const eng::ObjPtr& o, double delay, std::optional<double> x,
                        std::optional<double> y, std::function<void()> done = nullptr) {
    eng::TweenParams p;
    p.time = 1000;
    p.delay = delay;
    p.x = x;
    p.y = y;
    p.onComplete = std::move(done);
    return v.tween(o, p);
  }

  // The steps still to come from the crane state, delays from now.
  void issue(Visit& v) {
    tweens_.clear();
    if (state_ == 1) {
      tweens_.push_back(move(v, v.car, 2000, std::nullopt, liftCarY_, [this]() { state_ = 2; }));
      tweens_.push_back(move(v, group_, 2000, std::nullopt, liftY_));
    }
    if (state_ <= 2) {
      tweens_.push_back(move(v, v.car, 4000, carryCarX_, std::nullopt, [this]() { state_ = 3; }));
      tweens_.push_back(move(v, group_, 4000, carryX_, std::nullopt));
    }
    tweens_.push_back(move(v, v.car, 6000, std::nullopt, setCarY_, [this, &v]() { setDown(v); }));
    tweens_.push_back(move(v, group_, 6000, std::nullopt, setY_));
    tweens_.push_back(move(v, group_, 8000, std::nullopt, upY_));
  }

  void setDown(Visit& v) {
    eng::physics::resume();
    v.removeCamera();
    v.slider->isVisible = true;
    v.upButton->isActive = true;
    v.downButton->isActive = true;
    v.goButton->isVisible = true;
    v.goButton->isActive = true;
    v.announce("craneSetDown");
    state_ = 0;
  }

  void cancel() {
    for (auto& t : tweens_) eng::cancelTween(t);
  }

  double x_, y_, hookY_, liftCarY_, liftY_, carryCarX_, carryX_, setCarY_, setY_, upY_;
  int state_ = 0;
  eng::GroupPtr group_;
  eng::TweenHandle hookDown_;
  std::vector<eng::TweenHandle> tweens_;
};

}  // namespace

void registerCraneCarry() {
  registerItem("crane_carry", [](Params& p) { return std::make_unique<CraneCarry>(p); });
}

}  // namespace lvl
