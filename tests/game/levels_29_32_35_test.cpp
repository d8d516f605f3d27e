// Levels 29, 32 and 35: the tall wave, the downhill start in both drives of a
// two-stage level, and zone 1 on the crest of a wave; each level played from
// its entry to a pass with values the probe found.
#include <cmath>

#include "engine/audio.h"
#include "level_drive.h"
#include "levels/two_stage_run.h"
#include "services/run_state.h"

namespace {

class Levels29To35 : public LevelDrive {
 protected:
  int stage() { return lvl::driveStage(*v()); }
  bool goReady() { return v()->goButton->effectivelyVisible() && v()->goButton->isActive && !v()->runFlag; }
  // Go `afterMs` after it is shown, at the meter value (the probe's way: the
  // meter set at once, no time spent tapping).
  void goAfter(int meter, double afterMs) {
    ASSERT_TRUE(runUntil([&] { return goReady(); }, 15000));
    run(afterMs);
    v()->setMeter(meter);
    tapButton("startButton");
  }
  int worldObjectsNamed(const std::string& prefix) {
    int n = 0;
    for (auto& c : v()->world->children())
      if (c->name.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

// From the level selection to a pass; each drive's meter value and Go delay
// as the probe found them.
TEST_F(Levels29To35, LevelsPassFromTheirEntry) {
  struct Drive {
    int meter;
    double after;
  };
  struct Case {
    int level;
    std::vector<Drive> drives;
    double zoneFrom, zoneTo;
    int stars;
  } cases[] = {
      {29, {{134, 0}, {67, 0}}, 2675, 2795, 2},
      {32, {{65, 0}, {128, 2000}}, 2405, 2525, 3},
      {35, {{37, 0}}, 2335, 2445, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
    enterLevel(c.level);
    for (std::size_t d = 0; d < c.drives.size(); ++d) {
      goAfter(c.drives[d].meter, c.drives[d].after);
      if (d + 1 < c.drives.size()) {
        ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 30000)) << "drive " << d + 1;
        EXPECT_EQ(v()->banner, nullptr);
      }
    }
    ASSERT_TRUE(runToPoleTest());
    EXPECT_TRUE(v()->outcome.passed) << v()->outcome.x;
    EXPECT_GT(v()->outcome.x, c.zoneFrom);
    EXPECT_LT(v()->outcome.x, c.zoneTo);
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    EXPECT_EQ(v()->outcome.stars, c.stars);
    EXPECT_EQ(docJson("level.txt")[0]["level"], c.level);
    if (c.level == 35) {
      EXPECT_EQ(count("sound CollisionWithObject.ogg"), 3);  // slope, ramp and the wave's first picture
      EXPECT_EQ(worldObjectsNamed("earthFill"), 936);
    }
  }
}

// The tall wave's strips: 28 pieces for level 32's double wave, 14 for level
// 35's single hump, each from the road line at x0; pictures as the sheets
// give them (level 32's under the road images).
TEST_F(Levels29To35, TallWavePiecesAndPictures) {
  enterLevel(32);
  int pieces = 0;
  double firstX = 1e9;
  for (auto& c : v()->world->children())
    if (c->name.rfind("col_", 0) == 0 && std::stod(c->name.substr(4)) < 1850) {
      ++pieces;
      firstX = std::min(firstX, std::stod(c->name.substr(4)));
    }
  EXPECT_EQ(pieces, 28);
  EXPECT_EQ(firstX, 400);
  auto waves = images("SpeedBreaker_32.png");
  ASSERT_EQ(waves.size(), 2u);
  EXPECT_EQ(waves[0]->x, 760);
  EXPECT_EQ(waves[1]->x, 1490);
  EXPECT_LT(imageIndex("SpeedBreaker_32.png"), imageIndex("Road2.png"));
  EXPECT_LT(namedIndex("crossingBar"), imageIndex("speedBreaker02.png"));

  eng::shutdownEngine();
  for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  enterLevel(35);
  EXPECT_EQ(worldObjectsNamed("col_1620"), 1);  // the hump's first piece
  auto humps = images("level.png");
  ASSERT_EQ(humps.size(), 2u);
  EXPECT_EQ(humps[0]->xScale, -1);
  EXPECT_EQ(humps[1]->xScale, 1);
  EXPECT_GT(imageIndex("level.png"), imageIndex("Road2.png"));
  EXPECT_LT(namedIndex("earthFill"), namedIndex("roughSlope"));
}

// A first drive of level 32 that comes to rest exactly on a zone-1 edge
// (1435 or 1495) is a zone-1 stop; half a point further out it fails. Level
// 29's zone 1 is judged the same way (1275 and 1385). After the zone-1 stop
// a suspend still reaches the level.
TEST_F(Levels29To35, Zone1EdgesAreInside) {
  struct Case {
    int level;
    double x, y;
    bool inside;
  } cases[] = {{32, 1435, 133, true},    {32, 1495, 133, true}, {32, 1434.5, 133, false},
               {32, 1495.5, 133, false}, {29, 1275, 203, true}, {29, 1385, 203, true},
               {29, 1274.5, 203, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " at " << c.x);
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
    enterLevel(c.level);
    goAfter(60, 0);
    ASSERT_TRUE(runUntil([&] { return v()->started; }, 500));
    v()->placeCar(c.x, c.y, true);
    ASSERT_TRUE(runUntil([&] { return !v()->runFlag; }, 2000));
    EXPECT_EQ(v()->carX(), c.x);
    EXPECT_EQ(stage(), c.inside ? 1 : 2);
    if (c.inside) {
      EXPECT_TRUE(v()->pauseButton->effectivelyVisible());
      ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 1500));
      EXPECT_TRUE(v()->goButton->effectivelyVisible());
      systemEvent(eng::SystemEventType::Suspend);
      EXPECT_TRUE(v()->resumeButton->effectivelyVisible());
    } else {
      ASSERT_TRUE(runToPoleTest(1500));
      EXPECT_FALSE(v()->outcome.passed);
    }
  }
}

// Level 29: each drive starts 100 ms after its Go, the first pushed down the
// slope too. A second Go in those 100 ms does nothing; a pause or a suspend
// in them holds the push, and the resume gives it when the rest of the 100 ms
// has run, so the drive goes as it would have without the pause. The running
// loop plays on between the drives.
TEST_F(Levels29To35, Level29PushComesLaterInBothDrivesAndSurvivesAPause) {
  enterLevel(29);
  goAfter(134, 0);
  EXPECT_TRUE(v()->runFlag);
  EXPECT_FALSE(v()->started);
  EXPECT_EQ(named("startChock"), nullptr);
  EXPECT_TRUE(v()->goButton->effectivelyVisible());
  tapButton("pauseButton");  // 33 ms into the 100
  run(2000);
  EXPECT_FALSE(v()->started);
  tapButton("resumeButton");
  EXPECT_FALSE(v()->started);
  ASSERT_TRUE(runUntil([&] { return v()->started; }, 200));
  double vx = 0, vy = 0;
  v()->carVelocity(vx, vy);
  EXPECT_GT(vy, 150);  // down the slope
  ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 30000));
  EXPECT_TRUE(eng::channelPlaying(channels::kRunningEngine));
  double restX = v()->carX();
  EXPECT_NEAR(restX, 1374.3, 0.5);  // where the drive without a pause ends

  // The second drive: Go, a second Go and a suspend within the 100 ms.
  goAfter(13, 0);
  EXPECT_TRUE(v()->runFlag);
  EXPECT_FALSE(v()->started);
  tapButton("startButton");
  EXPECT_FALSE(v()->started);
  systemEvent(eng::SystemEventType::Suspend);
  systemEvent(eng::SystemEventType::Resume);
  run(1000);
  EXPECT_FALSE(v()->started);
  EXPECT_NEAR(v()->carX(), restX, 0.5);
  tapButton("resumeButton");
  ASSERT_TRUE(runUntil([&] { return v()->started; }, 200));
  v()->carVelocity(vx, vy);
  EXPECT_GT(vx, 300);
  EXPECT_LT(std::abs(vy), 50);  // no push down in the second drive
  ASSERT_TRUE(runToPoleTest());
  EXPECT_GT(v()->outcome.x, restX);
}

