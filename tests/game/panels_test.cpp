// The level's panels: pause with the suspend step, level complete with the
// rate-us prompt, level failed and the skip.
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "level_services_support.h"

// Builds panels from a context with a settable clock, puts them on the stage and works their
// buttons the way a player would. Each lookup by id goes through the panel last passed to show(),
// so buttons of the same id in the menu beneath are not hit. Expected level times come from
// placing the start, and the paused seconds, relative to now. Timed effects are then checked by
// running the engine for a stated number of milliseconds between two expectations.
class PanelTest : public LevelServicesTest {
 protected:
  std::int64_t now = 100000;
  // Elapsed time is set up by moving the start back, not by moving the clock. With now at 100000,
  // context(now - 40, 12) means a level begun 40 seconds ago of which 12 were spent paused.
  anim::PanelContext context(std::int64_t start, std::optional<std::int64_t> paused = std::nullopt) {
    anim::PanelContext c;
    c.startSeconds = start;
    c.pausedSeconds = paused;
    // The clock captures the fixture and reads now at each call, so a context must not be used
    // after its test has ended.
    c.clock = [this] { return now; };
    return c;
  }
  // While this is null, panelButton searches the whole stage instead.
  eng::GroupPtr shown;  // the panel under test
  // A visible button of the panel under test (the menu beneath has switches too).
  eng::Button* panelButton(const std::string& id) {
    eng::Button* found = nullptr;
    testsupport::forEachObject(shown ? shown.get() : &eng::stage(), [&](eng::DisplayObject* o) {
      // Hidden buttons are passed over, so visible() is false both for a button that is missing
      // and for one that is there but not shown. If several match, the last one visited wins.
      if (o->buttonId == id && o->effectivelyVisible()) found = dynamic_cast<eng::Button*>(o);
    });
    return found;
  }
  bool visible(const std::string& id) { return panelButton(id) != nullptr; }
  void show(const eng::GroupPtr& panel, double y) {
    shown = panel;
    showPanel(panel, y);
  }
  void tapPanel(const std::string& id) { tapObject(panelButton(id)); }
  // A second release of the same button, as a player's second tap would give.
  void releaseAgain(eng::Button* b) {
    // A failed assertion here leaves just this helper; the calling test runs on.
    ASSERT_NE(b, nullptr);
    eng::ButtonEvent e;
    e.type = eng::ButtonEvent::Release;
    e.button = b;
    // The handler is called directly, not through a touch, so a second action can be stopped only
    // by the handler's own guard.
    if (b->onRelease) b->onRelease(e);
  }
};

// ---- pause panel ------------------------------------------------------------------------

TEST_F(PanelTest, PauseSwitchesAndTheirSavedValues) {
  runState().currLevel = 5;
  show(anim::pauseScreen(context(now)), anim::pausePanelY(5));
  EXPECT_TRUE(visible("musicButtonOn"));
  EXPECT_FALSE(visible("musicButton"));
  EXPECT_TRUE(visible("soundButtonOn"));

  // The steps depend on their order: each starts from the switches as the one before left them.
  // The pair (musicMute, soundMute) goes (1, 0), (1, 1), (2, 1), (2, 0). Music switched back on is
  // saved as 2, while sound goes back to 0.
  struct Step {
    const char* tapId;
    int musicMute, soundMute;  // in the run and in game-data.txt afterwards
    const char* visibleAfter;
  };
  const Step steps[] = {
      {"musicButtonOn", 1, 0, "musicButton"}, {"soundButtonOn", 1, 1, "soundButton"},
      {"musicButton", 2, 1, "musicButtonOn"},  // music comes back while sound is off
      {"soundButton", 2, 0, "soundButtonOn"},
  };
  for (const auto& s : steps) {
    // The sound checks below must see the trace of this tap alone; the buttonClick.ogg line left
    // by an earlier step would spoil the check for silence.
    eng::clearTrace();
    tapPanel(s.tapId);
    EXPECT_EQ(runState().musicMute, s.musicMute) << s.tapId;
    EXPECT_EQ(runState().soundMute, s.soundMute) << s.tapId;
    EXPECT_EQ(gameData().musicMute, s.musicMute) << s.tapId;
    EXPECT_EQ(gameData().soundMute, s.soundMute) << s.tapId;
    EXPECT_TRUE(visible(s.visibleAfter)) << s.tapId;
    EXPECT_FALSE(visible(s.tapId)) << s.tapId;
    if (std::string(s.tapId) == "musicButton") {
      EXPECT_EQ(eng::channelSound(5), "GamePlayBg.ogg");
    }
    if (std::string(s.tapId) == "musicButtonOn") {
      EXPECT_TRUE(traced("stop channel=5"));
    }
    if (std::string(s.tapId) == "soundButtonOn") {
      EXPECT_TRUE(traced("stop channel=2"));
      EXPECT_TRUE(traced("stop channel=3"));
      EXPECT_TRUE(traced("sound buttonClick.ogg"));  // the click of switching off is heard
    }
    if (std::string(s.tapId) == "soundButton") {
      EXPECT_FALSE(traced("sound buttonClick.ogg"));  // sound was off when it was pressed
    }
  }
}

