// Level 17 played from the level selection: a skin-4 level with a mud patch,
// a drawbridge, the half curve with its box tower and three speed bumps
// before a zone judged with the narrow margin.
#include "level_drive.h"

namespace {

// Meter values the probe found: 14 stops at x 2281.1, 21 at x 2205.8 (both
// two stars).
constexpr int kWin = 14;

class Level17Test : public LevelDrive {
 protected:
  void goNow(int meter) {
    v()->setMeter(meter);
    tapButton("startButton");
  }
  int indexOf(eng::DisplayObject* o) {
    return worldIndex([&](eng::DisplayObject* c) { return c == o; });
  }
};

TEST_F(Level17Test, LayersInFrontOfTheCarAndADriveToAPass) {
  enterLevel(17);
  double t0 = eng::nowMs();
  int car = indexOf(v()->car.get());
  // Over the car, in this order: the bridge's front pieces, the three bump
  // pictures, the tower's static box and its three loose boxes.
  int front = namedIndex("bridgeFrontRight");
  EXPECT_EQ(namedIndex("bridgeFrontLeft"), car + 1);
  EXPECT_EQ(front, car + 2);
  auto bumps = images("speedBreaker01-4.png");
  ASSERT_EQ(bumps.size(), 3u);
  const double bx[] = {2055, 2095, 2135};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bumps[i]->x, bx[i]);
    EXPECT_EQ(bumps[i]->y, 229);
    EXPECT_EQ(indexOf(bumps[i]), front + 1 + i);
  }
  auto boxes = images("wood-box-4.png");
  ASSERT_EQ(boxes.size(), 5u);
  // The picture-only box (y 220) stays behind the car; the rest follow the bumps.
  EXPECT_EQ(boxes[0]->y, 220);
  EXPECT_EQ(eng::physics::bodyOf(boxes[0]), nullptr);
  EXPECT_LT(indexOf(boxes[0]), car);
  const double by[] = {195, 172, 144, 116};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes[i + 1]->y, by[i]);
    EXPECT_EQ(indexOf(boxes[i + 1]), front + 4 + i);
  }
  EXPECT_EQ(eng::physics::bodyOf(boxes[1])->type(), eng::BodyType::Static);
  EXPECT_EQ(milestoneLabels(), (std::vector<std::string>{"30", "90", "120", "150"}));

  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 6010, 60);  // the first-play tour
  goNow(kWin);
  ASSERT_TRUE(runUntil([&] { return named("triggerStar") == nullptr; }, 3000));
  EXPECT_LT(v()->carX(), 270);  // long before the mud patch at 345
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_EQ(count("sound StarRating.ogg"), 1);
  EXPECT_EQ(row(17).totalStar, 2);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 17);
  // The loose boxes were hit and moved; the static box stayed.
  EXPECT_EQ(boxes[1]->y, 195);
  EXPECT_EQ(boxes[1]->x, 1660);
}

// The narrow margin: car x - 35 > 2150 and car x + 45 < 2350.
TEST_F(Level17Test, NarrowMargin) {
  const std::pair<double, bool> cases[] = {{2185, false}, {2186, true}, {2304, true}, {2305, false}};
  for (const auto& [x, passes] : cases) {
    SCOPED_TRACE(x);
    enterLevel(17);
    waitForGo();
    goNow(140);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(x, 203, true);
    ASSERT_TRUE(runToPoleTest(1500));
    EXPECT_EQ(v()->outcome.passed, passes);
  }
}

}  // namespace
