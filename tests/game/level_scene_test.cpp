// Level 2 played as a player would: from the level selection into the level,
// the power meter, Go, the run to its end, the result and its panels, pause,
// resume, suspend and retry; the level sheet's checks.
#include <cmath>

#include "engine/physics.h"
#include "level_drive.h"
#include "level/item.h"
#include "level/level_module.h"
#include "levels/catalogue.h"
#include "levels/sheets.h"
#include "level/visit.h"
#include "shell/level_selection.h"

namespace {

class LevelTest : public LevelDrive {
 protected:
  // progress: the highest level passed (1 unlocks level 2).
  void enterLevel2(int progress = 1) { enterLevel(2, progress); }
  // Into level 2 from the level selection, whatever the level then shows.
  void enterLevelSelectionAndTap2() { openLevel(2); }
  // The intro pan has ended: Go is shown.
  void waitForGo() {
    ASSERT_TRUE(runUntil([&] { return v() && v()->goButton->effectivelyVisible(); }, 5000));
  }
  // Sets the meter as a player does: the slider near the value, then the
  // up and down buttons for the last steps.
  void setMeterByHand(int m) {
    dragSliderTo(17.5 + (m + 0.5) * 185.0 / 150.0);
    while (v()->meter > m) tapButton("upButton");
    while (v()->meter < m) tapButton("downButton");
  }
  void go() { tapButton("startButton"); }
  double carVx() {
    double vx = 0, vy = 0;
    v()->carVelocity(vx, vy);
    return vx;
  }
  // Taps the resume button and returns the car's velocity as it stands right
  // after the resume, before the next physics step.
  std::pair<double, double> resumeAndReadVelocity() {
    std::pair<double, double> vel{0, 0};
    bool done = false;
    auto id = eng::addFrameListener([&] {
      if (!done && v()->runFlag && !eng::physics::paused()) {
        v()->carVelocity(vel.first, vel.second);
        done = true;
      }
    });
    tapButton("resumeButton");
    eng::removeFrameListener(id);
    return vel;
  }
  anim::LevelInfoRow row2() {
    auto rows = dbRows();
    return rows.size() >= 2 ? rows[1] : anim::LevelInfoRow{};
  }
  void clearData() {
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
};

// Meter values that the probe found to win level 2 (94: three stars) and to
// lose it (60: over the end of the road; 140: stuck in the sand).
constexpr int kWin3 = 94, kFallOff = 60, kInSand = 140;

TEST_F(LevelTest, PhysicsCarRestsOnTheRoad) {
  enterLevel2();
  run(3000);
  ASSERT_TRUE(v()->car);
  // The car's lowest point (27 below its centre) lies on the road at y 230.
  EXPECT_NEAR(v()->carY() + 27, 230, 1.0);
  EXPECT_NEAR(v()->carX(), 150, 0.5);
  EXPECT_NEAR(v()->car->rotation, 0, 0.5);
}

TEST_F(LevelTest, SuccessFromTheLevelSelectionToTheNextLevel) {
  enterLevel2();
  EXPECT_EQ(imagesShown("1sand.png"), 1);  // never played: the intro picture
  EXPECT_EQ(eng::channelSound(5), "GamePlayBg.ogg");
  // The intro pan jumps to the poles and pans back to the car.
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -940);
  EXPECT_FALSE(button("startButton"));
  waitForGo();
  EXPECT_EQ(eng::channelSound(2), "carafterstart.ogg");

