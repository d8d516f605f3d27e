// Level 13 played from the level selection: the camera tour of a first play,
// the jump off the up ramp over the floor gap, the box pyramid and the bump.
#include "level_drive.h"

namespace {

// Meter values the probe found: 14 jumps the gap and stops at x 2724.2
// (three stars); 100 drops into the gap.
constexpr int kWin = 14, kIntoTheGap = 100;

class Level13Test : public LevelDrive {};

TEST_F(Level13Test, FirstPlayTourThenTheJumpToThreeStars) {
  enterLevel(13);
  double t0 = eng::nowMs();
  EXPECT_EQ(imagesShown("9stiff-slope.png"), 1);
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -2400);
  run(2450);  // the tour pan has ended at 2510: the ramp in view
  EXPECT_DOUBLE_EQ(v()->world->x, -557);
  run(2400);  // holding until 5010
  EXPECT_DOUBLE_EQ(v()->world->x, -557);
  EXPECT_FALSE(button("startButton"));
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 6010, 40);
  EXPECT_DOUBLE_EQ(v()->world->x, 0);

  goAt(kWin);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 2685);
  EXPECT_LT(v()->outcome.x, 2795);
  EXPECT_EQ(row(13).totalStar, 3);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 13);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 2);  // the ramp and the bump
  EXPECT_EQ(count("sound boxhit.ogg"), 1);
}

TEST_F(Level13Test, LaterPlayAndAFallIntoTheGap) {
  enterLevel(13);
  // The world: ramp art under the road images, the backdrop over them and
  // the milestones, then the bump picture, the boxes, the intro picture.
  int road = imageIndex("Road3.png");
  EXPECT_LT(imageIndex("slope.png"), road);
  EXPECT_EQ(images("slope.png")[0]->xScale, -1);
  int gap = imageIndex("Bridge_bg.png");
  EXPECT_GT(gap, imageIndex("mile-stone.png"));
  EXPECT_GT(imageIndex("speedBreaker01.png"), gap);
  EXPECT_GT(imageIndex("9stiff-slope.png"), imageIndex("speedBreaker01.png"));
  EXPECT_EQ(milestoneLabels(), (std::vector<std::string>{"30", "90", "120", "150", "180"}));
  // The boxes are brought in front of the poles, the car in front of them.
  int box = imageIndex("wood-box.png");
  EXPECT_GT(box, namedIndex("rightPole"));
  EXPECT_LT(box, namedIndex("car"));
  EXPECT_EQ(images("wood-box.png").size(), 3u);

  waitForGo(8000);
  goAt(kIntoTheGap);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.y, 400);
  EXPECT_GT(v()->outcome.x, 820);

  // After a Go the next entry has no intro picture and the plain pan.
  enterLevel(13);
  double t0 = eng::nowMs();
  EXPECT_EQ(imagesShown("9stiff-slope.png"), 0);
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 2010, 40);
}

TEST_F(Level13Test, RetryBeforeAnyGoKeepsTheTour) {
  enterLevel(13);
  run(3000);  // holding on the ramp
  retryAndReenter(13);
  EXPECT_EQ(imagesShown("9stiff-slope.png"), 1);
  run(2600);
  EXPECT_DOUBLE_EQ(v()->world->x, -557);
}

TEST_F(Level13Test, PoleTestAndStars) {
  struct Case {
    double x;
    bool passes;
    int stars;
  };
  // Slices 40 wide from 2650: only the 20000 and 40000 slices can be reached.
  const Case cases[] = {{2685, false, 0}, {2686, true, 2}, {2718, true, 2}, {2719, true, 3},
                        {2758, true, 3},  {2759, true, 2}, {2794, true, 2}, {2795, false, 0}};
  for (const auto& c : cases) poleTestAt(13, kIntoTheGap, c.x, c.passes, c.stars, 8000);
}

}  // namespace
