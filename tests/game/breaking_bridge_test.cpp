// The breaking bridge and its hidden start trigger, played in levels 18 and
// 20: the deck as built, the break started by the star at x 250 or by the
// start timer, its cadence across a pause, and drives from the levels'
// entries to a pass.
#include "level_drive.h"

namespace {

// Meter values the probe found. Level 18: 20 stops at x 2743.4 (three
// stars), 22 at x 2764.7 (two stars). Level 20: 34 stops at x 2732.5 (three
// stars), 33 at x 2761.0 (two stars).
constexpr int kWin18 = 20, kWin20 = 34;

class BreakingBridgeTest : public LevelDrive {
 protected:
  int standing() { return static_cast<int>(allNamed("bridgePlank").size()); }
  int stars() { return count("sound StarRating.ogg"); }
  void goNow(int meter) {
    v()->setMeter(meter);
    tapButton("startButton");
  }
};

TEST_F(BreakingBridgeTest, Level18DeckAndADriveToAPass) {
  enterLevel(18);
  // 48 planks of 10 x 5 from x 690 at y 185, each under its picture; the post
  // at the right end is flush with the deck.
  auto planks = allNamed("bridgePlank");
  auto pics = images("backslope-part.png");
  ASSERT_EQ(planks.size(), 48u);
  ASSERT_EQ(pics.size(), 48u);
  EXPECT_DOUBLE_EQ(planks[0]->x, 695);
  EXPECT_DOUBLE_EQ(planks[47]->x, 1165);
  EXPECT_DOUBLE_EQ(planks[0]->y, 187.5);
  EXPECT_DOUBLE_EQ(pics[1]->x, 700);
  EXPECT_DOUBLE_EQ(pics[1]->y, 190);
  EXPECT_EQ(namedIndex("bridgePlankImage"), namedIndex("bridgePlank") + 1);
  EXPECT_LT(namedIndex("triggerStar"), namedIndex("bridgePlank"));
  EXPECT_GT(namedIndex("bridgePlank"), imageIndex("Bridge_bg.png"));
  EXPECT_LT(namedIndex("bridgePost"), imageIndex("floorLine.png"));
  EXPECT_NE(eng::physics::bodyOf(named("bridgePost")), nullptr);
  EXPECT_EQ(milestoneLabels(), (std::vector<std::string>{"30", "90", "120", "150", "180"}));

  waitForGo();
  goNow(kWin18);
  ASSERT_TRUE(runUntil([&] { return standing() < 48; }, 3000));
  EXPECT_GE(v()->carX(), 250);
  EXPECT_LT(v()->carX(), 280);  // a frame or two past the star (about 14 a frame)
  EXPECT_EQ(stars(), 1);
  EXPECT_EQ(standing(), 47);
  EXPECT_EQ(named("triggerStar"), nullptr);
  run(1500);  // ten more steps of 150 ms
  EXPECT_NEAR(standing(), 37, 1);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_EQ(stars(), 1);
  EXPECT_EQ(row(18).totalStar, 3);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 18);
}

// No Go: the start timer breaks the deck at 10000 ms, all 48 planks go on
// the 150 ms cadence, and the trigger never fires afterwards.
TEST_F(BreakingBridgeTest, StartTimerBreaksTheDeckAndTheTriggerStaysQuiet) {
  enterLevel(18);
  double t0 = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return standing() < 48; }, 12000));
  EXPECT_NEAR(eng::nowMs() - t0, 10000, 40);
  EXPECT_EQ(named("triggerStar"), nullptr);
  double first = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return standing() == 0; }, 8000));
  EXPECT_NEAR(eng::nowMs() - first, 7050, 40);
  run(600);
  for (auto* img : images("backslope-part.png")) {
    EXPECT_EQ(img->y, 320);
    EXPECT_EQ(img->alpha, 0);
  }
  ASSERT_NE(named("bridgePost"), nullptr);
  goNow(kWin18);
  ASSERT_TRUE(runUntil([&] { return v()->carX() > 400; }, 5000));
  EXPECT_EQ(stars(), 0);
}

// A pause before the start moves it by the paused seconds; a pause while
// breaking holds the deck (the drops that had begun finish) and the next
// plank breaks 150 ms after the resume.
TEST_F(BreakingBridgeTest, PausesHoldTheStartAndTheBreak) {
  enterLevel(18);
  double t0 = eng::nowMs();
  waitForGo();
  tapButton("pauseButton");
  run(3000);
  tapButton("resumeButton");
  std::int64_t paused = v()->pausedSeconds.value_or(0);
  ASSERT_TRUE(runUntil([&] { return standing() < 48; }, 16000));
  EXPECT_NEAR(eng::nowMs() - t0, 10000 + 1000.0 * paused, 1100);

  run(1000);
  tapButton("pauseButton");
  int held = standing();
  EXPECT_LT(held, 48);
  run(2000);
  EXPECT_EQ(standing(), held);
  for (auto* img : images("backslope-part.png")) {
    if (img->y != 190) {
      EXPECT_EQ(img->alpha, 0);  // every drop begun has ended
    }
  }
  tapButton("resumeButton");
  double resumed = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return standing() < held; }, 1000));
  EXPECT_NEAR(eng::nowMs() - resumed, 150, 20);
  ASSERT_TRUE(runUntil([&] { return standing() == 0; }, 10000));
  EXPECT_NEAR(eng::nowMs() - resumed, 150.0 * held, 60);
}

// An application suspend while breaking holds the deck like a pause.
TEST_F(BreakingBridgeTest, SuspendHoldsTheBreak) {
  enterLevel(18);
  waitForGo();
  goNow(kWin18);
  ASSERT_TRUE(runUntil([&] { return standing() < 45; }, 3000));
  systemEvent(eng::SystemEventType::Suspend);
  int held = standing();
  run(2000);
  EXPECT_EQ(standing(), held);
  tapButton("resumeButton");
  double resumed = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return standing() < held; }, 1000));
  EXPECT_NEAR(eng::nowMs() - resumed, 150, 20);
}

// Level 20: the deck from 1190 to 1670 between the two ramps; the drive
// passes, and Go leaves the row's levelPlay at 0.
TEST_F(BreakingBridgeTest, Level20DrivenFromItsEntryToAPass) {
  enterLevel(20);
  double t0 = eng::nowMs();
  run(50);
  EXPECT_DOUBLE_EQ(v()->world->x, -2400);
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 2510, 40);
  auto planks = allNamed("bridgePlank");
  ASSERT_EQ(planks.size(), 48u);
  EXPECT_DOUBLE_EQ(planks[0]->x, 1195);
  EXPECT_GT(imageIndex("wood-box.png"), namedIndex("rightPole"));
  goNow(kWin20);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_EQ(stars(), 1);
  EXPECT_EQ(row(20).totalStar, 3);
  EXPECT_EQ(row(20).levelPlay, 0);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 20);
}

}  // namespace
