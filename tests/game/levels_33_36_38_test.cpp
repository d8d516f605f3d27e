// Levels 33, 36 and 38: the crane and the breaking bridge armed by its
// set-down, the above-deck check, the pendulum level with its tour, and the
// tunnel and crossing level; each played from its entry to a pass with values
// the probe found.
#include <cmath>

#include "engine/audio.h"
#include "engine/physics.h"
#include "level_drive.h"
#include "levels/two_stage_run.h"
#include "services/run_state.h"

namespace {

class Levels33To38 : public LevelDrive {
 protected:
  int stage() { return lvl::driveStage(*v()); }
  bool goReady() { return v()->goButton->effectivelyVisible() && v()->goButton->isActive && !v()->runFlag; }
  // Go `afterMs` after it is shown, at the meter value (set at once).
  void goAfter(int meter, double afterMs = 0) {
    ASSERT_TRUE(runUntil([&] { return goReady(); }, 15000));
    run(afterMs);
    v()->setMeter(meter);
    tapButton("startButton");
  }
  void freshData() {
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
  int planks() { return static_cast<int>(allNamed("bridgePlank").size()); }
  // Level 33 up to the zone-1 stop of a first drive at 140: the carry starts.
  void level33ToCarry() {
    enterLevel(33);
    goAfter(kFirst33);
    ASSERT_TRUE(runUntil([&] { return eng::physics::paused(); }, 30000));
    ASSERT_EQ(stage(), 1);
  }
  static constexpr int kFirst33 = 140;
};

// From the level selection to a pass; each drive's meter value and Go delay
// as the probe found them.
TEST_F(Levels33To38, LevelsPassFromTheirEntry) {
  struct Case {
    int level;
    std::vector<int> meters;
    double zoneFrom, zoneTo;
    double secondGoAfter = 0;
  } cases[] = {
      {33, {kFirst33, 95}, 2515, 2635},
      {36, {79, 135}, 2405, 2525, 700},  // the second Go once the pendulum has swung by
      {38, {70}, 1995, 2105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    freshData();
    enterLevel(c.level);
    double built = eng::nowMs();
    for (std::size_t d = 0; d < c.meters.size(); ++d) {
      goAfter(c.meters[d], d == 0 ? 0 : c.secondGoAfter);
      if (d == 0 && c.level == 36) {
        EXPECT_NEAR(eng::nowMs() - built, 4510, 60);  // after the tour
      }
      if (d + 1 < c.meters.size()) {
        ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 30000));
      }
    }
    ASSERT_TRUE(runToPoleTest());
    EXPECT_TRUE(v()->outcome.passed) << v()->outcome.x;
    EXPECT_GT(v()->outcome.x, c.zoneFrom);
    EXPECT_LT(v()->outcome.x, c.zoneTo);
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    EXPECT_EQ(docJson("level.txt")[0]["level"], c.level);
    if (c.level == 33) {
      EXPECT_LT(v()->outcome.y, 200);          // on the elevated road
      EXPECT_EQ(count("sound StarRating.ogg"), 1);  // the bridge started by the star at 1440
      EXPECT_LT(planks(), 48);
    }
    if (c.level == 38) {  // the tunnel's front picture over the car
      EXPECT_EQ(v()->world->child(v()->world->numChildren() - 1)->name, "tunnelFront");
    }
  }
}

// Zone 1 at rest, the car placed on its exact edges: level 33 (875 and 995,
// the narrow margin) starts the crane, level 36 (1285 and 1395, on the
// plateau) gives the second drive; half a point further out fails.
TEST_F(Levels33To38, Zone1EdgesAreInside) {
  struct Case {
    int level;
    double x, y;
    bool inside;
  } cases[] = {{33, 875, 203, true},    {33, 995, 203, true},    {33, 874.5, 203, false},
               {33, 995.5, 203, false}, {36, 1285, 123, true},   {36, 1395, 123, true},
               {36, 1395.5, 123, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " at " << c.x);
    freshData();
    enterLevel(c.level);
    goAfter(100);
    ASSERT_TRUE(runUntil([&] { return v()->started; }, 500));
    v()->placeCar(c.x, c.y, true);
    ASSERT_TRUE(runUntil([&] { return !v()->runFlag; }, 2000));
    EXPECT_EQ(stage(), c.inside ? 1 : 2);
    if (c.level == 33) {
      EXPECT_EQ(eng::physics::paused(), c.inside);  // the crane's carry
    }
    ASSERT_TRUE(runUntil([&] { return stage() != 1; }, 1500));
    EXPECT_EQ(stage(), c.inside ? 3 : 2);
  }
}

// The second drive of level 33 is judged on zone 2 with the narrow margin
// and the above-deck check: the car's centre above y 200.
TEST_F(Levels33To38, Level33PoleTestNeedsTheElevatedRoad) {
  struct Case {
    double x, y;
    bool passes;
  } cases[] = {{2516, 133, true}, {2515, 133, false}, {2634, 133, true}, {2635, 133, false}, {2560, 203, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    freshData();
    level33ToCarry();
    goAfter(95);
    ASSERT_TRUE(runUntil([&] { return v()->started; }, 500));
    v()->placeCar(c.x, c.y, true);
    ASSERT_TRUE(runToPoleTest(3000));
    EXPECT_EQ(v()->outcome.passed, c.passes);
  }
}

// The bridge waits for the set-down: 10 s later it breaks by itself. A pause
// 3 s after the set-down leaves the 7 s still to come after the resume (not
// the time since the build, which is long past 10 s).
TEST_F(Levels33To38, Level33BridgeCountsFromTheSetDown) {
  level33ToCarry();
  ASSERT_TRUE(runUntil([&] { return goReady(); }, 8000));  // the set-down
  EXPECT_NEAR(v()->carX(), 1275, 0.5);
  EXPECT_NEAR(v()->carY(), 133, 1);
  EXPECT_EQ(planks(), 48);
  run(3000);
  tapButton("pauseButton");
  run(2000);
  tapButton("resumeButton");
  double resumed = eng::nowMs();
  run(5500);
  EXPECT_EQ(planks(), 48);
  ASSERT_TRUE(runUntil([&] { return planks() < 48; }, 3500));
  EXPECT_NEAR(eng::nowMs() - resumed, 7000, 1000);
  EXPECT_EQ(count("sound StarRating.ogg"), 0);
  ASSERT_TRUE(runUntil([&] { return planks() == 0; }, 8000));
}

// Retry during the carry stops the whole carry, the hook coming down too.
TEST_F(Levels33To38, Level33RetryStopsTheHookToo) {
  level33ToCarry();
  run(500);
  auto crane = v()->world->child(namedIndex("crane"));
  EXPECT_GT(crane->y, 0);
  EXPECT_LT(crane->y, 120);
  tapButton("retryButton");
  double y = crane->y;
  run(300);
  EXPECT_EQ(crane->y, y);
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 3000));
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_33"; }, 3000));
  EXPECT_FALSE(eng::physics::paused());
  EXPECT_EQ(stage(), 1);
}

// A suspend during the carry stops the running loop; the carry goes on after
// the resume button, and the second Go starts the loop again.
TEST_F(Levels33To38, Level33SecondDriveHasItsEngineAfterASuspendInTheCarry) {
  level33ToCarry();
  EXPECT_TRUE(eng::channelPlaying(channels::kRunningEngine));  // kept from the first Go
  run(3000);
  systemEvent(eng::SystemEventType::Suspend);
  systemEvent(eng::SystemEventType::Resume);
  EXPECT_FALSE(eng::channelPlaying(channels::kRunningEngine));
  tapButton("resumeButton");
  ASSERT_TRUE(runUntil([&] { return goReady(); }, 9000));
  EXPECT_NEAR(v()->carX(), 1275, 0.5);
  EXPECT_FALSE(eng::channelPlaying(channels::kRunningEngine));
  goAfter(95);
  EXPECT_TRUE(eng::channelPlaying(channels::kRunningEngine));
  EXPECT_EQ(eng::channelSound(channels::kRunningEngine), "carRunning.ogg");
}

}  // namespace
