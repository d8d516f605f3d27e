// Interrupting a level as a player does: a press of Go that never becomes a
// release, pauses and suspends in the ready state and in the middle of a run,
// and a second run's engine sound.
#include "engine/audio.h"
#include "engine/physics.h"
#include "level_drive.h"

namespace {

class Interruptions : public LevelDrive {
 protected:
  void setMeterByButtons(int m) {
    while (v()->meter > m) tapButton("upButton");
    while (v()->meter < m) tapButton("downButton");
  }
  // The resume button of the pause panel, once the panel is in.
  void resumeFromPanel() {
    run(600);
    tapButton("resumeButton");
    run(600);
  }
  void suspendAndResumeApp() {
    systemEvent(eng::SystemEventType::Suspend);
    run(300);
    systemEvent(eng::SystemEventType::Resume);
  }
  // One run of a level at the meter value; `interrupt` (if any) is called
  // `afterMs` after Go. Returns where the pole test found the car.
  std::pair<double, double> driveOnce(int level, int meter, double afterMs,
                                      const std::function<void()>& interrupt) {
    enterLevel(level);
    setMeterByButtons(meter);
    waitForGo();
    tapButton("startButton");
    if (interrupt) {
      run(afterMs);
      EXPECT_TRUE(v()->runFlag);
      interrupt();
    }
    EXPECT_TRUE(runToPoleTest());
    return {v()->outcome.x, v()->outcome.y};
  }
};

// Level 25 arms its run at the press of Go. A press whose release does not
// land on Go, then a pause or a suspend and the resume: the resume goes back
// to the ready state (speed controls on, no watcher that would find the car
// resting at the chock), and the next Go drives a whole run.
enum class LostRelease { SlideOffThenPause, SlideOffThenSuspend, TouchCancelledBySuspend };

class Level25LostRelease : public Interruptions, public testing::WithParamInterface<LostRelease> {};

TEST_P(Level25LostRelease, KeepsTheNextDrive) {
  enterLevel(25);
  waitForGo();
  setMeterByButtons(10);
  eng::Bounds go = button("startButton")->stageBounds();
  double gx = (go.xMin + go.xMax) / 2, gy = (go.yMin + go.yMax) / 2;
  eng::injectTouch(eng::Phase::Began, gx, gy);
  frames(1);
  EXPECT_TRUE(v()->runFlag);  // armed by the press
  EXPECT_FALSE(v()->upButton->isActive);
  switch (GetParam()) {
    case LostRelease::SlideOffThenPause:
      eng::injectTouch(eng::Phase::Moved, gx, go.yMin - 20);
      frames(1);
      eng::injectTouch(eng::Phase::Ended, gx, go.yMin - 20);
      frames(1);
      tapButton("pauseButton");
      break;
    case LostRelease::SlideOffThenSuspend:
      eng::injectTouch(eng::Phase::Ended, gx, go.yMin - 20);
      frames(1);
      suspendAndResumeApp();
      break;
    case LostRelease::TouchCancelledBySuspend:
      eng::injectTouch(eng::Phase::Cancelled, gx, gy);
      suspendAndResumeApp();
      break;
  }
  EXPECT_NE(named("startChock"), nullptr);
  EXPECT_FALSE(v()->started);
  resumeFromPanel();
  run(1000);
  EXPECT_FALSE(v()->standstill);
  EXPECT_TRUE(v()->slider->effectivelyVisible());
  EXPECT_TRUE(v()->upButton->isActive);
  EXPECT_TRUE(v()->downButton->isActive);
  tapButton("upButton");  // the speed can be set again
  EXPECT_EQ(v()->meter, 9);

  tapButton("startButton");
  ASSERT_TRUE(runUntil([&] { return v()->started; }, 300));
  run(500);
  EXPECT_TRUE(v()->runFlag);  // not ended 17 ms after its start
  ASSERT_TRUE(runUntil([&] { return runEnded(); }));
  EXPECT_GT(v()->carX(), 700);  // down the slope and along the road
  EXPECT_EQ(count("sound CarBlast.ogg"), 0) << "no blast at the start";
}

INSTANTIATE_TEST_SUITE_P(Interruptions, Level25LostRelease,
                         testing::Values(LostRelease::SlideOffThenPause, LostRelease::SlideOffThenSuspend,
                                         LostRelease::TouchCancelledBySuspend));

// A suspend in the middle of a run leaves it exactly as it would have gone,
// as a pause does: the same stop to the bit, on a level with a ramp, stones,
// bumps and a loose box.
TEST_F(Interruptions, SuspendMidRunLeavesTheRunAsUninterrupted) {
  constexpr int kLevel = 23, kMeter = 18;
  auto plain = driveOnce(kLevel, kMeter, 0, nullptr);
  for (double after : {700.0, 1900.0}) {
    SCOPED_TRACE(testing::Message() << "suspend " << after << " ms after Go");
    auto suspended = driveOnce(kLevel, kMeter, after, [&] {
      double vx = 0, vy = 0;
      v()->carVelocity(vx, vy);
      suspendAndResumeApp();
      EXPECT_EQ(v()->module.vx, vx);
      EXPECT_EQ(v()->module.vy, vy);
      resumeFromPanel();
    });
    EXPECT_EQ(suspended.first, plain.first);
    EXPECT_EQ(suspended.second, plain.second);
    auto paused = driveOnce(kLevel, kMeter, after, [&] {
      tapButton("pauseButton");
      resumeFromPanel();
    });
    EXPECT_EQ(paused.first, plain.first);
    EXPECT_EQ(paused.second, plain.second);
  }
}

// The speed bands turn the running engine down; the next run's Go starts it
// at full volume again.
TEST_F(Interruptions, GoStartsTheRunningEngineAtFullVolume) {
  enterLevel(2);
  setMeterByButtons(96);
  waitForGo();
  tapButton("startButton");
  EXPECT_EQ(eng::volume(channels::kRunningEngine), 1);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }));
  EXPECT_EQ(eng::volume(channels::kRunningEngine), 0.4);
  retryAndReenter(2);
  waitForGo();
  tapButton("startButton");
  EXPECT_EQ(eng::volume(channels::kRunningEngine), 1);
  EXPECT_TRUE(eng::channelPlaying(channels::kRunningEngine));
}

// A suspend in the ready state: the up and down buttons lie behind the pause
// panel as after the pause button, so taps on the panel do not change the
// speed; the resume brings them back.
TEST_F(Interruptions, SuspendBeforeGoKeepsTheSpeedBehindThePanel) {
  enterLevel(2);
  waitForGo();
  ASSERT_EQ(v()->speedText->text(), "0");
  suspendAndResumeApp();
  run(600);
  for (int i = 0; i < 3; ++i) tap(110, 30);  // the up button's place, inside the panel
  tap(v()->downButton->x, v()->downButton->y);  // the down button's
  EXPECT_EQ(v()->speedText->text(), "0");
  EXPECT_EQ(v()->meter, 150);
  tapButton("resumeButton");
  run(600);
  tap(110, 30);
  EXPECT_EQ(v()->speedText->text(), "1");
}

}  // namespace
