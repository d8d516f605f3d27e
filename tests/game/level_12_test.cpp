// Level 12 played from the level selection: the two-part hill, three stones,
// and the trapdoor that drops the car into the pit where the zone lies.
#include "level_drive.h"

namespace {

// Meter values the probe found: 45 comes to rest in the pit at x 1670.1
// (three stars); 74 stops on the road at x 1554.0, before the trapdoor.
constexpr int kWin = 45, kOnTheRoad = 74;

class Level12Test : public LevelDrive {};

TEST_F(Level12Test, DrivenFromItsEntryIntoThePit) {
  enterLevel(12);
  double t0 = eng::nowMs();
  EXPECT_EQ(imagesShown("8reverse-Slope.png"), 1);  // never played
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1580);  // the left pole at the screen's edge
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 2510, 40);  // the common pan
  auto planks = images("backslope-part.png");
  ASSERT_EQ(planks.size(), 9u);
  goAt(kWin);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.y, 250);
  EXPECT_GT(v()->outcome.x, 1615);
  EXPECT_LT(v()->outcome.x, 1755);
  EXPECT_EQ(row(12).totalStar, 3);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 12);
  EXPECT_EQ(planks[0]->y, 320);  // the trapdoor opened
  // The hill, the second stone and the trapdoor.
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 3);

  // Replayed after a Go: no intro picture, the same jump.
  run(8000);
  tapButton("retryButton");
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_12"; }, 3000));
  EXPECT_EQ(imagesShown("8reverse-Slope.png"), 0);
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1580);
}

TEST_F(Level12Test, WorldOrder) {
  enterLevel(12);
  int road = imageIndex("floorLine.png");
  int art = imageIndex("backslope.png");
  int intro = imageIndex("8reverse-Slope.png");
  int planks = imageIndex("backslope-part.png");
  int hill = imageIndex("speedBreaker05.png");
  int stone = imageIndex("stone01.png");
  // The hill's strips (carriers) come before the floor.
  EXPECT_LT(namedIndex("col_700"), namedIndex("floor"));
  EXPECT_LT(namedIndex("floor"), namedIndex("trapdoorPiece"));
  EXPECT_LT(namedIndex("pitSlant"), road);
  EXPECT_GT(art, imageIndex("mile-stone.png"));
  EXPECT_GT(intro, art);  // the intro picture is drawn over the pit art
  EXPECT_GT(planks, art);
  EXPECT_GT(hill, planks);
  EXPECT_GT(stone, hill);
  EXPECT_LT(stone, namedIndex("leftPole"));
  EXPECT_EQ(images("stone03.png")[0]->x, 1540);
  EXPECT_EQ(v()->leftPole->y, 280);
}

TEST_F(Level12Test, StopOnTheRoadFailsAndLeavesTheTrapdoorShut) {
  enterLevel(12);
  waitForGo();
  goAt(kOnTheRoad);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_LT(v()->outcome.x, 1800);
  EXPECT_LT(v()->outcome.y, 250);
  EXPECT_NE(namedIndex("trapdoorPiece"), -1);
}

TEST_F(Level12Test, StarsBySliceInThePit) {
  struct Case {
    double x;
    bool passes;
    int stars;
  };
  // Slices 46 wide from 1580: 20000 to 1660, 40000 to 1706, 20000 to 1752, 5000 above.
  const Case cases[] = {{1615, false, 0}, {1616, true, 2}, {1660, true, 2}, {1661, true, 3},
                        {1706, true, 3},  {1707, true, 2}, {1753, true, 1}, {1755, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "car x " << c.x);
    enterLevel(12);
    waitForGo();
    goAt(kOnTheRoad);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(c.x, 278, true);
    ASSERT_TRUE(runToPoleTest(1500));
    EXPECT_EQ(v()->outcome.passed, c.passes);
    if (c.passes) {
      EXPECT_EQ(docJson("game-data.txt")["playlevelStar"], c.stars);
    }
  }
}

}  // namespace