  setMeterByHand(kWin3 + 2);
  EXPECT_EQ(v()->speedText->text(), std::to_string(150 - kWin3 - 2));
  tapButton("upButton");
  tapButton("upButton");
  EXPECT_EQ(v()->meter, kWin3);
  EXPECT_EQ(v()->speedText->text(), "56");
  go();
  EXPECT_TRUE(v()->runFlag);
  EXPECT_NEAR(carVx(), 4 * 56 + 320, 40);  // carSpeed(94) = 544, one frame of friction
  EXPECT_EQ(eng::channelSound(3), "carRunning.ogg");
  EXPECT_EQ(row2().levelPlay, 1);  // the first Go

  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 1125);
  EXPECT_LT(v()->outcome.x, 1335);
  EXPECT_EQ(count("sound MudSand.ogg"), 1);  // once, as the car nears the sand
  auto r = row2();
  EXPECT_EQ(r.totalRetry, 1);
  EXPECT_EQ(r.totalStar, 3);
  EXPECT_GT(r.levelScore, 40000);
  EXPECT_EQ(r.levelBestScore, r.levelScore);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 2);
  EXPECT_EQ(docJson("game-data.txt")["playlevelStar"], 3);
  EXPECT_EQ(imagesShown("awesome.png"), 1);

  // 3500 ms later the complete panel slides in and the score shows.
  run(3400);
  EXPECT_FALSE(v()->outcome.panelShown);
  run(700);
  EXPECT_TRUE(v()->outcome.panelShown);
  EXPECT_EQ(v()->scoreText->text(), "Score : " + std::to_string(r.levelScore));
  EXPECT_FALSE(v()->retryButton->isActive);
  run(4500);  // the panel arms 4500 ms after it was built
  tapButton("nextButton");
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_3"; }, 3000));
  ASSERT_NE(v(), nullptr);
  EXPECT_EQ(v()->N, 3);
}

TEST_F(LevelTest, FailureBlastsTheCarAndOffersTheSkip) {
  enterLevel2();
  waitForGo();
  setMeterByHand(kFallOff);
  go();
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_TRUE(v()->car->removed());
  EXPECT_EQ(count("sound CarBlast.ogg"), 1);
  EXPECT_EQ(row2().totalRetry, 0);  // nothing is counted until the player leaves
  EXPECT_EQ(docJson("level.txt")[0]["level"], 1);
  run(1400);
  EXPECT_FALSE(v()->outcome.panelShown);
  run(200);
  EXPECT_TRUE(v()->outcome.panelShown);
  EXPECT_FALSE(button("nextButton"));  // never passed nor skipped: the skip instead
  run(600);
  EXPECT_EQ(imagesShown("skip.png"), 1);
  // The meter value is remembered for the next visit.
  EXPECT_EQ(lvl::levelModule(2)->MiterArrowY.value_or(-1), kFallOff);
}

TEST_F(LevelTest, FailureOfAPassedLevelOffersNext) {
  enterLevel2(2);
  EXPECT_EQ(imagesShown("1sand.png"), 1);
  waitForGo();
  setMeterByHand(kInSand);
  go();
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_LT(v()->outcome.x, 500);  // stopped in the sand
  run(2200);
  EXPECT_TRUE(button("nextButton"));
  EXPECT_EQ(imagesShown("skip.png"), 0);
}

