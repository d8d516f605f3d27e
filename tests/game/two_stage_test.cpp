// The two-stage run (levels 19 and 26) and the crane carry (level 26),
// driven as a player does: the first Go, the zone-1 stop, the second Go.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "level_drive.h"
#include "level/probe.h"
#include "levels/two_stage_run.h"

namespace {

class TwoStage : public LevelDrive {
 protected:
  int stage() { return lvl::driveStage(*v()); }
  // The first drive at the meter value until it ends; true for a zone-1 stop.
  bool firstDrive(int meter) {
    waitForGo();
    goAt(meter);
    EXPECT_TRUE(v()->runFlag);
    EXPECT_TRUE(runUntil([&] { return !v()->runFlag; }, 30000));
    return !v()->started && stage() == 1;
  }
  eng::DisplayObject* crane() { return named("crane"); }
};

// Level 19 from its entry to a pass with the probe's pair (127, 38): the
// zone-1 stop sets the car upright, its pole test opens the second drive
// without a banner, and the second drive alone is judged and scored.
TEST_F(TwoStage, Level19PassesWithTwoDrives) {
  enterLevel(19);
  EXPECT_EQ(allNamed("zone1LeftPole").size(), 1u);
  EXPECT_EQ(allNamed("zone1Bar").size(), 0u);  // the bars lie in the zone bar group
  EXPECT_EQ(v()->zoneBar->numChildren(), 6);
  EXPECT_NE(v()->cameraId, 0);                 // the camera runs from the start
  ASSERT_TRUE(firstDrive(127));
  EXPECT_GE(v()->carX(), 775);
  EXPECT_LE(v()->carX(), 885);
  EXPECT_LT(std::abs(v()->car->rotation), 0.5);  // set upright (then settled a frame)
  run(500);
  tapButton("pauseButton");  // the pause button stays shown after a zone-1 stop
  EXPECT_FALSE(v()->goButton->isVisible);
  tapButton("resumeButton");
  run(600);
  ASSERT_EQ(stage(), 3);
  EXPECT_FALSE(v()->outcome.tested);
  EXPECT_EQ(v()->banner, nullptr);
  EXPECT_EQ(v()->module.MiterArrowY, 127);
  EXPECT_TRUE(v()->goButton->effectivelyVisible());
  EXPECT_TRUE(v()->slider->isVisible);
  goAt(38);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 2425);
  EXPECT_LT(v()->outcome.x, 2545);
  ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
  EXPECT_EQ(v()->outcome.stars, 2);  // x 2537.6
  EXPECT_GT(row(19).levelScore, 30000);
}

// A first drive that ends outside zone 1 fails the level at once: the car
// blast and the failed panel, and no second drive.
TEST_F(TwoStage, Level19FirstDriveShortOfZone1Fails) {
  enterLevel(19);
  ASSERT_FALSE(firstDrive(100));  // held by the second bump
  EXPECT_EQ(stage(), 2);
  ASSERT_TRUE(runToPoleTest(2000));
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_TRUE(v()->car->removed());
  ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 3000));
  EXPECT_FALSE(v()->goButton->effectivelyVisible());
}

// A Go between a zone-1 stop and its pole test does nothing; a retry in that
// second stops the pole test and the result step.
TEST_F(TwoStage, Level19GoAndRetryBeforeZone1PoleTest) {
  enterLevel(19);
  ASSERT_TRUE(firstDrive(127));
  tapButton("pauseButton");
  tapButton("resumeButton");
  ASSERT_TRUE(v()->goButton->effectivelyVisible());  // shown by the resume
  tapButton("startButton");
  EXPECT_FALSE(v()->runFlag);
  retryAndReenter(19);
  EXPECT_EQ(stage(), 1);
  EXPECT_EQ(row(19).totalRetry, 1);  // the retry alone counted the attempt
  EXPECT_EQ(row(19).levelScore, 0);
}

