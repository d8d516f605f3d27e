// Levels 27, 28, 30, 31, 34 and 37: each driven from its entry to a pass with
// a meter value (and Go moment) the probe found, level 34's upright check,
// level 31's ball opening the trapdoor, level 30's gate sound once a visit,
// level 27's camera tour to the windmill and level 34's tap sounds and retry.
#include <cmath>

#include "engine/physics.h"
#include "level_drive.h"
#include "levels/sheets.h"

namespace {

class Levels27To37 : public LevelDrive {
 protected:
  void freshData() {
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
  // Go at speed 149 and the car then held at (x, y) with the rotation.
  void holdCarAfterGo(int level, double x, double y, double rotation = 0) {
    enterLevel(level);
    waitForGo();
    v()->setMeter(149);
    tapButton("startButton");
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(x, y, true);
    v()->car->rotation = rotation;
  }
};

TEST_F(Levels27To37, LevelsDrivenFromTheirEntryToAPass) {
  struct Case {
    int level, meter;
    double goAfter;
  } cases[] = {
      {27, 71, 0}, {28, 23, 0}, {30, 38, 0}, {31, 64, 0}, {34, 28, 0}, {37, 22, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    freshData();
    enterLevel(c.level);
    while (v()->meter > c.meter) tapButton("upButton");
    while (v()->meter < c.meter) tapButton("downButton");
    waitForGo();
    if (c.goAfter > 0) run(c.goAfter);
    if (c.level == 27) fprintf(stderr, "DBG blade %f car %f\n", allNamed("windmillBlade")[0]->rotation, v()->carX());
    tapButton("startButton");
    ASSERT_TRUE(runToPoleTest());
    EXPECT_TRUE(v()->outcome.passed) << "stopped at " << v()->outcome.x << ", " << v()->outcome.y;
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    // The windmill's levels are chaotic enough that the stars may differ
    // between an optimised and a sanitised build.
    EXPECT_GE(v()->outcome.stars, 1);
    EXPECT_EQ(row(c.level).totalStar, v()->outcome.stars);
    EXPECT_EQ(docJson("level.txt")[0]["level"].get<int>(), c.level);
  }
}

// The zones' edges: strict on both sides, level 31's also below the road.
TEST_F(Levels27To37, ZoneEdges) {
  struct Case {
    int level;
    double x, y;
    bool passes;
  } cases[] = {{27, 2255, 203, false}, {27, 2255.5, 203, true}, {27, 2364.5, 203, true}, {27, 2365, 203, false},
               {28, 2535, 203, false}, {28, 2644.5, 203, true}, {30, 2535.5, 203, true}, {30, 2645, 203, false},
               {31, 2095, 278, false}, {31, 2095.5, 278, true}, {31, 2234.5, 278, true}, {31, 2235, 278, false},
               {31, 2150, 250, false}, {31, 2150, 250.5, true}, {34, 2385, 203, false}, {34, 2544.5, 203, true},
               {37, 2685, 203, false}, {37, 2685.5, 203, true}, {37, 2794.5, 203, true}, {37, 2795, 203, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    freshData();
    holdCarAfterGo(c.level, c.x, c.y);
    ASSERT_TRUE(runToPoleTest(1200));
    EXPECT_EQ(v()->outcome.passed, c.passes);
  }
}

// Level 34 takes the car's angle reduced to one turn: a car that turned over
// and landed on its wheels (360, 720) stands upright; 10 degrees either way
// or more fails.
TEST_F(Levels27To37, Level34UprightCheckReducesTheAngleToOneTurn) {
  struct Case {
    double rotation;
    bool passes;
  } cases[] = {{0, true},    {9.9, true},  {-9.9, true},  {10, false},   {-10, false},
               {360, true},  {-360, true}, {725, true},   {-355, true},  {350, false},
               {180, false}, {-180, false}, {369.9, true}, {370, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    freshData();
    holdCarAfterGo(34, 2460, 203, c.rotation);
    ASSERT_TRUE(runToPoleTest(1200));
    EXPECT_EQ(v()->outcome.passed, c.passes);
  }
  EXPECT_EQ(lvl::uprightAngle(180), 180);
  EXPECT_EQ(lvl::uprightAngle(-180), 180);
  EXPECT_EQ(lvl::uprightAngle(540), 180);
  EXPECT_EQ(lvl::uprightAngle(-190), 170);
  EXPECT_EQ(lvl::uprightAngle(1081), 1);
}

// Level 34: Go at speed 0 plays the tap sound before the alert; every resume
// plays it; a retry takes the level off the screen at once.
TEST_F(Levels27To37, Level34TapSoundsAndRetry) {
  enterLevel(34);
  waitForGo();
  EXPECT_NEAR(v()->car->y, 132, 1.5);  // on the start hill's flat top (159)
  v()->setMeter(150);
  int taps = count("sound buttonClick.ogg");
  tapButton("startButton");
  EXPECT_EQ(count("sound buttonClick.ogg"), taps + 1);
  EXPECT_TRUE(eng::alertOpen());
  eng::answerAlert(1);
  tapButton("pauseButton");
  run(600);
  taps = count("sound buttonClick.ogg");
  tapButton("resumeButton");
  EXPECT_EQ(count("sound buttonClick.ogg"), taps + 1);
  run(600);
  auto root = v()->root;
  tapButton("retryButton");
  EXPECT_TRUE(root->removed());
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 3000));
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_34"; }, 3000));
}

// Level 31: the car on the trapdoor's road piece does not open it; the ball
// past x 2400 does.
TEST_F(Levels27To37, Level31BallOpensTheTrapdoor) {
  enterLevel(31);
  waitForGo();
  v()->setMeter(149);
  tapButton("startButton");
  v()->placeCar(2300, 203, true);
  frames(3);
  ASSERT_NE(named("trapdoorPiece"), nullptr);
  auto* ball = named("rollingBall");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(eng::physics::bodyOf(ball)->type(), eng::BodyType::Dynamic);
  ball->x = 2400;
  frames(1);
  EXPECT_NE(named("trapdoorPiece"), nullptr);
  ball->x = 2401;
  frames(2);
  EXPECT_EQ(named("trapdoorPiece"), nullptr);
}

// Level 30: the gate's BoxHitSound plays once a visit, also when a resume
// re-issues the lowering after the gate has landed.
TEST_F(Levels27To37, Level30GateSoundOncePerVisit) {
  enterLevel(30);
  double built = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return eng::nowMs() - built > 17500; }, 20000));
  EXPECT_EQ(named("gate")->y, 135);
  v()->setMeter(149);
  tapButton("startButton");
  v()->placeCar(1150, 100, true);  // past x 1100, over the deck before the gate
  frames(2);
  EXPECT_EQ(count("sound boxhit"), 1);
  tapButton("pauseButton");
  run(1000);
  tapButton("resumeButton");  // the lowering re-issued: it ends at once
  frames(5);
  EXPECT_EQ(named("gate")->y, 135);
  EXPECT_EQ(count("sound boxhit"), 1);
}

// Level 27's first play: the camera shows the poles, pans to the windmill in
// 1500 ms, rests there 2500 ms, comes back in 1000 ms; the windmill turns
// throughout; later plays get one 1000 ms pan.
TEST_F(Levels27To37, Level27TourToTheWindmill) {
  enterLevel(27);
  double built = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return eng::nowMs() - built >= 2600; }));
  EXPECT_EQ(v()->world->x, -510);
  double r = allNamed("windmillBlade")[0]->rotation;
  frames(1);
  EXPECT_EQ(allNamed("windmillBlade")[0]->rotation, r - 5);
  EXPECT_EQ(imagesShown("18windmill.png"), 1);
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - built, 6010, 40);
  v()->setMeter(140);
  tapButton("startButton");
  ASSERT_TRUE(runToPoleTest());
  retryAndReenter(27);
  built = eng::nowMs();
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - built, 2010, 40);
  EXPECT_EQ(imagesShown("18windmill.png"), 0);
}

}  // namespace
