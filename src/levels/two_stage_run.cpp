// Two-stage run (see two_stage_run.h). Parameters:
//   z1Left, z1Right, z1Y (210)   zone 1's poles; z1LeftY and z1RightY (z1Y)
//                                stand them at two heights (the tests use
//                                their x only; the bars hang from the left)
//   standstillMargin             right margin of a zone-1 stop at rest; the
//                                level's own margin when absent (10 in skin 4)
//   reversalMargin (20)          right margin of a zone-1 stop that rolled back
//   loop ("every")               the running engine loop: "every" Go starts it,
//                                or only the "first" (and a later one whose
//                                channel is idle)
//   keepLoop (false)             the loop keeps playing at the zone-1 stop
//   reversalDropsSuspend (false) a zone-1 stop by the reversal test removes
//                                the suspend handler (a resume adds it again)
//   resumeCamera ("always")      a resume registers the camera handler always,
//                                or ("active") only while a drive runs, a
//                                carry is under way or the stage is 1
//   pushVy (0)                   the car push's y velocity
//
// The camera handler runs from the scene start. The Go button gets a group of
// its own right over the world (with the slider, and the power meter moved to
// the HUD, in the levels without skin 4).
#include "levels/two_stage_run.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "level/item.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "levels/skin_4.h"
#include "services/run_state.h"

namespace lvl {

namespace {

// A car at rest trembles on its contacts: its x velocity ripples around zero
// by about 1e-5 points a second (a few thousandths while it settles), which
// must not count as rolling back: a zone-1 stop at rest has its own margin
// and keeps the suspend handler. A car that really rolls back reaches 5
// points a second and more. Only a backward speed above 1 point a second
// sets the went-back flag, in both drives: ten thousand times the tremble, a
// fifth of the slowest roll-back seen in these levels.
constexpr double kRealBackward = 1;

class TwoStageRun : public Item {
 public:
  explicit TwoStageRun(Params& p)
      : z1L_(p.num("z1Left")),
        z1R_(p.num("z1Right")),
        z1LeftY_(p.num("z1LeftY", p.num("z1Y", 210))),
        z1RightY_(p.num("z1RightY", p.num("z1Y", 210))),
        standstillMargin_(p.has("standstillMargin") ? p.numIn("standstillMargin", 0, 500) : -1),
        reversalMargin_(p.numIn("reversalMargin", 0, 500, 20)),
        keepLoop_(p.flag("keepLoop", false)),
        reversalDropsSuspend_(p.flag("reversalDropsSuspend", false)),
        pushVy_(p.num("pushVy", 0)) {
    std::string loop = p.str("loop", "every");
    if (loop != "every" && loop != "first") p.fail("parameter 'loop' must be \"every\" or \"first\"");
    everyGoLoop_ = loop == "every";
    std::string cam = p.str("resumeCamera", "always");
    if (cam != "always" && cam != "active") p.fail("parameter 'resumeCamera' must be \"always\" or \"active\"");
    alwaysCamera_ = cam == "always";
  }
  Place defaultPlace() const override { return Place::AfterPoles; }

  int stage() const { return stage_; }

  void configure(Visit& v) override {
    v.opt.watcherStopsWhenIdle = true;
    v.opt.wentBackBelow = -kRealBackward;
  }

  // The zone-1 poles and bar, with the level's own (built just before).
  void build(Visit& v) override {
    stage_ = 1;
    auto pole = [&](double x, double y, const char* name) {
      auto img = eng::newImageRect(v.world.get(), v.art.pole.file, v.art.pole.w, v.art.pole.h);
      img->x = x;
      img->y = y;
      img->name = name;
      return img;
    };
    z1LeftPole_ = pole(z1L_, z1LeftY_, "zone1LeftPole");
    z1RightPole_ = pole(z1R_, z1RightY_, "zone1RightPole");
    double w = (z1R_ - z1L_) / 3;
    const eng::Color colours[] = {{0, 255, 0, 0.5}, {255, 0, 0, 0.5}, {0, 255, 0, 0.5}};
    for (int i = 0; i < 3; ++i) {
      auto r = eng::newRect(v.zoneBar.get(), z1L_ + i * w, z1LeftY_ + 15, w, 13);
      r->fill = colours[i];
      r->name = "zone1Bar";
    }
    v.leftPole->toFront();
    v.rightPole->toFront();
    z1LeftPole_->toFront();
    z1RightPole_->toFront();
  }

  void assemble(Visit& v) override {
    auto goGroup = eng::newGroup();
    goGroup->name = "goGroup";
    const auto& kids = v.root->children();
    int at = 0;
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (kids[i] == v.world) at = static_cast<int>(i) + 1;
    v.root->insert(at, goGroup);
    goGroup->insert(v.goButton);
    if (!usesSkin4(v)) {
      goGroup->insert(v.slider);
      v.hud->insert(v.powerMeter);
    }
  }

