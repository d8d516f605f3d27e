// The lowering gate in levels 8 and 10 as a player meets it: where rope and
// gate hang, when they come down, that a gate that is down closes the road,
// its sound, and what pause, suspend, retry and the result do to it.
#include <cmath>

#include "engine/physics.h"
#include "level_drive.h"

namespace {

class GateTest : public LevelDrive {
 protected:
  void TearDown() override {
    if (overridden) lvl::setSheetOverride(overridden, nullptr);
    LevelDrive::TearDown();
  }
  eng::DisplayObject* gate() { return named("gate"); }
  eng::DisplayObject* rope() { return named("gateRope"); }
  // Sets the meter with the up and down buttons (they work in the opening too).
  void setMeter(int m) {
    while (v()->meter > m) tapButton("upButton");
    while (v()->meter < m) tapButton("downButton");
  }
  // ms since the visit's set-up (it runs at the end of the frame that
  // switches to the level).
  double sinceBuild() { return eng::nowMs() - builtAt; }
  void enterAndClock(int n) {
    enterLevel(n);
    builtAt = eng::nowMs();
  }
  void retryAndClock() {
    lvl::Visit* old = v();
    tapButton("retryButton");
    ASSERT_TRUE(runUntil([&] { return v() && v() != old; }, 3000));
    builtAt = eng::nowMs();
  }
  void runToPlay(double ms) {
    ASSERT_TRUE(runUntil([&] { return sinceBuild() >= ms; }, ms + 1000));
  }
  int boxHits() { return count("sound boxhit.ogg"); }
  double builtAt = 0;
  int overridden = 0;
};

// Level 10: rope and gate hang at x 520 with static bodies, drawn after the
// poles and before the car; the lowering starts 4010 ms after the set-up,
// runs at 30 points a second and ends at 10 010 ms with rope y 80, gate y 195.
TEST_F(GateTest, Level10GateHangsThenComesDownOnTime) {
  enterAndClock(10);
  ASSERT_NE(gate(), nullptr);
  ASSERT_NE(rope(), nullptr);
  EXPECT_EQ(gate()->x, 520);
  EXPECT_EQ(gate()->y, 15);
  EXPECT_EQ(rope()->x, 520);
  EXPECT_EQ(rope()->y, -100);
  EXPECT_EQ(static_cast<eng::Image*>(gate())->file(), "fatak.png");
  EXPECT_EQ(static_cast<eng::Image*>(rope())->file(), "rope.png");
  for (auto* o : {gate(), rope()}) {
    auto* b = eng::physics::bodyOf(o);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type(), eng::BodyType::Static);
  }
  int pole = namedIndex("rightPole"), r = namedIndex("gateRope"), g = namedIndex("gate"), car = namedIndex("car");
  EXPECT_LT(pole, r);
  EXPECT_LT(r, g);
  EXPECT_LT(g, car);

  runToPlay(4000);
  EXPECT_EQ(gate()->y, 15);
  runToPlay(7010);
  EXPECT_NEAR(gate()->y, 105, 1);
  EXPECT_NEAR(rope()->y, -10, 1);
  EXPECT_NEAR(rope()->y + 82.5 - (gate()->y - 40), 7.5, 0.01);  // the gate hangs from the rope
  runToPlay(10010 + eng::kFrameMs);
  EXPECT_EQ(gate()->y, 195);
  EXPECT_EQ(rope()->y, 80);
  EXPECT_EQ(boxHits(), 0);  // before Go the gate sound never plays
}

// Level 8: a car that comes after the gate is down cannot pass under it; its
// run ends in front of the gate, short of the zone, and the gate sounds once
// as the car comes within 100 points of it.
TEST_F(GateTest, Level8GateThatIsDownClosesTheRoad) {
  enterAndClock(8);
  runToPlay(12100);
  ASSERT_EQ(gate()->y, 195);
  goAt(101);  // a speed that passes under a gate still on its way down
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_LT(v()->outcome.x, 1010 - 40);
  EXPECT_GT(v()->outcome.x, 700);
  EXPECT_EQ(boxHits(), 1);
}

