// The level selection, played from the menu: grid, locks and stars from the
// database, start page, paging, the locked level's alert and the way into a level.
#include "level_services_support.h"
#include "shell/level_selection.h"

class LevelSelectionTest : public LevelServicesTest {
 protected:
  void openFromMenu() {
    tapButton("playButton");
    run(600);
    ASSERT_EQ(eng::currentScene(), "levelSelection");
  }
  // Out and in again, so the scene reads the saved state afresh.
  void reopen() {
    eng::gotoScene("levelcomplete", eng::Effect::None);
    frames(2);
    eng::gotoScene("levelSelection", eng::Effect::None);
    frames(2);
    ASSERT_EQ(eng::currentScene(), "levelSelection");
  }
  eng::DisplayObject* levelButton(int n) { return findNamed("levelButton" + std::to_string(n), &eng::stage()); }
  eng::Group* pages() { return static_cast<eng::Group*>(findNamed("pages", &eng::stage())); }
  int imagesIn(eng::DisplayObject* root, const std::string& file) {
    int k = 0;
    testsupport::forEachObject(root, [&](eng::DisplayObject* o) {
      if (o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == file) ++k;
    });
    return k;
  }
  bool locked(int n) { return imagesIn(levelButton(n), "lock.png") == 1; }
};

TEST_F(LevelSelectionTest, FreshInstallFromTheMenu) {
  openFromMenu();
  EXPECT_DOUBLE_EQ(pages()->x, 0);
  EXPECT_FALSE(locked(1));
  EXPECT_EQ(imagesIn(levelButton(1), "star-big-disabled1.png"), 3);
  ASSERT_NE(findNamed("levelNumber", levelButton(1)), nullptr);
  for (int n = 2; n <= 50; ++n) {
    EXPECT_TRUE(locked(n)) << n;
    EXPECT_EQ(findNamed("levelNumber", levelButton(n)), nullptr) << n;
  }

  // A locked level explains itself and changes nothing.
  tapObject(levelButton(2));
  auto alert = eng::openAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->title, "Note:");
  EXPECT_EQ(alert->message, "This Level Is Locked, Until Previous Levels Are Completed.");
  EXPECT_EQ(alert->buttons, std::vector<std::string>{"OK"});
  ASSERT_TRUE(eng::answerAlert(1));
  run(100);
  EXPECT_EQ(eng::currentScene(), "levelSelection");

  // An unlocked one starts its level at once.
  eng::clearTrace();
  tapObject(levelButton(1));
  EXPECT_EQ(eng::currentScene(), "level_1");
  EXPECT_TRUE(traced("sound buttonClick.ogg"));
}

TEST_F(LevelSelectionTest, LocksAndStarsFromProgress20) {
  setProgress(20);
  sql("UPDATE levelInfo SET totalStar = 1 WHERE levelNo = 2");
  sql("UPDATE levelInfo SET totalStar = 2 WHERE levelNo = 3");
  sql("UPDATE levelInfo SET totalStar = 3 WHERE levelNo = 21");
  openFromMenu();
  for (int n = 1; n <= 21; ++n) EXPECT_FALSE(locked(n)) << n;
  for (int n = 22; n <= 50; ++n) EXPECT_TRUE(locked(n)) << n;
  const std::pair<int, int> stars[] = {{1, 0}, {2, 1}, {3, 2}, {21, 3}};
  for (auto [n, full] : stars) {
    EXPECT_EQ(imagesIn(levelButton(n), "star-big1.png"), full) << n;
    EXPECT_EQ(imagesIn(levelButton(n), "star-big-disabled1.png"), 3 - full) << n;
  }
  setProgress(50);
  reopen();
  for (int n = 1; n <= 50; ++n) EXPECT_FALSE(locked(n)) << n;
}

// Stored counts far out of 0 to 3, as a hand or another program may leave
// them: a count past the int range, one that a cut to int would make 0 or 1,
// and reals (SQLite keeps an integer past 64 bits as one) show three stars;
// negative ones none.
TEST_F(LevelSelectionTest, HugeAndNegativeStarCountsShowThreeOrNone) {
  struct Case {
    Sql set;
    int full;
  };
  const Case cases[] = {
      {Sql("UPDATE levelInfo SET totalStar = 4"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 2147483647"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 2147483648"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 4294967296"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 4294967297"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 9223372036854775807"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 9223372036854775808"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 1e300"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 1e999"), 3},
      {Sql("UPDATE levelInfo SET totalStar = 2.9"), 2},
      {Sql("UPDATE levelInfo SET totalStar = -1"), 0},
      {Sql("UPDATE levelInfo SET totalStar = -4294967295"), 0},
      {Sql("UPDATE levelInfo SET totalStar = -9223372036854775808"), 0},
      {Sql("UPDATE levelInfo SET totalStar = -1e300"), 0},
  };
  const int n = static_cast<int>(std::size(cases));
  for (int i = 0; i < n; ++i) {
    Sql s = cases[i].set;
    sql(s << " WHERE levelNo = " << i + 1);
  }
  setProgress(n);
  openFromMenu();
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(imagesIn(levelButton(i + 1), "star-big1.png"), cases[i].full) << cases[i].set.text();
    EXPECT_EQ(imagesIn(levelButton(i + 1), "star-big-disabled1.png"), 3 - cases[i].full) << cases[i].set.text();
  }
}