  void built(Visit& v) override {
    for (auto& it : v.items)
      if (auto* c = dynamic_cast<StageCarry*>(it.get())) carry_ = c;
    v.addCamera();
  }

  bool goRelease(Visit& v) override {
    if (zone1Pending_) return true;
    if (stage_ == 3) {
      v.addCamera();
      v.standstill = false;
    }
    // With the loop of the first Go only, a later Go still starts it when its
    // channel is idle (a suspend during the carry stopped it).
    v.opt.goStartsRunningLoop =
        everyGoLoop_ || stage_ == 1 || !eng::channelPlaying(channels::kRunningEngine);
    return false;  // the common release: the speed test and the drive
  }

  void carPush(Visit&, double&, double& vy) override { vy = pushVy_; }

  bool endOfRunTest(Visit& v) override {
    double x = v.carX();
    // The watcher stops looking for a standstill once it has seen the car go
    // back. A car shoved back without a backward speed of its own (a crossing
    // bar coming down on it) and then held at rest would never end its drive.
    bool heldAfterReversing = v.reversing && v.module.vx == 0 && v.module.vy == 0;
    bool reversal = (v.wentBack && v.module.vx > 0) || v.backAtRest() || heldAfterReversing ||
                    x > v.opt.roadEnd || x < 0 || v.carY() > 400;
    if (!reversal && !v.standstill) return true;  // the drive goes on
    if (stage_ != 1) {
      v.endOfRun();
      return true;
    }
    double m = reversal ? reversalMargin_ : (standstillMargin_ >= 0 ? standstillMargin_ : v.opt.rightMargin);
    if (insideZone1(x, m)) {
      zone1Stop(v, reversal);
    } else {
      stage_ = 2;
      v.endOfRun();
    }
    return true;
  }

  bool successCondition(Visit&) override { return stage_ == 3; }

  // The pole test of a zone-1 stop: its failure bookkeeping (level.txt
  // rewritten unchanged) and the result step, which opens the second drive.
  bool poleTest(Visit& v) override {
    if (stage_ != 1) return false;
    v.outcome = {};  // judges nothing: the second drive's pole test will
    v.recordFailure();
    v.resultStep();
    return true;
  }

  bool resultStep(Visit& v) override {
    if (stage_ != 1) return false;
    stage_ = 3;
    if (!carry_) {
      v.removeCamera();
      v.slider->isVisible = true;
      v.goButton->isVisible = true;
      v.upButton->isActive = true;
      v.downButton->isActive = true;
    }
    return true;
  }

  void pause(Visit& v) override { v.goButton->isVisible = false; }

  void resume(Visit& v) override {
    bool carrying = carry_ && carry_->carryInProgress();
    if (!v.runFlag && !carrying && runState().PlayFlag != 0) v.goButton->isVisible = true;
    if (alwaysCamera_ || v.runFlag || carrying || stage_ == 1) v.addCamera();
    else v.removeCamera();
  }

 private:
  bool insideZone1(double x, double m) const {
    double cx = runState().Carx;
    return !(x - cx < z1L_ || x + cx + m > z1R_);
  }

  void zone1Stop(Visit& v, bool byReversal) {
    if (v.car && !v.car->removed()) v.car->rotation = 0;
    v.runFlag = false;
    v.started = false;
    v.announce("zone1Stop");
    if (v.gone()) return;
    if (!keepLoop_) eng::stopChannel(channels::kRunningEngine);
    if (v.car && !v.car->removed()) v.car->stop();
    v.removeStopDetector();
    if (byReversal && reversalDropsSuspend_) v.removeSystemListener();
    zone1Pending_ = true;
    v.checkPosition = [&v, this]() {
      if (v.retried) return;
      zone1Pending_ = false;
      v.poleTestStep();
      v.wentBack = false;
    };
    eng::cancelTimer(v.poleTimer);
    v.poleTimer = v.after(1000, [&v]() {
      if (v.checkPosition) v.checkPosition();
    });
  }

  double z1L_, z1R_, z1LeftY_, z1RightY_;
  double standstillMargin_, reversalMargin_;
  bool keepLoop_, reversalDropsSuspend_;
  double pushVy_;
  bool everyGoLoop_ = true, alwaysCamera_ = true;
  int stage_ = 1;
  bool zone1Pending_ = false;
  StageCarry* carry_ = nullptr;
  std::shared_ptr<eng::Image> z1LeftPole_, z1RightPole_;
};

}  // namespace

int driveStage(const Visit& v) {
  for (const auto& it : v.items)
    if (auto* t = dynamic_cast<const TwoStageRun*>(it.get())) return t->stage();
  return 0;
}

void registerTwoStageRun() {
  registerItem("two_stage_run", [](Params& p) { return std::make_unique<TwoStageRun>(p); });
}

}  // namespace lvl
