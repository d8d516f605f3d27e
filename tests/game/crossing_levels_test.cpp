// The railway crossing and the downhill start as level 25 uses them, and
// levels 22, 23 and 25 driven from their entry to a pass.
#include "engine/physics.h"
#include "level/probe.h"
#include "level_drive.h"

namespace {

class CrossingLevels : public LevelDrive {
 protected:
  double sinceBuild() { return eng::nowMs() - builtAt; }
  void enterAndClock(int n) {
    enterLevel(n);
    builtAt = eng::nowMs();
  }
  void runToPlay(double ms) {
    ASSERT_TRUE(runUntil([&] { return sinceBuild() >= ms; }, ms + 1000));
  }
  eng::DisplayObject* hudNamed(const std::string& name) {
    for (auto& c : v()->hud->children())
      if (c->name == name) return c.get();
    return nullptr;
  }
  eng::DisplayObject* bar() { return named("crossingBar"); }
  eng::DisplayObject* boom() { return named("crossingBoom"); }
  // The up and down buttons work in the opening too.
  void setMeterByButtons(int m) {
    while (v()->meter > m) tapButton("upButton");
    while (v()->meter < m) tapButton("downButton");
  }
  double builtAt = 0;
};

// The crossing of level 25: posts and boom without bodies, the bar static;
// cycles at the build and every 5000 ms (light green at each start, red
// 1510 ms later); a pause in the closed phase holds everything and the
// resume sends the bar up at once; after the result it never moves again.
TEST_F(CrossingLevels, CrossingCyclesHoldsAndRestarts) {
  enterAndClock(25);
  ASSERT_NE(bar(), nullptr);
  ASSERT_NE(boom(), nullptr);
  auto* b = eng::physics::bodyOf(bar());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->type(), eng::BodyType::Static);
  for (const char* n : {"crossingBoom", "crossingPostLeft", "crossingPostRight"})
    EXPECT_EQ(eng::physics::bodyOf(named(n)), nullptr) << n;
  EXPECT_EQ(bar()->x, 1790);
  EXPECT_LT(namedIndex("crossingPostRight"), namedIndex("crossingBoom"));
  EXPECT_LT(namedIndex("crossingBoom"), namedIndex("crossingPostLeft"));
  EXPECT_LT(namedIndex("crossingPostLeft"), namedIndex("crossingBar"));
  auto* green = hudNamed("crossingGreen");
  auto* red = hudNamed("crossingRed");
  ASSERT_NE(green, nullptr);
  ASSERT_NE(red, nullptr);
  EXPECT_NEAR(green->alpha, 1, 1e-6);  // the first cycle ran within the build
  EXPECT_NEAR(red->alpha, 0.2, 1e-6);

  runToPlay(1480);
  EXPECT_LT(bar()->y, 60);
  EXPECT_LT(boom()->rotation, -85);
  EXPECT_NEAR(green->alpha, 1, 1e-6);
  runToPlay(1530);
  EXPECT_NEAR(red->alpha, 1, 1e-6);
  EXPECT_NEAR(green->alpha, 0.2, 1e-6);
  runToPlay(3100);
  EXPECT_EQ(bar()->y, 202);
  EXPECT_EQ(boom()->rotation, 0);
  runToPlay(5020);
  EXPECT_NEAR(green->alpha, 1, 1e-6);  // the next cycle
  EXPECT_LT(bar()->y, 202);

  // Paused closed (after the tour's controls appear at 6510).
  waitForGo();
  runToPlay(9000);
  EXPECT_EQ(bar()->y, 202);
  tapButton("pauseButton");
  run(4000);
  EXPECT_EQ(bar()->y, 202);
  EXPECT_NEAR(red->alpha, 1, 1e-6);
  tapButton("resumeButton");
  run(800);
  EXPECT_NEAR(green->alpha, 1, 1e-6);
  EXPECT_LT(bar()->y, 130);  // rising at once, not at the next five seconds

  // A pause in the rise holds bar and boom together; the resume raises
  // them from there in a full 1500 ms.
  tapButton("pauseButton");
  double y = bar()->y, r = boom()->rotation;
  run(2000);
  EXPECT_EQ(bar()->y, y);
  EXPECT_EQ(boom()->rotation, r);
  tapButton("resumeButton");
  run(760);
  EXPECT_NEAR(bar()->y, y + (50 - y) * 0.5, 3);
  EXPECT_NEAR(boom()->rotation, r + (-90 - r) * 0.5, 3);

  // Run to the result: from then on nothing moves.
  goAt(10);
  ASSERT_TRUE(runToPoleTest());
  y = bar()->y;
  r = boom()->rotation;
  run(11000);
  EXPECT_EQ(bar()->y, y);
  EXPECT_EQ(boom()->rotation, r);
}