// A car held just inside and just outside the zone when the pole test comes.
TEST_F(LevelTest, StopsAtTheEdgesOfTheZone) {
  struct Case {
    double x;
    bool passes;
  } cases[] = {{1125, false}, {1126, true}, {1334, true}, {1335, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    clearData();
    enterLevel2();
    waitForGo();
    setMeterByHand(kInSand);
    go();
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(c.x, 203, true);
    ASSERT_TRUE(runToPoleTest(1200));
    EXPECT_EQ(v()->outcome.passed, c.passes);
    EXPECT_EQ(row2().totalRetry, c.passes ? 1 : 0);
  }
}

TEST_F(LevelTest, GoAtSpeedZeroShowsTheAlert) {
  enterLevel2();
  waitForGo();
  EXPECT_EQ(v()->meter, 150);  // the first visit in a run starts at speed 0
  EXPECT_EQ(v()->speedText->text(), "0");
  go();
  auto alert = eng::openAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Note:");
  EXPECT_EQ(alert->message, "Please set car speed greater than zero");
  EXPECT_EQ(alert->buttons, std::vector<std::string>{"OK"});
  eng::answerAlert(1);
  run(500);
  EXPECT_FALSE(v()->runFlag);
  EXPECT_NEAR(v()->carX(), 150, 0.5);
  EXPECT_TRUE(button("startButton"));
  EXPECT_TRUE(v()->goButton->isActive);
  EXPECT_EQ(row2().levelPlay, 0);
}

TEST_F(LevelTest, PauseAndResumeBeforeAndDuringTheRun) {
  enterLevel2();
  waitForGo();
  tapButton("pauseButton");
  run(600);
  EXPECT_DOUBLE_EQ(v()->pausePanel->y, 320);
  EXPECT_FALSE(v()->slider->isVisible);
  EXPECT_FALSE(v()->upButton->isActive);
  tapButton("resumeButton");
  // Up and down are back in front of the meter but behind the HUD group, so
  // the panel sliding out and the top bar are drawn over them.
  {
    const auto& kids = v()->root->children();
    ASSERT_GE(kids.size(), 3u);
    EXPECT_EQ(kids[kids.size() - 3], v()->downButton);
    EXPECT_EQ(kids[kids.size() - 2], v()->upButton);
    EXPECT_EQ(kids.back(), v()->hud);
  }
  run(600);
  EXPECT_TRUE(v()->slider->isVisible);
  EXPECT_FALSE(v()->pausePanel->isVisible);
  tapButton("upButton");
  EXPECT_EQ(v()->meter, 149);  // the speed buttons work again

  setMeterByHand(kWin3);
  go();
  run(400);
  auto pausedBefore = v()->pausedSeconds.value_or(-1);
  EXPECT_GE(pausedBefore, 0);  // the first resume set them
  tapButton("pauseButton");
  auto pausedAt = eng::wallSeconds();
  double vx = lvl::levelModule(2)->vx, vy = lvl::levelModule(2)->vy;
  double x = v()->carX();
  run(3000);
  EXPECT_DOUBLE_EQ(v()->carX(), x);  // physics paused
  EXPECT_FALSE(v()->slider->isVisible);
  auto [rvx, rvy] = resumeAndReadVelocity();
  auto resumedAt = eng::wallSeconds();
  EXPECT_DOUBLE_EQ(rvx, vx);
  EXPECT_DOUBLE_EQ(rvy, vy);
  EXPECT_FALSE(v()->slider->isVisible);
  EXPECT_FALSE(v()->upButton->isActive);
  ASSERT_TRUE(runToPoleTest());
  // The paused seconds are not play time.
  EXPECT_EQ(v()->pausedSeconds.value_or(-1), pausedBefore + (resumedAt - pausedAt));
}

TEST_F(LevelTest, SuspendDuringTheIntroReplaysIt) {
  enterLevel2();
  run(1500);
  systemEvent(eng::SystemEventType::Suspend);
  run(600);
  EXPECT_DOUBLE_EQ(v()->pausePanel->y, 300);
  EXPECT_FALSE(button("startButton"));
  EXPECT_FALSE(v()->retryButton->isActive);
  EXPECT_EQ(runState().PlayFlag, 0);
  double x = v()->world->x;
  run(3000);
  EXPECT_DOUBLE_EQ(v()->world->x, x);  // the pan was cancelled
  systemEvent(eng::SystemEventType::Resume);
  tapButton("resumeButton");
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -940);  // the intro starts over
  EXPECT_FALSE(button("startButton"));
  waitForGo();
  EXPECT_EQ(runState().PlayFlag, 1);
}

// An item that opens the level with its own pan (as a camera tour does): a
// suspend stops that pan too, so Go does not appear behind the pause panel.
TEST_F(LevelTest, SuspendStopsAnItemsOwnOpeningPan) {
  struct OwnPan : lvl::Item {
    eng::TweenHandle pan;
    bool introPan(lvl::Visit& v) override {
      v.world->x = -900;
      eng::TweenParams p;
      p.time = 3000;
      p.x = 0;
      p.onComplete = [&v] { v.introEnded(); };
      pan = v.tween(v.world, p);
      return true;
    }
    void cancelIntro(lvl::Visit&) override { eng::cancelTween(pan); }
  };
  lvl::setSheetOverride(2, [] {
    auto s = lvl::level2Sheet();
    s.items.push_back(lvl::ItemUse::local("own_pan", [] { return std::make_unique<OwnPan>(); }));
    return std::optional<lvl::Sheet>(s);
  });
  enterLevel2();
  lvl::setSheetOverride(2, nullptr);
  run(1000);
  systemEvent(eng::SystemEventType::Suspend);
  double x = v()->world->x;
  EXPECT_LT(x, -100);
  run(3000);
  EXPECT_DOUBLE_EQ(v()->world->x, x);
  EXPECT_FALSE(button("startButton"));
  EXPECT_EQ(runState().PlayFlag, 0);
}

