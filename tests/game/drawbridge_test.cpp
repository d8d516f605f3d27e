// The drawbridge and its hidden start trigger, played in level 16: the
// leaves and art as built, the opening started by the star at x 250 or by
// the start timer, its times across a pause, the result stopping it, and a
// drive from the level's entry to a pass; and level 49's early opening
// across a pause.
#include <cmath>

#include "level_drive.h"

namespace {

// Meter values the probe found: 52 stops at x 2728.6 (three stars), 54 at
// x 2704.8 (two stars); 107 falls into the gap between the leaves.
constexpr int kWin = 52, kTwoStars = 54, kIntoTheGap = 107;

class DrawbridgeTest : public LevelDrive {
 protected:
  eng::DisplayObject* leftLeaf() { return named("bridgeLeafLeft"); }
  eng::DisplayObject* rightLeaf() { return named("bridgeLeafRight"); }
  int stars() { return count("sound StarRating.ogg"); }
  // Go at once at the meter value (the probe's way: no time spent tapping).
  void goNow(int meter) {
    v()->setMeter(meter);
    tapButton("startButton");
  }
  void pauseFor(double ms) {
    tapButton("pauseButton");
    run(ms);
    tapButton("resumeButton");
  }
};

TEST_F(DrawbridgeTest, Level16LeavesArtAndLayers) {
  enterLevel(16);
  // Both leaves behind all scenery, with static bodies, centred at 1280 and 1600.
  ASSERT_NE(leftLeaf(), nullptr);
  EXPECT_EQ(namedIndex("bridgeLeafLeft"), 1);
  EXPECT_EQ(namedIndex("bridgeLeafRight"), 0);
  EXPECT_DOUBLE_EQ(leftLeaf()->x, 1280);
  EXPECT_DOUBLE_EQ(leftLeaf()->y, 239);
  EXPECT_DOUBLE_EQ(rightLeaf()->x, 1600);
  EXPECT_NE(eng::physics::bodyOf(leftLeaf()), nullptr);
  // The art at its start angles, turning about its bottom-left corners; the
  // right pieces mirrored; the front pieces over the car.
  struct Piece {
    const char* name;
    double angle, xScale;
  } pieces[] = {{"bridgeBackLeft", 45, 1},
                {"bridgeBackRight", -45, -1},
                {"bridgeFrontLeft", 45, 1},
                {"bridgeFrontRight", -45, -1}};
  for (const auto& p : pieces) {
    SCOPED_TRACE(p.name);
    auto* o = named(p.name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->rotation, p.angle);
    EXPECT_EQ(o->xScale, p.xScale);
    EXPECT_EQ(o->refX(), 0);
    EXPECT_EQ(o->refY(), o->height());
  }
  int car = worldIndex([&](eng::DisplayObject* o) { return o == v()->car.get(); });
  EXPECT_LT(namedIndex("bridgeBackRight"), car);
  EXPECT_GT(namedIndex("bridgeFrontLeft"), car);
  EXPECT_GT(namedIndex("bridgeFrontRight"), namedIndex("bridgeFrontLeft"));
  EXPECT_LT(namedIndex("triggerStar"), namedIndex("bridgeBackLeft"));
  ASSERT_NE(named("triggerStar"), nullptr);
  EXPECT_FALSE(named("triggerStar")->isVisible);
  EXPECT_EQ(milestoneLabels(), (std::vector<std::string>{"30", "60", "120", "150", "180"}));
}

// Go before the start timer: the star at x 250 opens the bridge at once,
// StarRatingSound plays once, and the drive passes.
TEST_F(DrawbridgeTest, Level16DrivenFromItsEntryToAPass) {
  enterLevel(16);
  double t0 = eng::nowMs();
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 6510, 60);  // the first-play tour
  EXPECT_EQ(leftLeaf()->rotation, 0);
  goNow(kWin);
  ASSERT_TRUE(runUntil([&] { return named("triggerStar") == nullptr; }, 3000));
  EXPECT_GE(v()->carX(), 250);
  EXPECT_LT(v()->carX(), 270);
  EXPECT_EQ(stars(), 1);
  double opened = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return leftLeaf()->rotation < 0; }, 200));
  // 4.5 degrees a second, both leaves and all four pieces in step.
  run(2000);
  double a = (eng::nowMs() - opened - 10) / 1000 * 4.5;
  EXPECT_NEAR(leftLeaf()->rotation, -a, 0.2);
  EXPECT_NEAR(rightLeaf()->rotation, a, 0.2);
  EXPECT_NEAR(named("bridgeFrontLeft")->rotation, 45 - a, 0.2);
  EXPECT_NEAR(named("bridgeBackRight")->rotation, -45 + a, 0.2);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_EQ(stars(), 1);
  EXPECT_EQ(row(16).totalStar, 3);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 16);
  EXPECT_EQ(count("sound MudSand"), 1);
}

