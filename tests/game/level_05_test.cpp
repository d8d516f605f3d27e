// Level 5 played from the level selection: four stones and a speed bump on
// an unbroken road, the zone near the right end of a 1920 world.
#include "engine/physics.h"
#include "level_drive.h"

namespace {

// Meter values the probe found: 90 stops at x 1560.7 (three stars); 124
// stops at x 1103.8, before the speed bump.
constexpr int kWin = 90, kShort = 124;

class Level5Test : public LevelDrive {};

TEST_F(Level5Test, DrivenFromItsEntryToThreeStars) {
  enterLevel(5);
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1440);  // 1450 > 1440: the end of the road
  waitForGo();
  goAt(kWin);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 1485);
  EXPECT_LT(v()->outcome.x, 1695);
  EXPECT_EQ(row(5).totalStar, 3);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 5);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 2);  // the stones, then the bump
}

TEST_F(Level5Test, WorldOrderAndTheShortRun) {
  enterLevel(5);
  // The bump's strip before the floor; its picture after the road images,
  // then the four stones; the car in front of them all.
  auto floors = allNamed("floor");
  ASSERT_EQ(floors.size(), 1u);
  EXPECT_DOUBLE_EQ(floors[0]->x, 1010);  // 0 .. 2020
  int bump = imageIndex("speedBreaker01.png");
  EXPECT_GT(bump, imageIndex("Road2.png"));
  EXPECT_EQ(images("speedBreaker01.png")[0]->x, 1240);
  const char* stones[] = {"stone01.png", "stone02.png", "stone03.png", "stone04.png"};
  const double at[][2] = {{650, 232}, {660, 230}, {670, 232}, {680, 230}};
  int last = bump;
  for (int i = 0; i < 4; ++i) {
    int k = imageIndex(stones[i]);
    EXPECT_GT(k, last);
    last = k;
    auto* s = images(stones[i])[0];
    EXPECT_EQ(s->x, at[i][0]);
    EXPECT_EQ(s->y, at[i][1]);
    EXPECT_NE(eng::physics::bodyOf(s), nullptr);
  }
  EXPECT_LT(last, namedIndex("car"));

  // A car that stops before 1180 plays the stones' sound only.
  waitForGo();
  goAt(kShort);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_LT(v()->outcome.x, 1180);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 1);
}

TEST_F(Level5Test, PoleTestAndStarsByWhereTheCarStops) {
  struct Case {
    double x;
    bool passes;
    int stars;
  };
  const Case cases[] = {{1485, false, 0}, {1486, true, 1}, {1580, true, 3}, {1694, true, 1}, {1695, false, 0}};
  for (const auto& c : cases) poleTestAt(5, kShort, c.x, c.passes, c.stars);
}

}  // namespace
