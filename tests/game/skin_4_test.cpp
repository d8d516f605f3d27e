// Skin 4 and the narrow margin: the art, texts and layout of the skin levels,
// the pole test with 10 points on the right, the panels' slide targets, and
// that every skin level gets the variant from its sheet without naming it.
#include "level/item.h"
#include "level_drive.h"
#include "levels/catalogue.h"
#include "levels/skin_4.h"
#include "services/themes.h"

namespace {

class Skin4Test : public LevelDrive {
 protected:
  // Drives with a slow car, then holds it at x when the run has ended.
  void poleTestAt(int level, int slowMeter, double x) {
    enterLevel(level);
    waitForGo();
    goAt(slowMeter);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(x, 203, true);
    ASSERT_TRUE(runToPoleTest(1200));
  }
  void clearData() {
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
};

TEST(Skin4Sheets, EverySkinLevelGetsTheVariantFromItsTheme) {
  lvl::registerCatalogue();
  int skinSheets = 0;
  for (int n = 1; n <= 50; ++n) {
    auto s = lvl::levelSheet(n);
    if (!s) continue;
    SCOPED_TRACE(n);
    auto items = lvl::makeItems(*s);
    int skins = 0;
    for (auto& it : items) skins += it->useName == lvl::kSkin4Item;
    EXPECT_EQ(skins, isSkinLevel(n) ? 1 : 0);
    if (isSkinLevel(n)) {
      ++skinSheets;
      EXPECT_EQ(items.front()->useName, lvl::kSkin4Item);  // first, so later items may change its art
    }
  }
  EXPECT_GE(skinSheets, 2);  // levels 4 and 11 at least
  // A sheet that names the variant itself does not get it twice.
  auto s = *lvl::levelSheet(4);
  s.items.insert(s.items.begin(), lvl::ItemUse::of(lvl::kSkin4Item));
  auto items = lvl::makeItems(s);
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto& it) { return it->useName == lvl::kSkin4Item; }),
            1);
  // Skin art and the panels' skin must go together: theme 4 for exactly the skin levels.
  s.theme = 3;
  EXPECT_THROW(lvl::checkSheet(s), lvl::SheetError);
  auto other = *lvl::levelSheet(6);
  other.theme = 4;
  EXPECT_THROW(lvl::checkSheet(other), lvl::SheetError);
}

TEST_F(Skin4Test, Level4IsDrawnWithTheSkinArtAndTexts) {
  enterLevel(4);
  waitForGo();
  EXPECT_TRUE(lvl::usesSkin4(*v()));
  for (const char* file : {"speed-button_4.png", "levels_4.png", "score_4.png", "powerMeter_4.png",
                           "powerMeterArrow_4.png", "go-but_4.png", "reset_4.png", "pause_4.png",
                           "background4.png", "Road4.png"})
    EXPECT_GE(imagesShown(file), 1) << file;
  EXPECT_EQ(imagesShown("speed_up_4.png"), 2);
  for (const char* file : {"speed-button.png", "levels.png", "powerMeter.png", "powerMeterArrow.png",
                           "speed_up.png", "go-but.png", "reset.png", "pause.png", "poll.png"})
    EXPECT_EQ(imagesShown(file), 0) << file;
  // The poles: the short skin pole, the right one mirrored at the same x.
  ASSERT_EQ(images("poll_4.png").size(), 2u);
  EXPECT_DOUBLE_EQ(v()->leftPole->xScale, 1);
  EXPECT_DOUBLE_EQ(v()->rightPole->xScale, -1);
  EXPECT_DOUBLE_EQ(v()->rightPole->x, 1625);
  EXPECT_DOUBLE_EQ(v()->rightPole->width(), 38);
  EXPECT_DOUBLE_EQ(v()->rightPole->height(), 32);
  // Go and pause: the wide skin buttons at their own places.
  EXPECT_DOUBLE_EQ(v()->goButton->x, 435);
  EXPECT_DOUBLE_EQ(v()->goButton->y, 295);
  EXPECT_DOUBLE_EQ(v()->pauseButton->x, 35);
  EXPECT_DOUBLE_EQ(v()->pauseButton->y, 295);
  // The texts: the bare level number and score, light grey.
  EXPECT_EQ(v()->levelText->text(), "4");
  EXPECT_EQ(v()->scoreText->text(), " 0 ");
  EXPECT_DOUBLE_EQ(v()->levelText->x, 265);
  EXPECT_DOUBLE_EQ(v()->scoreText->x, 377);
  EXPECT_DOUBLE_EQ(v()->speedText->y, 15);
  for (auto* t : {v()->levelText.get(), v()->scoreText.get(), v()->speedText.get()}) {
    EXPECT_EQ(t->color.r, 221);
    EXPECT_EQ(t->color.g, 221);
    EXPECT_EQ(t->color.b, 221);
    EXPECT_EQ(t->font(), "Arial-BoldMT");
    EXPECT_DOUBLE_EQ(t->size() * t->xScale, 15);  // 15 on the screen
  }
  EXPECT_DOUBLE_EQ(v()->opt.rightMargin, 10);
}

TEST_F(Skin4Test, OtherLevelsKeepTheCommonArt) {
  enterLevel(6);
  waitForGo();
  EXPECT_FALSE(lvl::usesSkin4(*v()));
  EXPECT_EQ(images("poll.png").size(), 2u);
  EXPECT_DOUBLE_EQ(v()->rightPole->xScale, 1);
  EXPECT_EQ(imagesShown("go-but.png"), 1);
  EXPECT_EQ(v()->levelText->text(), "Level: 6");
  EXPECT_EQ(v()->scoreText->text(), "Score : 0 ");
  EXPECT_DOUBLE_EQ(v()->opt.rightMargin, 20);
}

// The narrow margin: level 4's zone 1325..1625 passes 1360 < x < 1580; the
// common margin would end the window at 1570. Level 6 keeps 20 on the right.
TEST_F(Skin4Test, NarrowMarginAtTheZonesEdges) {
  struct Case {
    int level;
    double x;
    bool passes;
  } cases[] = {{4, 1360, false}, {4, 1361, true}, {4, 1575, true}, {4, 1579, true}, {4, 1580, false},
               {6, 765, false},  {6, 766, true},  {6, 974, true},  {6, 975, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.x));
    clearData();
    poleTestAt(c.level, 140, c.x);
    EXPECT_EQ(v()->outcome.passed, c.passes);
  }
}

// The pause button slides the pause panel to 300 in a skin level and to 320
// elsewhere; a suspend slides it to 300 everywhere.
TEST_F(Skin4Test, PausePanelTargets) {
  struct Case {
    int level;
    double byButton;
  } cases[] = {{4, 300}, {6, 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    clearData();
    enterLevel(c.level);
    waitForGo();
    tapButton("pauseButton");
    run(600);
    EXPECT_DOUBLE_EQ(v()->pausePanel->y, c.byButton);
    EXPECT_GE(imagesShown(c.level == 4 ? "resume-but-4.png" : "resume-but.png"), 1);
    tapButton("resumeButton");
    run(600);
    systemEvent(eng::SystemEventType::Suspend);
    run(600);
    EXPECT_DOUBLE_EQ(v()->pausePanel->y, 300);
    systemEvent(eng::SystemEventType::Resume);
  }
}

}  // namespace
