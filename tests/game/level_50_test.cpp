// Level 50, the end of the game: a pass shows the game-complete panel, whose
// one button (armed after 4500 ms) leads to the level selection with every
// level open on its last page; a failure offers no Next and no skip.
#include <algorithm>

#include "level/probe.h"
#include "level_drive.h"

namespace {

// Probe-found: meter kWin with Go pressed kGoAfter ms after it shows.
constexpr int kWin = 19, kGoAfter = 3500;

class Level50 : public LevelDrive {
 protected:
  // The meter set in the opening, Go pressed `ms` after it shows.
  void goAfterShown(int meter, double ms) {
    while (v()->meter > meter) tapButton("upButton");
    while (v()->meter < meter) tapButton("downButton");
    waitForGo();
    run(ms);
    tapButton("startButton");
  }
};

// The pass: progress 50, the game-complete panel with its single button
// (no replay, no Next, no tip), dead until 4500 ms after it is built;
// HelpsPopup stays as it was, so a later complete panel has its own layout.
TEST_F(Level50, PassShowsTheGameCompletePanel) {
  enterLevel(50);
  EXPECT_EQ(v()->introPicture, nullptr);
  auto labels = milestoneLabels();
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "30"), 0);
  goAfterShown(kWin, kGoAfter);
  ASSERT_TRUE(runToPoleTest());
  ASSERT_TRUE(v()->outcome.passed) << v()->outcome.x;
  EXPECT_EQ(docJson("level.txt")[0]["level"], 50);
  ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 5000));
  EXPECT_EQ(runState().HelpsPopup, 0);
  EXPECT_EQ(imagesShown("gamecomplete.png"), 1);
  EXPECT_EQ(imagesShown("levelcomplete.png"), 0);
  EXPECT_EQ(button("nextButton"), nullptr);
  ASSERT_NE(button("menuButton"), nullptr);
  run(3000);  // not yet armed
  tapButton("menuButton");
  run(700);
  EXPECT_EQ(eng::currentScene(), "level_50");
  run(1000);
  tapButton("menuButton");
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
  run(400);
  EXPECT_EQ(imagesShown("lock.png"), 0);
  ASSERT_NE(pages(), nullptr);
  EXPECT_DOUBLE_EQ(pages()->x, -960);

  // A later pass of another level shows its own (normal) complete panel.
  enterLevel(2, 50);
  goAfterShown(96, 0);
  ASSERT_TRUE(runToPoleTest());
  ASSERT_TRUE(v()->outcome.passed);
  ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 5000));
  EXPECT_EQ(imagesShown("levelcomplete.png"), 1);
  EXPECT_EQ(imagesShown("play_help.png"), 0);
  EXPECT_NE(button("nextButton"), nullptr);
}

// A failure, with skips left and the level never passed: level select and
// replay only, no Next and no skip button.
TEST_F(Level50, FailureOffersNoNextAndNoSkip) {
  enterLevel(50);
  goAfterShown(149, 0);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 5000));
  EXPECT_GT(docJson("game-data.txt")["skipCount"].get<int>(), 0);
  EXPECT_NE(button("menuButton"), nullptr);
  EXPECT_EQ(button("nextButton"), nullptr);
  EXPECT_EQ(imagesShown("skip.png"), 0);
}

}  // namespace

TEST(Level50Probe, WinsWithItsGoDelay) {
  auto r = lvl::probeLevel(50, {kWin}, "", 1, {kGoAfter});
  EXPECT_TRUE(r.passed) << lvl::describe(50, {kWin}, r, {kGoAfter});
}