TEST_F(LevelTest, SuspendDuringTheRunKeepsTheVelocity) {
  enterLevel2();
  waitForGo();
  setMeterByHand(kWin3);
  go();
  run(300);
  systemEvent(eng::SystemEventType::Suspend);
  double vx = lvl::levelModule(2)->vx;
  EXPECT_FALSE(eng::channelPlaying(3));
  EXPECT_FALSE(eng::channelPlaying(5));  // level 2 also stops its music
  double x = v()->carX();
  run(2000);
  EXPECT_DOUBLE_EQ(v()->carX(), x);
  systemEvent(eng::SystemEventType::Resume);
  EXPECT_DOUBLE_EQ(resumeAndReadVelocity().first, vx);
  EXPECT_FALSE(eng::channelPlaying(3));  // the engine loop stays silent
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
}

TEST_F(LevelTest, RetryBeforeGoCountsAndRemembersTheMeter) {
  enterLevel2();
  waitForGo();
  setMeterByHand(100);
  tapButton("retryButton");
  EXPECT_EQ(row2().totalRetry, 1);
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 2000));
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_2"; }, 3000));
  EXPECT_EQ(v()->meter, 100);
  EXPECT_EQ(v()->speedText->text(), "50");
  EXPECT_EQ(imagesShown("1sand.png"), 1);  // still never started
}

// A count far past the int range, left by a hand or another program, is
// moved on in 64 bits by a retry and written back: never cut to int or
// wrapped, and stopping at the top of the range.
TEST_F(LevelTest, RetryWritesHugeCountsBackWhole) {
  struct Case {
    Sql set;
    std::int64_t totalRetry, levelTimeAtLeast;  // after the retry
  };
  const Case cases[] = {
      {Sql("UPDATE levelInfo SET totalRetry = 2147483647, levelTime = 4294967296"), 2147483648, 4294967296},
      {Sql("UPDATE levelInfo SET totalRetry = 4294967296, levelTime = 0"), 4294967297, 0},
      {Sql("UPDATE levelInfo SET totalRetry = 9223372036854775807, levelTime = 9223372036854775807"), INT64_MAX,
       INT64_MAX},
      {Sql("UPDATE levelInfo SET totalRetry = 1e20, levelTime = 1e999"), INT64_MAX, INT64_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set.text());
    enterLevel2();
    Db db;
    ASSERT_TRUE(db.open("data.db"));
    Sql s = c.set;
    ASSERT_TRUE(db.exec(s << " WHERE levelNo = 2"));
    waitForGo();
    run(1500);
    tapButton("retryButton");
    const auto row = row2();
    EXPECT_EQ(row.totalRetry, c.totalRetry);
    EXPECT_GE(row.levelTime, c.levelTimeAtLeast);
  }
}

TEST_F(LevelTest, RetryAfterACountedSuccessDoesNotCountAgain) {
  enterLevel2();
  waitForGo();
  setMeterByHand(kWin3);
  go();
  ASSERT_TRUE(runToPoleTest());
  ASSERT_TRUE(v()->outcome.passed);
  run(2000);
  tapButton("retryButton");
  EXPECT_EQ(row2().totalRetry, 1);
  // The banner's tweens were cancelled: no complete sound, no panel.
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_2"; }, 3000));
  run(3000);
  EXPECT_EQ(count("sound levelcomplete.ogg"), 0);
  EXPECT_EQ(imagesShown("1sand.png"), 0);  // started once: gone for good
  EXPECT_EQ(v()->meter, kWin3);
}

TEST_F(LevelTest, RetryAfterAFailedRunCountsOnceAndNoPanelFollows) {
  enterLevel2();
  waitForGo();
  setMeterByHand(kInSand);
  go();
  ASSERT_TRUE(runToPoleTest());
  run(600);  // the failure banner is up
  tapButton("retryButton");
  EXPECT_EQ(row2().totalRetry, 1);
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_2"; }, 3000));
  run(3000);
  EXPECT_EQ(imagesShown("game_over_back.png"), 0);
}

TEST_F(LevelTest, RunEndsAgainstAnObstacle) {
  enterLevel2();
  waitForGo();
  // A wall on the road ahead of the car.
  auto wall = eng::newRect(v()->world.get(), 700, 150, 20, 80);
  eng::physics::addBody(wall, eng::BodyType::Static, {eng::BodyPart{}});
  setMeterByHand(kWin3);
  go();
  ASSERT_TRUE(runToPoleTest(30000));
  EXPECT_LT(v()->outcome.x, 700);
  EXPECT_FALSE(v()->outcome.passed);
}