TEST_F(PanelTest, PauseSwitchesWithoutGameDataChangeTheRunOnly) {
  runState().currLevel = 5;
  // With the file gone the taps must still work on the run's values, and must not create the file
  // anew.
  std::filesystem::remove(docPath("game-data.txt"));
  show(anim::pauseScreen(context(now)), anim::pausePanelY(5));
  tapPanel("musicButtonOn");
  tapPanel("soundButtonOn");
  EXPECT_EQ(runState().musicMute, 1);
  EXPECT_EQ(runState().soundMute, 1);
  EXPECT_FALSE(docExists("game-data.txt"));
}

TEST_F(PanelTest, PauseLevelSelectCountsPausedSecondsAndActsOnce) {
  runState().currLevel = 6;
  auto ctx = context(now - 40, 15);  // the pause panel counts the 15 paused seconds too
  show(anim::pauseScreen(ctx), 320);
  auto* quit = panelButton("quitButton");
  tapObject(quit);
  EXPECT_EQ(row(6).totalRetry, 1);
  // 100000 - 99960 = 40 with nothing taken off. The failed panel does subtract the paused seconds,
  // so the two must not be made to share one formula unawares.
  EXPECT_EQ(row(6).levelTime, 40);
  // The second release comes before the engine runs on to the scene change, while the button still
  // exists.
  releaseAgain(quit);
  EXPECT_EQ(row(6).totalRetry, 1);
  run(100);
  EXPECT_EQ(eng::currentScene(), "levelSelection");
}

TEST_F(PanelTest, PauseSkinLayout) {
  runState().currLevel = 4;
  show(anim::pauseScreen(context(now)), anim::pausePanelY(4));
  EXPECT_EQ(anim::pausePanelY(4), 300);
  EXPECT_EQ(imagesShown("pause_back_4.png"), 1);
  EXPECT_EQ(imagesShown("pause_text.png"), 1);
  EXPECT_EQ(imagesShown("music-on-4.png"), 1);
  // The skin's background replaces the common one; it is not laid over it.
  EXPECT_EQ(imagesShown("pause_back.png"), 0);
}

