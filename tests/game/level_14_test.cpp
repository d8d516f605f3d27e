// Level 14 played from the level selection: the big hump, a double bump and
// two single bumps before a 270-point zone.
#include "level_drive.h"

namespace {

// Meter values the probe found: 59 stops at x 1538.4 (three stars); 51
// stops at x 1646.7 (one star).
constexpr int kWin = 59, kOneStar = 51;

class Level14Test : public LevelDrive {};

TEST_F(Level14Test, DrivenFromItsEntryToThreeStars) {
  enterLevel(14);
  double t0 = eng::nowMs();
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1290);  // 1440 is not beyond 1440: -1440 + 150
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 2510, 40);
  goAt(kWin);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed) << "stopped at " << v()->outcome.x;
  EXPECT_EQ(row(14).totalStar, 3);
  EXPECT_EQ(row(14).levelPlay, 1);  // no intro picture, still written by Go
  EXPECT_EQ(docJson("level.txt")[0]["level"], 14);
  // The hump, the double bump once, the two single bumps.
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 4);
}

TEST_F(Level14Test, WorldOrderAndAOneStarStop) {
  enterLevel(14);
  // The hump's picture over the first milestone, then the four bump pictures.
  int hump = imageIndex("speedBreaker02.png");
  EXPECT_GT(hump, imageIndex("mile-stone.png"));
  auto bumps = images("speedBreaker01.png");
  ASSERT_EQ(bumps.size(), 4u);
  const double xs[] = {875, 915, 1295, 1400};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bumps[i]->x, xs[i]);
  EXPECT_GT(imageIndex("speedBreaker01.png"), hump);

  waitForGo();
  goAt(kOneStar);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_EQ(row(14).totalStar, 1);
}

TEST_F(Level14Test, PoleTestAndStars) {
  struct Case {
    double x;
    bool passes;
    int stars;
  };
  // Slices 54 wide from 1440; all five can be reached.
  const Case cases[] = {{1475, false, 0}, {1476, true, 1}, {1480, true, 1}, {1483, true, 2},
                        {1560, true, 3},  {1654, true, 1}, {1655, false, 0}};
  for (const auto& c : cases) poleTestAt(14, kOneStar, c.x, c.passes, c.stars);
}

}  // namespace