// A car sent rolling back: the run ends (by moving forward again or by
// coming to rest) and the pole test follows.
TEST_F(LevelTest, RunEndsWhenTheCarRollsBackAndComesToRest) {
  enterLevel2();
  waitForGo();
  setMeterByHand(140);
  go();
  ASSERT_TRUE(v()->runFlag);
  eng::physics::bodyOf(v()->car.get())->setLinearVelocity(-100, 0);
  ASSERT_TRUE(runUntil([&] { return v()->wentBack; }, 1000));
  ASSERT_TRUE(runToPoleTest(30000));
  EXPECT_LT(v()->outcome.x, 150);
  EXPECT_FALSE(v()->outcome.passed);
}

TEST_F(LevelTest, SwipePanningSteps) {
  enterLevel2();
  waitForGo();
  const double W = 1920;
  struct Case {
    double from, drag, to;
  } cases[] = {
      {0, 29, 0},           {0, 30, -240},         {0, 150, -480},          {0, 300, -960},
      {-(W - 720), 30, -(W - 480)}, {-(W - 719), 30, -(W - 480)}, {-(W - 721), 30, -(W - 481)},
      {-(W - 961), 150, -(W - 481)}, {-(W - 959), 150, -(W - 480)}, {-200, -30, 0},
      {-600, -150, -120},   {-1000, -300, -40},    {-900, -300, 0},         {-1200, -300, -240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    SCOPED_TRACE(c.drag);
    v()->world->x = c.from;
    eng::TouchEvent e;
    e.phase = eng::Phase::Moved;
    e.xStart = 300;
    e.x = 300 - c.drag;
    v()->swipe(e);
    run(800);
    EXPECT_NEAR(v()->world->x, c.to, 1e-9);
  }
  // A real drag across the screen pans the world left.
  v()->world->x = 0;
  eng::injectTouch(eng::Phase::Began, 400, 150);
  frames(1);
  eng::injectTouch(eng::Phase::Moved, 200, 150);
  frames(1);
  eng::injectTouch(eng::Phase::Ended, 200, 150);
  run(1600);
  EXPECT_LE(v()->world->x, -480);
}

// Each level's file registers its sheet once; a second sheet for a number,
// or a number outside the game, is refused and the first one stays.
TEST(LevelSheet, RegistryKeepsOneSheetPerLevel) {
  EXPECT_FALSE(lvl::registerSheet(2, [] { return lvl::level7Sheet(); }));
  EXPECT_FALSE(lvl::registerSheet(0, lvl::level2Sheet));
  EXPECT_FALSE(lvl::registerSheet(51, lvl::level2Sheet));
  auto two = lvl::levelSheet(2);
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->number, 2);
  EXPECT_FALSE(lvl::levelSheet(51).has_value());
}

// A level with no sheet shows its "not built yet" screen, with a way back.
TEST_F(LevelTest, LevelWithoutSheetIsNotBuiltYet) {
  lvl::setSheetOverride(2, [] { return std::optional<lvl::Sheet>(); });
  openLevel(2);
  lvl::setSheetOverride(2, nullptr);
  EXPECT_EQ(lvl::currentVisit(), nullptr);
  bool shown = false;
  testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
    if (o->kind() == eng::Kind::Text && static_cast<eng::Text*>(o)->text() == "Level 2 is not built yet") shown = true;
  });
  EXPECT_TRUE(shown);
}