// Waiting at the meter: the start timer opens the bridge at 10000 ms of
// play, a pause before it moves the start by the paused seconds, a pause
// during the opening makes it end at 20000 ms of play, and the trigger never
// fires afterwards.
TEST_F(DrawbridgeTest, StartTimerAndPausesKeepActivePlayTime) {
  enterLevel(16);
  double t0 = eng::nowMs();
  waitForGo();
  run(500);
  pauseFor(3000);
  std::int64_t paused = v()->pausedSeconds.value_or(0);
  EXPECT_GE(paused, 2);
  EXPECT_LE(paused, 4);
  ASSERT_TRUE(runUntil([&] { return leftLeaf()->rotation < 0; }, 20000));
  EXPECT_NEAR(eng::nowMs() - t0, 10000 + 1000.0 * paused, 1100);
  EXPECT_EQ(named("triggerStar"), nullptr);

  run(3000);
  tapButton("pauseButton");
  double held = leftLeaf()->rotation;
  run(2500);
  EXPECT_EQ(leftLeaf()->rotation, held);
  tapButton("resumeButton");
  std::int64_t active = v()->activeSecondsAtResume();
  double resumed = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return leftLeaf()->rotation <= -45; }, 30000));
  EXPECT_NEAR(eng::nowMs() - resumed, 20000 - 1000.0 * active, 50);
  EXPECT_EQ(rightLeaf()->rotation, 45);
  EXPECT_EQ(named("bridgeBackLeft")->rotation, 0);
  EXPECT_EQ(named("bridgeFrontRight")->rotation, 0);

  goNow(kTwoStars);
  ASSERT_TRUE(runUntil([&] { return v()->carX() > 400; }, 5000));
  EXPECT_EQ(stars(), 0);
}

// Level 49: the trigger starts the opening long before its start timer. A
// pause before Go changes nothing of it: it turns 4.5 degrees a second. A
// pause during it re-issues the rest of the turn over 20000 ms less the
// active play time, as after a start by the timer: the opening then ends at
// 20 s of play, slower than its own pace, and never snaps open.
TEST_F(DrawbridgeTest, Level49EarlyOpeningPausedEndsAtTwentySecondsOfPlay) {
  enterLevel(49);
  waitForGo();
  pauseFor(2000);
  goNow(38);
  ASSERT_TRUE(runUntil([&] { return named("triggerStar") == nullptr; }, 5000));
  double opened = eng::nowMs();
  run(1000);
  EXPECT_NEAR(leftLeaf()->rotation, -(eng::nowMs() - opened - 10) / 1000 * 4.5, 0.2);
  pauseFor(2000);
  std::int64_t active = v()->activeSecondsAtResume();
  EXPECT_GE(active, 4);
  EXPECT_LE(active, 6);
  double from = leftLeaf()->rotation;
  EXPECT_LT(from, -2);
  run(1000);
  double rate = (45 + from) / (20000 - 1000.0 * active);  // degrees per ms
  EXPECT_NEAR(from - leftLeaf()->rotation, 1000 * rate, 0.02);
  EXPECT_NEAR(rightLeaf()->rotation, -leftLeaf()->rotation, 1e-9);
  EXPECT_LT(rate, 3.0 / 1000);  // well below its own 4.5 degrees a second
}

// A car that falls between the leaves ends its run below the road; the
// result step leaves the bridge at its angle.
TEST_F(DrawbridgeTest, ResultStopsTheOpeningAtItsAngle) {
  enterLevel(16);
  waitForGo();
  goNow(kIntoTheGap);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 1000);
  EXPECT_LT(v()->outcome.x, 1760);
  run(50);
  double a = leftLeaf()->rotation;
  EXPECT_GT(a, -45);
  EXPECT_LT(a, 0);
  run(2000);
  EXPECT_EQ(leftLeaf()->rotation, a);
}

}  // namespace