TEST_F(PanelTest, AppSuspendPausesEverything) {
  eng::physics::start();
  auto scene = eng::newGroup(&eng::stage());
  auto makeButton = [&](const char* id) {
    eng::ButtonSpec spec;
    spec.id = id;
    spec.defaultSrc = "pause.png";
    spec.defaultW = spec.defaultH = 20;
    return eng::newButton(scene.get(), spec);
  };
  anim::SuspendTargets t;
  t.go = makeButton("goButton");
  t.retry = makeButton("retryButton");
  t.pauseButton = makeButton("pauseButton");
  t.resumeButton = makeButton("resumeButton");
  // Starts hidden so that the check after the suspend proves it was brought up, as with the pause
  // panel below.
  t.resumeButton->isVisible = false;
  t.slider = eng::newRect(scene.get(), 0, 0, 10, 100);
  t.car = eng::newSprite(scene.get(), {"car-1.png", "car-2.png"}, 118, 56);
  t.car->play(1, 2);
  int frameCalls = 0, swipeRemoved = 0, panDone = 0, watcherCalls = 0;
  // This listener and the camera's raise the same counter, so either one surviving the suspend
  // shows up as a changed count.
  t.stopDetector = eng::addFrameListener([&] { ++frameCalls; });
  t.camera = eng::addFrameListener([&] { ++frameCalls; });
  t.standstill = eng::performWithDelay(100, [&] { ++watcherCalls; }, 0);
  t.removeSwipeListener = [&] { ++swipeRemoved; };
  auto world = eng::newGroup(scene.get());
  eng::TweenParams pan;
  // Shorter than the 2500 ms run after the suspend, so a pan that was merely left running would
  // have completed and raised panDone.
  pan.time = 2000;
  pan.x = -500;
  pan.onComplete = [&] { ++panDone; };
  t.introPan = eng::tweenTo(world, pan);
  t.pausePanel = anim::pauseScreen(context(now));
  t.pausePanel->isVisible = false;
  scene->insert(t.pausePanel);
  frames(2);

  // Taken after two live frames; from here on the count must stand still.
  int callsBefore = frameCalls;
  eng::TweenHandle slide;
  EXPECT_TRUE(anim::appSuspend(t, &slide));
  run(2500);
  EXPECT_TRUE(eng::physics::paused());
  EXPECT_FALSE(t.go->isActive);
  EXPECT_FALSE(t.retry->isActive);
  EXPECT_FALSE(t.pauseButton->isActive);
  EXPECT_FALSE(t.slider->isVisible);
  EXPECT_TRUE(t.resumeButton->isVisible);
  EXPECT_FALSE(t.car->playing());
  EXPECT_EQ(frameCalls, callsBefore);
  EXPECT_EQ(watcherCalls, 0);
  EXPECT_EQ(swipeRemoved, 1);
  EXPECT_EQ(panDone, 0);  // the pan's completion does not run
  EXPECT_TRUE(t.pausePanel->isVisible);
  EXPECT_DOUBLE_EQ(t.pausePanel->y, 300);
  EXPECT_TRUE(slide != nullptr);

  // Only the car is needed.
  anim::SuspendTargets carOnly;
  // All other targets stay unset, and the suspend must still return true.
  carOnly.car = t.car;
  EXPECT_TRUE(anim::appSuspend(carOnly));
}

// ---- level complete ---------------------------------------------------------------------

TEST_F(PanelTest, StarsComeOneByOneAndTheTipWithFewerThanThree) {
  struct Case {
    int stars;
    double tipAlpha;
  };
  // The stars are due at about 2000, 2800 and 3600 ms. The checks fall at 1950, 2030, 2830 and
  // 3630 ms, so one star gives 0, 1, 1, 1 and three give 0, 1, 2, 3. The last run of 1500 ms shows
  // that no further star follows and leaves the tip time to reach its alpha.
  for (const Case c : {Case{3, 0}, Case{1, 1}, Case{2, 1}}) {
    // Set before the panel is built, which takes its number of stars from the saved data.
    setGameData([&](anim::GameData& d) { d.playlevelStar = c.stars; });
    runState().currLevel = 7;
    auto panel = anim::levelCompleteScreen(context(now));
    show(panel, 320);
    auto lit = [&] { return countNamed("litStar", panel.get()); };
    run(1950);
    EXPECT_EQ(lit(), 0);
    run(80);
    EXPECT_EQ(lit(), 1);
    run(800);
    EXPECT_EQ(lit(), std::min(c.stars, 2));
    run(800);
    EXPECT_EQ(lit(), c.stars);
    run(1500);
    EXPECT_EQ(lit(), c.stars) << c.stars;
    EXPECT_DOUBLE_EQ(named("tip", panel.get())->alpha, c.tipAlpha) << c.stars;
    panel->removeSelf();
  }
}

TEST_F(PanelTest, CompleteButtonsArmAfter4500msAndActOnce) {
  runState().currLevel = 7;
  runState().HelpsPopup = 0;
  show(anim::levelCompleteScreen(context(now)), 320);
  // The tap at 4400 ms falls before the buttons are armed and must be lost, not kept for later.
  // The next taps come at 4700 ms.
  run(4400);
  tapButton("nextButton");
  run(100);
  EXPECT_EQ(eng::currentScene(), "menu");
  EXPECT_EQ(runState().currLevel, 7);
  run(200);
  eng::clearTrace();
  tapButton("nextButton");
  // Next has already acted, so these two taps must add no second scene change.
  tapButton("retryButton");
  tapButton("menuButton");
  EXPECT_EQ(runState().currLevel, 8);
  EXPECT_EQ(traceWith("scene ").size(), 1u);
  EXPECT_TRUE(traced("scene loadlevel"));
}

