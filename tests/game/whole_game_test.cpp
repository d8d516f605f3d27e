// The whole game from a fresh data folder, played through the real menus: the
// tutorial from the menu's Help, then every level from 2 to 50 with a known
// winning input, entered from the level selection or by the complete panel's
// Next, to the game-complete panel with all 50 levels passed. While some
// level is not built yet, the game can be played no further than the level
// before it: the test plays that far and says where it stopped.
#include <algorithm>
#include <iostream>
#include <vector>

#include "level/sheet_registry.h"
#include "shell/level_selection.h"
#include "tutorial_drive.h"

namespace {

// A winning input: the meter value of each drive and how long after Go
// shows it is pressed (the last delay serves the drives after it).
struct Win {
  int level;
  std::vector<int> meters;
  std::vector<int> goAfter = {0};
};
const Win kWins[] = {
    {2, {94}},
    {3, {54}},
    {4, {79}},
    {5, {82}},
    {6, {87}},
    {7, {92}},
    {8, {96}},
    {9, {59}},
    {10, {67}},
    {11, {64}},
    {12, {40}},
    {13, {15}},
    {14, {51}},
    {15, {40}},
    {16, {52}},
    {17, {14}},
    {18, {20}},
    {19, {127, 38}},
    {20, {34}},
    {21, {5}},
    {22, {10}},
    {23, {46}},
    {24, {23}},
    {25, {10}, {2500}},
    {26, {127, 89}},
    {27, {70}},
    {28, {23}},
    {29, {134, 67}},
    {30, {38}},
    {31, {64}},
    {32, {65, 128}, {0, 2000}},
    {33, {140, 95}},
    {34, {22}},
    {35, {37}},
    {36, {79, 135}, {0, 700}},  // the second Go once the pendulum has swung by
    {37, {22}},
    {38, {70}},
    {39, {93, 126}},
    {40, {34}},
    {41, {62, 115}},
    {42, {12}},
    {43, {16}},
    {44, {85, 72}},
    {45, {25}},
    {46, {69}, {3000}},
    {47, {17}},
    {48, {25}},
    {49, {38}},
    {50, {19}, {3520}},
};

class WholeGame : public TutorialDrive {
 protected:
  // In the level selection: pages to the level's page with the arrows, as
  // a player does, and taps its button where it shows.
  void chooseLevel(int n) {
    ASSERT_NE(pages(), nullptr);
    int page = levelselect::pageOf(n);
    for (int k = 0; k < 4; ++k) {
      int shown = 1 + static_cast<int>(-pages()->x / 480 + 0.5);
      if (shown == page) break;
      std::string arrow = shown < page ? (shown == 1 ? "nextButton" : "nextButton1")
                                       : (shown == 2 ? "prevButton" : "prevButton1");
      tapButton(arrow);
      run(1000);
    }
    double x = 0, y = 0;
    levelselect::buttonCentre(n, x, y);
    tap(x + pages()->x, y);
  }
  void play(const Win& w) {
    SCOPED_TRACE(testing::Message() << "level " << w.level);
    for (std::size_t i = 0; i < w.meters.size(); ++i) {
      // The speed set in one move right before Go, as the probe sets it.
      if (i > 0) {
        ASSERT_TRUE(runUntil([&] { return stage() == 3; }, 3000));
      }
      waitForGo(20000);
      run(w.goAfter[std::min(i, w.goAfter.size() - 1)]);
      v()->setMeter(w.meters[i]);  // one drag of the slider, as the probe sets it
      tapButton("startButton");
      ASSERT_TRUE(v()->runFlag);
      if (i + 1 < w.meters.size()) {
        ASSERT_TRUE(runUntil([&] { return !v()->runFlag; }, 30000));
      }
    }
    ASSERT_TRUE(runToPoleTest());
    ASSERT_TRUE(v()->outcome.passed) << "stopped at x " << v()->outcome.x;
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    run(4600);  // the panel's buttons are armed
    if (button("NoButton")) tapButton("NoButton");  // the rate-us prompt of levels 4, 9, ...
  }
};

TEST_F(WholeGame, FromAFreshStartToTheGameCompletePanel) {
  startToMenu();
  passTutorialFromHelp();
  int played = 1;
  for (const auto& w : kWins) {
    if (!lvl::levelSheet(w.level)) {
      std::cout << "whole game: level " << w.level << " is not built yet; played levels 1 to " << played
                << "\n";
      EXPECT_EQ(docJson("level.txt")[0]["level"], played);
      return;
    }
    std::string scene = "level_" + std::to_string(w.level);
    if (eng::currentScene() == "levelSelection") chooseLevel(w.level);
    ASSERT_TRUE(runUntil([&] { return eng::currentScene() == scene && v(); }, 5000)) << scene;
    play(w);
    if (HasFatalFailure()) return;
    played = w.level;
    if (w.level == 50) break;
    // Next mostly; every fifth level back through the level selection.
    if (w.level % 5 == 0) {
      tapButton("menuButton");
      ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
      run(400);
    } else {
      tapButton("nextButton");
    }
  }
  EXPECT_EQ(imagesShown("gamecomplete.png"), 1);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 50);
  auto rows = dbRows();
  ASSERT_EQ(rows.size(), 50u);
  for (const auto& r : rows) {
    EXPECT_GT(r.levelScore, 0) << "level " << r.levelNo;
    EXPECT_GE(r.totalStar, 1) << "level " << r.levelNo;
    EXPECT_EQ(r.levelSkip, 0) << "level " << r.levelNo;
  }
  tapButton("menuButton");
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
  run(400);
  EXPECT_EQ(imagesShown("lock.png"), 0);
  EXPECT_DOUBLE_EQ(pages()->x, -960);
}

}  // namespace