// The downhill start: the car rests against the chock through the opening;
// Go at speed 0 shows the alert and keeps the chock; a release above 0
// removes it and the run starts 100 ms later with the push downwards too.
TEST_F(CrossingLevels, DownhillStartHoldsThenReleases) {
  enterAndClock(25);
  ASSERT_NE(named("startChock"), nullptr);
  ASSERT_NE(named("startSlope"), nullptr);
  EXPECT_EQ(v()->carStartX, 110);
  EXPECT_EQ(v()->carStartY, 10);
  runToPlay(3000);
  double x = v()->carX(), y = v()->carY();
  EXPECT_GT(x, 120);  // slid down against the chock at (200, 80)
  EXPECT_LT(x, 160);
  EXPECT_LT(y, 100);
  waitForGo();
  EXPECT_NEAR(v()->carX(), x, 0.5);
  EXPECT_NEAR(v()->carY(), y, 0.5);

  goAt(150);  // speed 0
  ASSERT_TRUE(eng::openAlert().has_value());
  EXPECT_EQ(eng::openAlert()->message, "Please set car speed greater than zero");
  EXPECT_FALSE(v()->runFlag);
  eng::answerAlert(1);
  run(500);
  EXPECT_NE(named("startChock"), nullptr);
  EXPECT_NEAR(v()->carX(), x, 0.5);

  goAt(149);  // the lowest speed above 0
  EXPECT_EQ(named("startChock"), nullptr);
  EXPECT_TRUE(v()->runFlag);
  EXPECT_FALSE(v()->started);
  EXPECT_EQ(row(25).levelPlay, 1);  // written at the press
  ASSERT_TRUE(runUntil([&] { return v()->started; }, 300));
  double vx = 0, vy = 0;
  v()->carVelocity(vx, vy);
  EXPECT_GT(vx, 300);
  EXPECT_GT(vy, 150);
  ASSERT_TRUE(runUntil([&] { return v()->carX() > 480; }, 5000));  // down on the road
}

// Retry in the 100 ms after the release leaves without the run starting.
TEST_F(CrossingLevels, RetryBeforeTheRunStartLeavesWithoutARun) {
  enterAndClock(25);
  waitForGo();
  goAt(20);
  lvl::Visit* old = v();
  ASSERT_FALSE(old->started);
  tapButton("retryButton");
  EXPECT_FALSE(old->started);
  ASSERT_TRUE(runUntil([&] { return v() && v() != old; }, 3000));
  builtAt = eng::nowMs();
  EXPECT_FALSE(v()->started);
  EXPECT_EQ(count("sound carRunning.ogg"), 0);
  // The press wrote levelPlay: no intro picture now, and the plain pan.
  EXPECT_EQ(imageIndex("16crossing.png"), -1);
  waitForGo();
  EXPECT_NEAR(sinceBuild(), 2010, 40);
}

// A suspend stops the crossing like a pause; it starts again only with the
// resume button.
TEST_F(CrossingLevels, SuspendHoldsTheCrossingUntilResume) {
  enterAndClock(25);
  runToPlay(700);
  systemEvent(eng::SystemEventType::Suspend);
  double y = bar()->y, r = boom()->rotation;
  EXPECT_LT(y, 202);
  systemEvent(eng::SystemEventType::Resume);
  run(6000);
  EXPECT_EQ(bar()->y, y);
  EXPECT_EQ(boom()->rotation, r);
  tapButton("resumeButton");
  run(400);
  EXPECT_LT(bar()->y, y);
}

// A pause in those 100 ms: the resume starts the run after all, so the
// run cannot be left without an end.
TEST_F(CrossingLevels, PauseBeforeTheRunStartStillRunsAfterResume) {
  enterAndClock(25);
  waitForGo();
  goAt(20);
  tapButton("pauseButton");
  run(1000);
  EXPECT_FALSE(v()->started);
  tapButton("resumeButton");
  ASSERT_TRUE(runUntil([&] { return v()->started; }, 500));
  EXPECT_TRUE(runToPoleTest());
}

// The levels from their entry to a pass with a meter value the probe found.
TEST_F(CrossingLevels, Level22PassesInThePit) {
  enterLevel(22);
  setMeterByButtons(10);
  waitForGo();
  tapButton("startButton");
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.y, 250);
  EXPECT_EQ(named("trapdoorPiece"), nullptr);
  EXPECT_EQ(row(22).levelPlay, 0);  // Go leaves it alone
}

TEST_F(CrossingLevels, Level23PassesOnTheSkinRoad) {
  enterLevel(23);
  setMeterByButtons(47);
  EXPECT_EQ(imageIndex("poll.png"), -1);
  EXPECT_GE(imageIndex("poll_4.png"), 0);
  waitForGo();
  tapButton("startButton");
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 1745);
  EXPECT_LT(v()->outcome.x, 1865);
}

// Level 25 on the first play: the tour, then Go 2000 ms after it appears
// (the bar is up when the car gets there) at meter 10.
TEST_F(CrossingLevels, Level25PassesUnderTheRaisedBar) {
  enterAndClock(25);
  EXPECT_GE(imageIndex("16crossing.png"), 0);  // the first play's intro picture
  waitForGo();
  EXPECT_NEAR(sinceBuild(), 6510, 40);
  run(2000);
  goAt(10);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 2475);
  EXPECT_LT(v()->outcome.x, 2595);
}

// The probe's Go delay: at meter 10 the bar is down when a car sent at once
// gets there, and up for one sent 2500 ms after Go shows.
TEST(CrossingProbe, GoDelayDecidesLevel25) {
  EXPECT_FALSE(lvl::probeLevel(25, {10}).passed);
  auto late = lvl::probeLevel(25, {10}, "", 1, {2500});
  EXPECT_TRUE(late.error.empty()) << late.error;
  EXPECT_TRUE(late.passed);
  EXPECT_EQ(lvl::probeLevel(25, {10}, "", 1, {-1}).error, "Go delay -1 ms is not 0 to 60000");
}

}  // namespace