// A car past gate x - 100 before the gate is down hears it the moment it
// lands; a pause and resume after that re-issues the gate's tweens (nothing
// moves) but the sound does not play again. Level 10's road without mud,
// bump or trees, and a gate that stops short of the road.
TEST_F(GateTest, GateSoundsWhenItLandsBehindTheCarAndOnlyOnce) {
  lvl::Sheet s = lvl::level10Sheet();
  s.floor = {{0, 2120}};
  s.proximity.clear();
  s.items = {lvl::ItemUse::of("lowering_gate", {{"x", 520},
                                                {"startDelay", 4000},
                                                {"moveTime", 1000},
                                                {"ropeEndY", -15},
                                                {"gateEndY", 100}})};
  lvl::setSheetOverride(10, [s] { return std::optional<lvl::Sheet>(s); });
  overridden = 10;
  enterAndClock(10);
  setMeter(120);
  waitForGo();
  tapButton("startButton");
  ASSERT_TRUE(runUntil([&] { return v()->carX() >= 420; }, 3000));
  ASSERT_LT(sinceBuild(), 5000);
  EXPECT_EQ(boxHits(), 0);
  ASSERT_TRUE(runUntil([&] { return boxHits() > 0; }, 2000));
  EXPECT_NEAR(sinceBuild(), 5010, 2 * eng::kFrameMs);
  EXPECT_EQ(gate()->y, 100);
  ASSERT_TRUE(v()->runFlag);
  tapButton("pauseButton");
  run(1500);
  tapButton("resumeButton");
  run(1000);
  EXPECT_EQ(gate()->y, 100);
  EXPECT_EQ(boxHits(), 1);
}

// A retry while the gate is lowering: the next visit builds a new gate at
// the top with a new start timer. A result that comes while the gate is
// lowering leaves it half-way for the rest of the visit, silent.
TEST_F(GateTest, RetryBuildsANewGateAndTheResultLeavesItHalfWay) {
  enterAndClock(10);
  runToPlay(6000);
  ASSERT_GT(gate()->y, 15);
  ASSERT_NO_FATAL_FAILURE(retryAndClock());
  EXPECT_EQ(gate()->y, 15);
  EXPECT_EQ(rope()->y, -100);
  runToPlay(4000);
  EXPECT_EQ(gate()->y, 15);
  runToPlay(4100);
  EXPECT_GT(gate()->y, 15);

  goAt(149);  // a crawl: the run ends at once
  ASSERT_TRUE(runToPoleTest(6000));
  ASSERT_LT(sinceBuild(), 10000);
  double y = gate()->y;
  EXPECT_LT(y, 195);
  run(8000);
  EXPECT_EQ(gate()->y, y);
  EXPECT_EQ(boxHits(), 0);
}

// Level 8's first play: the camera tour shows the gate, and Go is shown at
// 6010 ms while the gate is already on its way down. A suspend during the
// opening stops the opening and the gate's start timer; after the resume
// the opening starts again from its jump and the gate starts at 5000 ms of
// play.
TEST_F(GateTest, Level8SuspendInTheOpeningKeepsTheGatesPlayTime) {
  enterAndClock(8);
  runToPlay(2100);
  EXPECT_NEAR(v()->world->x, -770, 0.01);  // the tour pan to the gate, -1010 + 240
  systemEvent(eng::SystemEventType::Suspend);
  run(4000);
  EXPECT_EQ(gate()->y, 15);
  tapButton("resumeButton");
  double resumedAt = eng::nowMs();
  std::int64_t a = v()->activeSecondsAtResume();
  run(30);
  EXPECT_EQ(v()->world->x, -1130);  // the jump, 150 - left pole x
  double startAt = resumedAt + 5000 - 1000.0 * a;
  ASSERT_TRUE(runUntil([&] { return eng::nowMs() >= startAt - 2 * eng::kFrameMs; }, 6000));
  EXPECT_EQ(gate()->y, 15);
  run(100);
  EXPECT_GT(gate()->y, 15);
  waitForGo();
  EXPECT_GT(gate()->y, 15);  // the opening of a first play ends after the gate starts
}

// On later plays the plain pan shows Go at 2010 ms, before the gate moves.
TEST_F(GateTest, Level8LaterPlaysShowGoBeforeTheGateMoves) {
  enterAndClock(8);
  waitForGo(8000);
  EXPECT_NEAR(sinceBuild(), 6010, 2 * eng::kFrameMs);
  EXPECT_GT(gate()->y, 15);
  EXPECT_EQ(imagesShown("5Falling-Rocks.png"), 1);
  goAt(149);
  ASSERT_NO_FATAL_FAILURE(retryAndClock());
  EXPECT_EQ(imagesShown("5Falling-Rocks.png"), 0);
  waitForGo();
  EXPECT_NEAR(sinceBuild(), 2010, 2 * eng::kFrameMs);
  EXPECT_EQ(gate()->y, 15);
  runToPlay(5000);
  EXPECT_EQ(gate()->y, 15);
}

}  // namespace
