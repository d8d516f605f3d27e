// The two-stage levels of the last part of the game (39, 41 and 44) driven as a
// player does, and their own rules: level 44's zone-1 poles at two heights
// and its drawbridge, which waits for the zone-1 stop; a car at rest exactly
// on a zone-1 edge ends its first drive there.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics.h"
#include "level/probe.h"
#include "level_drive.h"

namespace {

class TwoStageLevels : public LevelDrive {
 protected:
  eng::DisplayObject* leftLeaf() { return named("bridgeLeafLeft"); }
  eng::DisplayObject* rightLeaf() { return named("bridgeLeafRight"); }
  void pauseFor(double ms) {
    tapButton("pauseButton");
    run(ms);
    tapButton("resumeButton");
  }
};

// Probe-found pairs (first drive, second drive), Go pressed as it shows.
struct Pass {
  int level, first, second;
  double z1From, z1To;  // where a zone-1 stop may lie
  double z2From, z2To;  // where the second drive must stop
};
constexpr int kLevel44ZoneOne = 85;  // a first drive of level 44 that ends in zone 1
const Pass kPasses[] = {
    {39, 93, 126, 875, 995, 2605, 2735},
    {41, 62, 115, 985, 1095, 2435, 2555},
    {44, 85, 72, 1085, 1255, 2715, 2805},
};

// Each level from its entry to a pass: the zone-1 stop opens the second
// drive without a banner, and the second drive is judged, scored and stored.
TEST_F(TwoStageLevels, DrivenFromTheirEntryToAPass) {
  for (const auto& c : kPasses) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    freshStart();
    enterLevel(c.level);
    ASSERT_TRUE(firstDrive(c.first));
    EXPECT_GE(v()->carX(), c.z1From);
    EXPECT_LE(v()->carX(), c.z1To);
    ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 1500));
    EXPECT_EQ(v()->banner, nullptr);
    waitForGo(8000);  // level 39: once the crane has set the car down
    goAt(c.second);
    ASSERT_TRUE(runToPoleTest());
    EXPECT_TRUE(v()->outcome.passed);
    EXPECT_GT(v()->outcome.x, c.z2From);
    EXPECT_LT(v()->outcome.x, c.z2To);
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    EXPECT_GT(row(c.level).levelScore, 0);
    EXPECT_EQ(docJson("level.txt")[0]["level"], c.level);
  }
}

// Level 44's zone 1: the left pole stands lower (y 218) than the right one
// (y 210), neither mirrored; the bars hang 15 below the left pole; the
// milestone over the bridge gap (label 120) is left out.
TEST_F(TwoStageLevels, Level44ZoneOnePolesAtTwoHeights) {
  enterLevel(44);
  auto* left = named("zone1LeftPole");
  auto* right = named("zone1RightPole");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->y, 218);
  EXPECT_EQ(right->y, 210);
  EXPECT_EQ(left->xScale, 1);
  EXPECT_EQ(right->xScale, 1);
  EXPECT_EQ(v()->rightPole->xScale, -1);
  int bars = 0;
  for (auto& c : v()->zoneBar->children())
    if (c->name == "zone1Bar") {
      ++bars;
      EXPECT_NEAR(c->y - c->height() / 2, 233, 1e-9);
    }
  EXPECT_EQ(bars, 3);
  auto labels = milestoneLabels();
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "120"), 0);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "150"), 1);
}

// The bridge of level 44 is not armed before the zone-1 stop: a long wait
// with a pause in it leaves the leaves flat. From the stop it opens 8000 ms
// of play later; a pause in that wait keeps what is left of the 8000 ms.
TEST_F(TwoStageLevels, Level44BridgeWaitsForTheZoneOneStop) {
  enterLevel(44);
  waitForGo();
  run(3000);
  pauseFor(3000);
  run(4000);
  EXPECT_EQ(leftLeaf()->rotation, 0);
  ASSERT_TRUE(firstDrive(kLevel44ZoneOne));
  double stopped = eng::nowMs();
  run(3000);
  pauseFor(3000);
  std::int64_t paused = v()->pausedSeconds.value_or(0) - 3;  // this pause's whole seconds
  EXPECT_EQ(leftLeaf()->rotation, 0);
  ASSERT_TRUE(runUntil([&] { return leftLeaf()->rotation < 0; }, 20000));
  EXPECT_NEAR(eng::nowMs() - stopped, 8000 + 1000.0 * paused, 1100);
  EXPECT_EQ(named("triggerStar"), nullptr);
}

// A pause during the opening holds the leaves where they are, and the resume
// gives the rest of the 10000 ms from the opening's own start: no jump to the
// open angles although more than 18000 ms of play have passed since the build.
TEST_F(TwoStageLevels, Level44PauseDuringTheOpeningKeepsItsPace) {
  enterLevel(44);
  ASSERT_TRUE(firstDrive(kLevel44ZoneOne));
  ASSERT_TRUE(runUntil([&] { return leftLeaf()->rotation < 0; }, 10000));
  double opened = eng::nowMs();
  run(4000);
  tapButton("pauseButton");
  double held = leftLeaf()->rotation;
  EXPECT_LT(held, -10);
  EXPECT_GT(held, -35);
  run(2000);
  tapButton("resumeButton");
  double resumed = eng::nowMs();
  EXPECT_GT(resumed - opened, 5900);
  frames(2);
  EXPECT_NEAR(leftLeaf()->rotation, held, 0.5);
  ASSERT_TRUE(runUntil([&] { return leftLeaf()->rotation <= -45; }, 20000));
  EXPECT_NEAR(eng::nowMs() - resumed, 6000, 1100);
  EXPECT_EQ(rightLeaf()->rotation, 45);
}