TEST_F(PanelTest, CompleteLayouts) {
  struct Case {
    int level, helps;
    const char* background;
    const char* onlyButtonImage;  // single-button layouts
  };
  const Case cases[] = {
      {50, 0, "gamecomplete.png", "menu-down.png"},
      {1, 1, "levelcomplete.png", "play_help.png"},
      {9, 0, "levelcomplete-4.png", nullptr},
      {10, 0, "levelcomplete.png", nullptr},
  };
  for (const auto& c : cases) {
    runState().currLevel = c.level;
    runState().HelpsPopup = c.helps;
    auto panel = anim::levelCompleteScreen(context(now));
    show(panel, anim::levelCompletePanelY(c.level));
    EXPECT_EQ(imagesShown(c.background), 1) << c.level;
    EXPECT_EQ(visible("retryButton"), c.onlyButtonImage == nullptr) << c.level;
    EXPECT_EQ(visible("nextButton"), c.onlyButtonImage == nullptr) << c.level;
    if (c.onlyButtonImage) {
      EXPECT_EQ(imagesShown(c.onlyButtonImage), 1) << c.level;
    }
    panel->removeSelf();
    // The prompt hangs on the stage and does not go with the panel. The loop runs over a copy
    // because removeSelf takes the child out of the stage's own list.
    for (auto& kid : std::vector<eng::ObjPtr>(eng::stage().children()))
      if (kid->name == "rateUs") kid->removeSelf();
  }
  EXPECT_EQ(anim::levelCompletePanelY(9), 300);
  EXPECT_EQ(anim::levelCompletePanelY(10), 320);
}

TEST_F(PanelTest, TutorialButtonClearsTheMarkAndOpensTheLevelSelection) {
  runState().currLevel = 1;
  runState().HelpsPopup = 1;
  show(anim::levelCompleteScreen(context(now)), 320);
  run(4600);
  tapButton("menuButton");
  EXPECT_EQ(runState().HelpsPopup, 0);
  run(100);
  EXPECT_EQ(eng::currentScene(), "levelSelection");
}

TEST_F(PanelTest, TipsTakeTurns) {
  runState().tipNo = 1;
  // Building a panel is enough to move the tip on, without showing it: tipNo goes 1, 2, 1 and ends
  // at 2 after three panels.
  for (const char* tip : {"tip01.png", "tip02.png", "tip01.png"}) {
    auto panel = anim::levelCompleteScreen(context(now));
    auto* img = dynamic_cast<eng::Image*>(findNamed("tip", panel.get()));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->file(), tip);
  }
  EXPECT_EQ(runState().tipNo, 2);
}