// Level 29: Go released, pressed again 50 ms later and released 100 ms after
// that, once the push has come (Go is hidden by then but keeps the touch that
// began on it). In both drives the drive starts once: one push, one start of
// the running loop; the first drive ends in zone 1 where one Go leaves it,
// and the second drive passes as with one Go.
TEST_F(Levels29To35, Level29SecondGoAroundThePushStartsNothing) {
  enterLevel(29);
  auto doubleGo = [&](int meter) {
    ASSERT_TRUE(runUntil([&] { return goReady(); }, 15000));
    v()->setMeter(meter);
    tap(450, 284);
    run(50);
    eng::injectTouch(eng::Phase::Began, 450, 284);
    run(100);
    ASSERT_TRUE(v()->started);  // pushed
    EXPECT_FALSE(v()->goButton->effectivelyVisible());
    eng::injectTouch(eng::Phase::Ended, 450, 284);
    frames(1);
  };
  doubleGo(132);
  EXPECT_EQ(count("sound carRunning.ogg"), 1);
  ASSERT_TRUE(runUntil([&] { return !v()->runFlag; }, 30000));
  EXPECT_EQ(stage(), 1);
  EXPECT_FALSE(v()->started);  // a zone-1 stop
  EXPECT_NEAR(v()->carX(), 1295.05, 0.5);  // where one Go at 132 ends
  ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 1500));
  doubleGo(65);
  EXPECT_EQ(count("sound carRunning.ogg"), 2);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed) << v()->outcome.x;
  EXPECT_EQ(count("sound carRunning.ogg"), 2);
}

}  // namespace