TEST_F(LevelSelectionTest, GridAndStartPage) {
  struct Case {
    int level;
    double x, y;  // button centre in the pages layer
    double pagesX;  // the pages layer when this level was the last one played
  };
  const Case cases[] = {
      {1, 78, 85, 0},        {6, 78, 138, 0},       {20, 418, 244, 0},    {21, 558, 85, -480},
      {40, 898, 244, -480},  {41, 1038, 85, -960},  {50, 1378, 138, -960},
  };
  setProgress(50);
  for (const auto& c : cases) {
    double x = 0, y = 0;
    levelselect::buttonCentre(c.level, x, y);
    EXPECT_DOUBLE_EQ(x, c.x) << c.level;
    EXPECT_DOUBLE_EQ(y, c.y) << c.level;
    runState().currLevel = c.level;
    reopen();
    EXPECT_DOUBLE_EQ(pages()->x, c.pagesX) << c.level;
    // The level's button shows on the screen where the grid puts it.
    eng::Bounds b = levelButton(c.level)->stageBounds();
    EXPECT_NEAR((b.xMin + b.xMax) / 2, c.x + c.pagesX, 1) << c.level;
    EXPECT_NEAR((b.yMin + b.yMax) / 2, c.y, 1) << c.level;
  }
}

TEST_F(LevelSelectionTest, PagingAndBackToTheMenu) {
  openFromMenu();
  EXPECT_FALSE(button("prevButton", false)->isActive);
  tapButton("nextButton");
  run(500);
  EXPECT_LT(pages()->x, 0);
  EXPECT_FALSE(button("prevButton", false)->isActive);  // inactive during the pan
  EXPECT_FALSE(button("nextButton", false)->isActive);
  run(600);
  EXPECT_DOUBLE_EQ(pages()->x, -480);
  EXPECT_TRUE(button("prevButton", false)->isActive);
  tapButton("nextButton1");
  run(1100);
  EXPECT_DOUBLE_EQ(pages()->x, -960);
  tapButton("prevButton1");
  run(1100);
  EXPECT_DOUBLE_EQ(pages()->x, -480);
  EXPECT_TRUE(button("prevButton", false)->isActive);
  EXPECT_TRUE(button("nextButton1", false)->isActive);
  tapButton("prevButton");
  run(1100);
  EXPECT_DOUBLE_EQ(pages()->x, 0);

  eng::clearTrace();
  tapButton("menuButton");
  EXPECT_EQ(traceWith("sound buttonClick.ogg").size(), 2u);
  run(1200);
  EXPECT_EQ(eng::currentScene(), "menu");
}

TEST_F(LevelSelectionTest, MusicSwitchedOffStopsTheMenuMusic) {
  ASSERT_EQ(eng::channelSound(1), "background.ogg");
  runState().musicMute = 1;
  openFromMenu();
  EXPECT_FALSE(eng::channelPlaying(1));
}

TEST(UnlockBound, CheckPointFloor) {
  const std::vector<int> all = RunState::defaultCheckPoints();
  EXPECT_EQ(levelselect::unlockBound(0, all), 1);
  EXPECT_EQ(levelselect::unlockBound(20, all), 21);
  EXPECT_EQ(levelselect::unlockBound(50, all), 51);
  EXPECT_EQ(levelselect::unlockBound(12, {0, 10, 20}), 11);
  EXPECT_EQ(levelselect::unlockBound(-3, all), 1);  // a damaged progress value
}

// The real binary, driven by a script: Play, a locked level, then an unlocked one.
TEST(LevelSelectionScript, LockedThenUnlockedFromTheMenu) {
  auto dir = testsupport::makeTempDir("tarvello-levelselect");
  auto script = dir / "script.txt";
  // Play sits at (240, 140) in the menu; levels 1 and 2 at (78, 85) and (163, 85).
  testsupport::writeFile(script,
                         "wait 700\n"
                         "tap 240 140\n"
                         "wait 1200\n"
                         "tap 163 85\n"
                         "answer 1\n"
                         "wait 100\n"
                         "tap 78 85\n"
                         "wait 100\n");
  auto r = testsupport::runBinary(
      {"--headless", "--data-dir", (dir / "data").string(), "--script", script.string(), "--trace"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  const auto shown = r.out.find(" scene levelSelection\n");
  const auto alert = r.out.find(
      " alert \"Note:\" \"This Level Is Locked, Until Previous Levels Are Completed.\" \"OK\"\n");
  const auto level1 = r.out.find(" scene level_1\n");
  ASSERT_NE(shown, std::string::npos) << r.out;
  ASSERT_NE(alert, std::string::npos) << r.out;
  ASSERT_NE(level1, std::string::npos) << r.out;
  EXPECT_LT(shown, alert);
  EXPECT_LT(alert, level1);
  EXPECT_EQ(r.out.find(" scene level_2\n"), std::string::npos);
  std::filesystem::remove_all(dir);
}