TEST(RateUsRule, PromptAndInterstitialByLevel) {
  struct Case {
    int level, rateUsFlag;
    bool prompt, interstitial;
  };
  // No row has both. Level 14 changes from the prompt to the interstitial once rated, but the flag
  // alone does not bring the ad: level 9 with the flag set gets neither.
  const Case cases[] = {
      {14, 0, true, false}, {14, 1, false, true}, {4, 0, true, false},  {49, 0, true, false},
      {50, 0, false, true}, {2, 0, false, true},  {3, 0, false, false}, {9, 1, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(anim::rateUsDue(c.level, c.rateUsFlag), c.prompt) << c.level << " " << c.rateUsFlag;
    EXPECT_EQ(anim::interstitialDue(c.level, c.rateUsFlag), c.interstitial) << c.level << " " << c.rateUsFlag;
  }
}

TEST_F(PanelTest, RateUsPromptAndInterstitialOnTheStage) {
  // With an ad ready to show, its absence from the first trace can only come from the prompt
  // taking its place.
  eng::ads::setTestLoaded(true);
  runState().currLevel = 14;
  eng::clearTrace();
  show(anim::levelCompleteScreen(context(now)), 320);
  run(400);
  EXPECT_EQ(named("rateUs"), nullptr);
  run(200);
  ASSERT_NE(named("rateUs"), nullptr);
  EXPECT_FALSE(traced("ad show interstitial"));

  tapButton("YesButton");
  EXPECT_EQ(named("rateUs"), nullptr);
  EXPECT_EQ(gameData().rateUsFlag, 1);
  EXPECT_TRUE(traced("rate "));

  // Rated: the next panel of level 14 shows the loaded interstitial instead.
  eng::clearTrace();
  show(anim::levelCompleteScreen(context(now)), 320);
  run(700);
  EXPECT_EQ(named("rateUs"), nullptr);
  EXPECT_TRUE(traced("ad show interstitial"));
}

TEST_F(PanelTest, RateUsNoOnlyClosesThePrompt) {
  anim::rateUs();
  tapButton("NoButton");
  EXPECT_EQ(named("rateUs"), nullptr);
  // The flag stays 0, so rateUsDue can still ask for the prompt at a later level.
  EXPECT_EQ(gameData().rateUsFlag, 0);
}

TEST_F(PanelTest, NewBestBadgeOnceAfterABeatenBest) {
  runState().currLevel = 7;
  anim::setNewBestMark(1);
  auto panel = anim::levelCompleteScreen(context(now));
  show(panel, 320);
  // findNamed also finds hidden objects, while named gives null until the object can be seen.
  // Together they show that the badge is built with the panel and appears later.
  ASSERT_NE(findNamed("newBest", panel.get()), nullptr);
  auto* badge = named("newBest", panel.get());
  EXPECT_EQ(badge, nullptr);  // not yet visible
  run(1600);
  badge = named("newBest", panel.get());
  ASSERT_NE(badge, nullptr);
  run(600);
  EXPECT_DOUBLE_EQ(badge->xScale, 1);
  // Showing the badge uses up the mark, so the next panel is built without one.
  EXPECT_EQ(anim::newBestMark(), 0);
  panel->removeSelf();

  auto next = anim::levelCompleteScreen(context(now));
  EXPECT_EQ(countNamed("newBest", next.get()), 0);
}

// ---- level failed and skip --------------------------------------------------------------

class FailedTest : public PanelTest {
 protected:
  // The base set-up runs first and the values here go on top of it. Level 5 with progress 4 is a
  // level not yet passed, so Skip has a use and Next is not offered.
  void SetUp() override {
    PanelTest::SetUp();
    runState().currLevel = 5;
    setProgress(4);
    setGameData([](anim::GameData& d) { d.skipCount = 2; });
  }
  eng::DisplayObject* skip() { return named("skip"); }
};

TEST_F(FailedTest, SkipPassesTheLevelOnce) {
  auto ctx = context(now - 30, 5);
  show(anim::levelFailed(ctx, 0), 300);
  auto skipGroup = anim::displaySkipButton(ctx);
  // Placed with showPanel and not show, so that shown stays the failed panel and the visible()
  // checks below still look there.
  showPanel(skipGroup, 300);
  EXPECT_TRUE(visible("menuButton"));
  EXPECT_FALSE(visible("nextButton"));
  auto* count = dynamic_cast<eng::Text*>(named("skipCount", skipGroup.get()));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "2");

  tapObject(skip());
  auto alert = eng::openAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->title, "Level Skip");
  EXPECT_EQ(alert->message, "Are You Sure You Want To Skip Level?");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Yes", "No!"}));
  // Answers count from 1 in the order of the buttons: 1 is Yes, 2 is No!. The alert closes with
  // the first answer, so a second one is refused.
  ASSERT_TRUE(eng::answerAlert(1));
  EXPECT_FALSE(eng::answerAlert(1));

  EXPECT_EQ(gameData().skipCount, 1);
  EXPECT_EQ(progress(), 5);
  auto r = row(5);
  EXPECT_EQ(r.levelSkip, 1);
  EXPECT_EQ(r.totalRetry, 1);
  // 30 seconds since the start less 5 paused. A skip also counts as an attempt, hence the
  // totalRetry of 1.
  EXPECT_EQ(r.levelTime, 25);
  EXPECT_EQ(runState().currLevel, 6);

  // Nothing else of the panel acts afterwards.
  tapObject(skip());
  EXPECT_FALSE(eng::alertOpen());
  tapButton("retryButton");
  EXPECT_EQ(row(5).totalRetry, 1);
  run(100);
  EXPECT_EQ(eng::currentScene(), "loadlevel");
}