TEST(LevelSheet, BadSheetsNameTheLevel) {
  lvl::registerCatalogue();
  auto base = [] {
    lvl::Sheet s;
    s.number = 7;
    s.floor = {{0, 2000}};
    s.poles = {1000, 1200, 210};
    return s;
  };
  struct Case {
    std::function<void(lvl::Sheet&)> change;
    std::string message;
  } cases[] = {
      {[](lvl::Sheet& s) { s.items = {lvl::ItemUse::of("sand_pach", {{"x", 1}})}; },
       "level 7: unknown catalogue item 'sand_pach'"},
      {[](lvl::Sheet& s) { s.items = {lvl::ItemUse::of("sand_patch")}; },
       "level 7: catalogue item 'sand_patch': parameter 'x' missing"},
      {[](lvl::Sheet& s) { s.items = {lvl::ItemUse::of("sand_patch", {{"x", "far"}})}; },
       "level 7: catalogue item 'sand_patch': parameter 'x' is not a number"},
      {[](lvl::Sheet& s) { s.items = {lvl::ItemUse::of("sand_patch", {{"x", 4}, {"wide", 2}})}; },
       "level 7: catalogue item 'sand_patch': unknown parameter 'wide'"},
      {[](lvl::Sheet& s) { s.items = {lvl::ItemUse::of("sand_patch", {{"x", 4}, {"h", 0}})}; },
       "level 7: catalogue item 'sand_patch': parameter 'h'"},
      {[](lvl::Sheet& s) { s.worldWidth = 2000; }, "level 7: world width 2000"},
      {[](lvl::Sheet& s) { s.poles = {1200, 1000, 210}; }, "level 7: the left pole"},
      {[](lvl::Sheet& s) { s.number = 51; }, "level 51: level number outside 1 to 50"},
  };
  for (const auto& c : cases) {
    lvl::Sheet s = base();
    c.change(s);
    try {
      lvl::checkSheet(s);
      lvl::makeItems(s);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const lvl::SheetError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  lvl::Sheet ok = base();
  ok.items = {lvl::ItemUse::of("sand_patch", {{"x", 400}})};
  EXPECT_NO_THROW({
    lvl::checkSheet(ok);
    EXPECT_EQ(lvl::makeItems(ok).size(), 1u);
  });
}

TEST_F(LevelTest, ABadSheetLeavesTheLevelSelectionUsable) {
  lvl::setSheetOverride(2, [] {
    auto s = lvl::level2Sheet();
    s.items.push_back(lvl::ItemUse::of("quicksand", {{"x", 900}}));
    return std::optional<lvl::Sheet>(s);
  });
  enterLevelSelectionAndTap2();
  lvl::setSheetOverride(2, nullptr);
  EXPECT_EQ(lvl::currentVisit(), nullptr);
  EXPECT_EQ(imagesShown("1sand.png"), 0);
  tapButton("menuButton");
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
  // The level selection still leads into a level.
  run(400);
  double x = 0, y = 0;
  levelselect::buttonCentre(2, x, y);
  tap(x, y);
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_2"; }, 3000));
  EXPECT_NE(lvl::currentVisit(), nullptr);
}

// The real binary, driven by a headless script as a player: menu, level
// selection, level 2, the slider, Go, the run and the complete panel.
TEST_F(LevelTest, ScriptPlaysLevel2ToTheCompletePanel) {
  putDoc("level.txt", "[{\"level\":1},{\"level\":0},{\"level\":0}]");
  double lx = 0, ly = 0;
  levelselect::buttonCentre(2, lx, ly);
  auto script = dataDir / "play.txt";
  testsupport::writeFile(script, "wait 700\ntap 240 140\nwait 1500\ntap " + std::to_string(lx) + " " +
                                     std::to_string(ly) +
                                     "\nwait 3200\ndown 55 110\nmove 55 130\nmove 55 134.05\nup 55 134.05\n"
                                     "wait 100\ntap 450 284\nwait 16000\ntree " +
                                     (dataDir / "tree.json").string() + "\nquit\n");
  auto r = testsupport::runBinary({"--headless", "--data-dir", dataDir.string(), "--script", script.string()},
                                  dataDir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(docJson("level.txt")[0]["level"], 2);
  EXPECT_EQ(docJson("game-data.txt")["playlevelStar"], 3);
  EXPECT_NE(docText("tree.json").find("levelCompletePanel"), std::string::npos);
}

TEST_F(LevelTest, ProbeIsDeterministic) {
  auto first = testsupport::runBinary({"--headless", "--probe", "2", std::to_string(kWin3)}, dataDir);
  auto second = testsupport::runBinary({"--headless", "--probe", "2", std::to_string(kWin3)}, dataDir);
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("level 2 meter 94: pass"), std::string::npos) << first.out;
  EXPECT_EQ(first.out, second.out);
  auto lose = testsupport::runBinary({"--headless", "--probe", "2", std::to_string(kFallOff)}, dataDir);
  EXPECT_EQ(lose.status, 1);
  auto bad = testsupport::runBinary({"--headless", "--probe", "2", "151"}, dataDir);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("meter value 151 is not 0 to 150"), std::string::npos) << bad.out;
}

}  // namespace