// A car at rest exactly on a zone-1 edge is inside ("not outside"): the
// first drive ends there as a zone-1 stop; a little further out it fails.
TEST_F(TwoStageLevels, RestOnAZoneOneEdgeEndsTheFirstDrive) {
  struct Edge {
    int level;
    double x, y;
    bool inside;
  };
  const Edge edges[] = {
      {39, 875, 121, true},  {39, 995, 121, true},  {39, 874.5, 121, false},
      {41, 985, 81, true},  {41, 1095, 81, true},  {41, 984.5, 81, false},
      {44, 1085, 203, true}, {44, 1255, 203, true}, {44, 1255.5, 203, false},
  };
  for (const auto& e : edges) {
    SCOPED_TRACE(testing::Message() << "level " << e.level << " x " << e.x);
    freshStart();
    enterLevel(e.level);
    waitForGo();
    goAt(140);
    run(200);
    v()->placeCar(e.x, e.y, true);
    ASSERT_TRUE(runUntil([&] { return !v()->runFlag; }, 2000));
    EXPECT_EQ(stage(), e.inside ? 1 : 2);
    EXPECT_EQ(v()->started, !e.inside);
    run(1100);
    EXPECT_EQ(stage(), e.inside ? 3 : 2);
    if (e.level != 39) {  // level 39: the crane carries the car first
      EXPECT_EQ(v()->goButton->effectivelyVisible(), e.inside);
    }
  }
}

// A first drive that comes to rest in zone 1 ends by its standstill, however
// its speed trembles at rest, so the suspend handler stays: a suspend while
// the car waits for the second Go pauses the level behind its panel.
TEST_F(TwoStageLevels, RestInZoneOneThenSuspendShowsThePausePanel) {
  for (const Pass& c : {kPasses[1], kPasses[2]}) {  // levels 41 and 44
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    freshStart();
    enterLevel(c.level);
    ASSERT_TRUE(firstDrive(c.first));
    EXPECT_FALSE(v()->wentBack);
    ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 1500));
    waitForGo();
    systemEvent(eng::SystemEventType::Suspend);
    run(600);
    EXPECT_TRUE(eng::physics::paused());
    EXPECT_TRUE(v()->pausePanel->isVisible);
    EXPECT_GE(v()->pausePanel->y, 300);  // slid in
  }
}

// The margin of a zone-1 stop follows how the first drive ended. A car at
// rest takes the standstill margin, 10 in these skin levels: at x 990 in
// level 39 the crane starts, at 1251 in level 44 the second Go comes. A car
// that really rolled back to about the same place takes the reversal margin
// 20 and fails. In level 41 a roll-back into zone 1 is still the reversal
// case, which drops the suspend handler: a suspend then shows no panel.
TEST_F(TwoStageLevels, RestAndRollBackIntoZoneOne) {
  struct Case {
    int level;
    double x, y, vx;  // placed at x, at rest or sent back at vx
    bool zone1;
  };
  const Case cases[] = {
      {39, 990, 121, 0, true},     {39, 1020, 121, -80, false},  // rolls back to 993.5
      {44, 1251, 203, 0, true},    {44, 1272, 203, -60, false},  // rolls back to 1250.9
      {41, 1060, 81, -40, true},                                 // rolls back to 1053.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " x " << c.x << " vx " << c.vx);
    freshStart();
    enterLevel(c.level);
    waitForGo();
    goAt(140);
    run(200);
    v()->placeCar(c.x, c.y);
    if (c.vx != 0) eng::physics::bodyOf(v()->car.get())->setLinearVelocity(c.vx, 0);
    ASSERT_TRUE(runUntil([&] { return !v()->runFlag; }, 5000));
    EXPECT_EQ(v()->wentBack, c.vx != 0);
    EXPECT_EQ(stage(), c.zone1 ? 1 : 2);
    if (c.level == 39 && c.zone1) {
      EXPECT_TRUE(eng::physics::paused());  // the crane's carry
    }
    if (c.level == 41) {
      run(1100);
      systemEvent(eng::SystemEventType::Suspend);
      run(600);
      EXPECT_FALSE(eng::physics::paused());
      EXPECT_EQ(v()->pausePanel->y, 0);  // still above the screen
    }
  }
}

}  // namespace

// The probe plays both drives of these levels to a pass.
TEST(TwoStageLevelsProbe, PairsPass) {
  for (const auto& c : kPasses) {
    auto r = lvl::probeLevel(c.level, {c.first, c.second});
    EXPECT_TRUE(r.passed) << lvl::describe(c.level, {c.first, c.second}, r);
  }
}