TEST_F(FailedTest, SkipNeverLowersProgress) {
  // Progress is already past level 5. The skip is still recorded in the level's row, but progress
  // must not drop from 10 to 5.
  setProgress(10);
  show(anim::displaySkipButton(context(now)), 300);
  tapObject(skip());
  ASSERT_TRUE(eng::answerAlert(1));
  EXPECT_EQ(progress(), 10);
  EXPECT_EQ(row(5).levelSkip, 1);
}

TEST_F(FailedTest, NoClearsTheBlastAndChangesNothing) {
  eng::particles::startAutoUpdate();
  eng::stage().insert(anim::CarBlast(600, 200, 1920));
  // Without live particles here, the check for none after the answer would prove nothing.
  ASSERT_GT(eng::particles::liveParticles(), 0);
  show(anim::displaySkipButton(context(now)), 300);
  tapObject(skip());
  ASSERT_TRUE(eng::answerAlert(2));
  EXPECT_EQ(eng::particles::liveParticles(), 0);
  EXPECT_EQ(eng::particles::particleType("Smoke"), nullptr);
  EXPECT_EQ(gameData().skipCount, 2);
  EXPECT_EQ(progress(), 4);
  EXPECT_EQ(row(5).totalRetry, 0);
  // The guard against acting twice must close on Yes alone; after No the button has to work again.
  tapObject(skip());
  EXPECT_TRUE(eng::alertOpen());  // asked for again
}

TEST_F(FailedTest, NoSkipWithoutSkipsOrAtTheLastLevel) {
  setGameData([](anim::GameData& d) { d.skipCount = 0; });
  // Where no skip is offered the result is an empty group, not null, so callers can insert it
  // without a check.
  EXPECT_EQ(anim::displaySkipButton(context(now))->numChildren(), 0);
  // Skips are in stock again, which leaves the last level as the one reason for the empty group.
  setGameData([](anim::GameData& d) { d.skipCount = 3; });
  runState().currLevel = 50;
  EXPECT_EQ(anim::displaySkipButton(context(now))->numChildren(), 0);
  show(anim::levelFailed(context(now), 1), 300);
  EXPECT_FALSE(visible("nextButton"));
  EXPECT_TRUE(visible("retryButton"));
}

TEST_F(FailedTest, FailedButtonsCountTheAttemptOnce) {
  struct Case {
    const char* id;
    int levelAfter;
    const char* scene;
  };
  const Case cases[] = {{"menuButton", 3, "levelSelection"}, {"retryButton", 3, "loadlevel"},
                        {"nextButton", 4, "loadlevel"}};
  for (const auto& c : cases) {
    // The case before has left for another scene. Starting from this one makes the scene check
    // below prove a fresh change.
    eng::gotoScene("levelcomplete");
    frames(2);
    runState().currLevel = 3;  // passed before: Next is offered
    runState().HelpsPopup = 1;
    // All cases use the same row, so it is cleared for each; otherwise the second case would find
    // a totalRetry of 2.
    sql("UPDATE levelInfo SET totalRetry = 0, levelTime = 0 WHERE levelNo = 3");
    auto panel = anim::levelFailed(context(now - 40, 12), 1);
    show(panel, 300);
    auto* b = panelButton(c.id);
    tapObject(b);
    releaseAgain(b);
    EXPECT_EQ(row(3).totalRetry, 1) << c.id;
    // 40 seconds since the start less 12 paused, counted once in spite of the second release.
    EXPECT_EQ(row(3).levelTime, 28) << c.id;
    EXPECT_EQ(runState().currLevel, c.levelAfter) << c.id;
    EXPECT_EQ(runState().HelpsPopup, 0) << c.id;
    // Failing a level passed before leaves progress alone, and so does going on to level 4 with
    // Next.
    EXPECT_EQ(progress(), 4) << c.id;
    run(100);
    EXPECT_EQ(eng::currentScene(), c.scene) << c.id;
    panel->removeSelf();
  }
}

TEST_F(FailedTest, FailedButtonsWaitForTheFbFlag) {
  runState().fbFlag = 0;
  show(anim::levelFailed(context(now), 0), 300);
  tapButton("menuButton");
  // While fbFlag is 0 the tap is ignored, so no attempt is counted.
  EXPECT_EQ(row(5).totalRetry, 0);
  EXPECT_TRUE(anim::levelFailed1()->numChildren() == 0);
}