// In the set-up of the second drive the camera handler is off; a Go refused
// at speed 0 registers it all the same.
TEST_F(TwoStage, Level19GoAtSpeedZeroInStage3RegistersTheCamera) {
  enterLevel(19);
  ASSERT_TRUE(firstDrive(127));
  run(1100);
  ASSERT_EQ(stage(), 3);
  EXPECT_EQ(v()->cameraId, 0);
  goAt(150);
  ASSERT_TRUE(eng::alertOpen());
  eng::answerAlert(1);
  EXPECT_FALSE(v()->runFlag);
  EXPECT_NE(v()->cameraId, 0);
}

// Level 26: the crane's timing from the zone-1 stop (hook down, lift, carry,
// set-down with physics and the controls back at 7000 ms), then the second
// drive over the mud to a pass with the probe's pair (127, 89).
TEST_F(TwoStage, Level26CraneCarriesTheCarOverTheGap) {
  enterLevel(26);
  ASSERT_NE(crane(), nullptr);
  ASSERT_TRUE(firstDrive(127));
  double stopX = v()->carX();
  EXPECT_TRUE(eng::physics::paused());
  EXPECT_NEAR(crane()->x, stopX - 868, 0.01);
  run(1600);
  EXPECT_NEAR(crane()->y, 120, 0.01);
  EXPECT_EQ(stage(), 3);  // the pole test ran during the carry, silently
  EXPECT_FALSE(v()->goButton->effectivelyVisible());
  run(1500);  // 3100 ms: lifted
  EXPECT_NEAR(v()->carY(), 100, 0.01);
  run(2000);  // 5100 ms: carried
  EXPECT_NEAR(v()->carX(), 1550, 0.01);
  EXPECT_NEAR(crane()->x, 680, 0.01);
  EXPECT_TRUE(eng::physics::paused());
  run(2000);  // 7100 ms: set down
  EXPECT_NEAR(v()->carY(), 203, 1);
  EXPECT_FALSE(eng::physics::paused());
  EXPECT_TRUE(v()->goButton->effectivelyVisible());
  EXPECT_EQ(v()->cameraId, 0);
  run(2000);  // 9100 ms: the hook is up
  EXPECT_NEAR(crane()->y, 20, 0.01);
  goAt(89);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 2405);
  EXPECT_LT(v()->outcome.x, 2535);
}

// A pause during the carry's move stops car and crane where they are; the
// resume continues from the crane state with the full delays: the car
// reaches x 1550 4000 + 1000 ms after the resume. Physics stays paused
// through the pause until the set-down.
TEST_F(TwoStage, Level26PauseDuringCarryResumesByCraneState) {
  enterLevel(26);
  ASSERT_TRUE(firstDrive(127));
  run(4500);
  tapButton("pauseButton");
  double x = v()->carX();
  EXPECT_GT(x, 900);
  EXPECT_LT(x, 1550);
  run(1000);
  EXPECT_EQ(v()->carX(), x);
  tapButton("resumeButton");
  EXPECT_TRUE(eng::physics::paused());
  EXPECT_FALSE(v()->slider->isVisible);
  run(3900);
  EXPECT_EQ(v()->carX(), x);
  run(1200);
  EXPECT_NEAR(v()->carX(), 1550, 0.01);
  EXPECT_TRUE(eng::physics::paused());
  run(2000);  // the set-down from 6000 to 7000 ms after the resume
  EXPECT_FALSE(eng::physics::paused());
  EXPECT_TRUE(v()->goButton->effectivelyVisible());
}

}  // namespace

// The probe drives both stages: a pair gives each drive its value; a single
// value drives the second time at the same meter.
TEST(TwoStageProbe, PairsPassAndOneValueStillEnds) {
  struct Case {
    int level;
    std::vector<int> meters;
    bool passes;
  };
  const Case cases[] = {{19, {127, 38}, true}, {26, {127, 89}, true}, {19, {127}, false}};
  for (const auto& c : cases) {
    auto r = lvl::probeLevel(c.level, c.meters);
    EXPECT_TRUE(r.error.empty()) << lvl::describe(c.level, c.meters, r);
    EXPECT_EQ(r.passed, c.passes) << lvl::describe(c.level, c.meters, r);
  }
}
