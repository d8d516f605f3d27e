// Level 1 and the tutorial run played as a player would: the menu's Help into
// the tutorial, the pictures tapped in turn, the speed window of picture 5,
// Go, the run, picture 7 and the complete panel's tutorial layout; level 1's
// close-skip button and its failure flow; the window's values in our physics.
#include <cmath>
#include <iostream>

#include "engine/physics.h"
#include "level/level_module.h"
#include "level/probe.h"
#include "level/visit.h"
#include "levels/sheets.h"
#include "shell/level_selection.h"
#include "support/game_fixture.h"

namespace {

class TutorialTest : public GameTest {
 protected:
  lvl::Visit* v() { return lvl::currentVisit(); }

  bool reach(const std::string& scene) {
    return runUntil([&] { return eng::currentScene() == scene; }, 5000);
  }
  void putProgress(int level) {
    putDoc("level.txt", "[{\"level\":" + std::to_string(level) + "},{\"level\":0},{\"level\":0}]");
  }
  void enterHelp() {
    startToMenu();
    tapButton("helpButton");
    ASSERT_TRUE(reach("help"));
    ASSERT_NE(v(), nullptr);
  }
  void toLevelSelection() {
    tapButton("playButton");
    ASSERT_TRUE(reach("levelSelection"));
    run(400);
  }
  void tapLevel(int level) {
    double x = 0, y = 0;
    levelselect::buttonCentre(level, x, y);
    tap(x, y);
  }
  void enterLevel1() {
    startToMenu();
    toLevelSelection();
    tapLevel(1);
    ASSERT_TRUE(reach("level_1"));
    ASSERT_NE(v(), nullptr);
  }
  // Taps pictures 1 to 4, each once the pan before it has ended.
  void tapToPicture5() {
    tap(240, 160);  // picture 1: pan to the poles
    run(1600);
    tap(240, 160);  // picture 2: pan back to the car
    run(1600);
    tap(240, 160);  // picture 3: the demo arrow starts
    tap(240, 160);  // picture 4: the real meter
    ASSERT_EQ(imagesShown("5th_1.png"), 1);
  }
  // Drags the meter's thumb from its centre to the screen y and lets go (a
  // drag, so no tap reaches the picture below).
  void dragSliderTo(double y) {
    eng::injectTouch(eng::Phase::Began, 55, 110);
    frames(1);
    eng::injectTouch(eng::Phase::Moved, 55, (110 + y) / 2);
    frames(1);
    eng::injectTouch(eng::Phase::Moved, 55, y);
    frames(1);
    eng::injectTouch(eng::Phase::Ended, 55, y);
    frames(1);
  }
  void dragMeterTo(int m) { dragSliderTo(17.5 + (m + 0.5) * 185.0 / 150.0); }
  void tapPicture5() { tap(330, 200); }  // away from every control
  bool onPicture5() { return imagesShown("5th_1.png") == 1; }
  // Sets the meter inside the window, taps picture 5 and presses Go.
  void setSpeedAndGo(int m) {
    dragMeterTo(m);
    ASSERT_EQ(v()->meter, m);
    tapPicture5();
    ASSERT_FALSE(onPicture5());
    tapButton("startButton");
    ASSERT_TRUE(v()->runFlag);
  }
  bool runToPoleTest() {
    return runUntil([&] { return v() && v()->outcome.tested; });
  }
  eng::DisplayObject* named(const std::string& name) {
    eng::DisplayObject* found = nullptr;
    testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
      if (o->name == name && !o->removed()) found = o;
    });
    return found;
  }
  bool closeSkipShown() {
    auto* o = named("closeSkip");
    return o && o->effectivelyVisible();
  }
  void tapCloseSkip() {
    auto* o = named("closeSkip");
    ASSERT_NE(o, nullptr);
    tap(o->x, o->y);
  }
  anim::LevelInfoRow row(int level) {
    auto rows = dbRows();
    return static_cast<int>(rows.size()) >= level ? rows[level - 1] : anim::LevelInfoRow{};
  }
  int count(const std::string& text) { return static_cast<int>(traceWith(text).size()); }
};

TEST_F(TutorialTest, HelpFromTheMenuPassesLevel1AndUnlocksLevel2) {
  enterHelp();
  auto& rs = runState();
  EXPECT_EQ(rs.HelpsPopup, 1);
  EXPECT_EQ(rs.currLevel, 1);
  EXPECT_EQ(v()->levelText->text(), "Tutorials");
  // Set-up: picture 1 over everything, Go and pause shown but dead, the
  // slider hidden, the speed text "30"; a fresh game has no close-skip.
  EXPECT_EQ(imagesShown("1st_1.png"), 1);
  EXPECT_FALSE(closeSkipShown());
  EXPECT_EQ(v()->speedText->text(), "30");
  EXPECT_TRUE(v()->goButton->effectivelyVisible());
  EXPECT_FALSE(v()->goButton->isActive);
  EXPECT_TRUE(v()->pauseButton->effectivelyVisible());
  EXPECT_FALSE(v()->pauseButton->isActive);
  EXPECT_FALSE(v()->retryButton->isActive);
  EXPECT_FALSE(v()->slider->isVisible);
  EXPECT_EQ(v()->meter, 150);

  // Picture 1: the camera pans so that the left pole stands at screen x 120.
  tap(240, 160);
  EXPECT_EQ(imagesShown("1st_1.png"), 0);
  run(1600);
  EXPECT_DOUBLE_EQ(v()->world->x, -(1090.0 - 120));
  EXPECT_EQ(imagesShown("2nd_1.png"), 1);
  EXPECT_EQ(count("sound carstart.ogg"), 0);

  // Picture 2: back to the car with picture 3.
  tap(240, 160);
  run(1600);
  EXPECT_DOUBLE_EQ(v()->world->x, 0);
  EXPECT_EQ(imagesShown("3rd_1.png"), 1);
  // The opening wait has started the idle engine (about 2.5 s after set-up).
  EXPECT_EQ(eng::channelSound(2), "carafterstart.ogg");
  EXPECT_EQ(count("sound carstart.ogg"), 1);

  // Picture 3: the demo arrow climbs from y 210 and counts the speed (its
  // first step comes in the frame of the tap).
  tap(240, 160);
  auto* arrow = named("demoArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->effectivelyVisible());
  EXPECT_DOUBLE_EQ(arrow->y, 205);
  EXPECT_EQ(v()->speedText->text(), "5");
  frames(38);  // at the top: the text held 150 from y 60 on
  EXPECT_DOUBLE_EQ(arrow->y, 15);
  EXPECT_EQ(v()->speedText->text(), "150");
  frames(39);  // a cycle is 78 frames
  EXPECT_DOUBLE_EQ(arrow->y, 210);
  EXPECT_EQ(v()->speedText->text(), "0");

  // Picture 4: the real meter at speed 0, the demo arrow gone.
  tap(240, 160);
  EXPECT_TRUE(onPicture5());
  EXPECT_EQ(imagesShown("tap-to-continue.png"), 1);
  EXPECT_EQ(imagesShown("5th-wire-frame-arrow.png"), 1);
  EXPECT_FALSE(arrow->effectivelyVisible());
  EXPECT_TRUE(v()->slider->isVisible);
  EXPECT_EQ(v()->speedText->text(), "0");
  EXPECT_TRUE(v()->upButton->isActive);
  EXPECT_FALSE(v()->goButton->isActive);

  // Outside the window picture 5 ignores taps.
  for (int m : {118, 128}) {
    dragMeterTo(m);
    ASSERT_EQ(v()->meter, m);
    tapPicture5();
    EXPECT_TRUE(onPicture5()) << m;
  }
  // Inside, then a press of down: no tap until a release lands inside.
  dragMeterTo(126);
  const double dx = v()->downButton->x, dy = v()->downButton->y;
  eng::injectTouch(eng::Phase::Began, dx, dy);  // down held
  frames(1);
  eng::injectTouch(eng::Phase::Began, 330, 200, 1);  // another finger taps picture 5
  frames(1);
  eng::injectTouch(eng::Phase::Ended, 330, 200, 1);
  frames(1);
  EXPECT_TRUE(onPicture5());
  eng::injectTouch(eng::Phase::Ended, dx, dy);  // down released: 127, inside
  frames(1);
  EXPECT_EQ(v()->meter, 127);
  EXPECT_EQ(count("sound SliderClick.ogg"), 4);  // three slider releases, one down
  // The release's own tap went on to picture 5, which now takes it.
  EXPECT_FALSE(onPicture5());
  EXPECT_EQ(imagesShown("tap-to-continue.png"), 0);
  EXPECT_EQ(imagesShown("6th_1.png"), 1);
  EXPECT_TRUE(arrow->effectivelyVisible());
  EXPECT_DOUBLE_EQ(arrow->y, 171);
  EXPECT_FALSE(v()->slider->isVisible);
  EXPECT_FALSE(v()->downButton->isActive);
  EXPECT_TRUE(v()->goButton->isActive);

  // Picture 6 takes no tap; Go starts the run.
  tap(330, 150);
  EXPECT_EQ(imagesShown("6th_1.png"), 1);
  tapButton("startButton");
  EXPECT_TRUE(v()->runFlag);
  EXPECT_EQ(imagesShown("6th_1.png"), 0);
  EXPECT_FALSE(arrow->effectivelyVisible());
  EXPECT_EQ(row(1).levelPlay, 1);

  // Suspend and resume do not pause the tutorial.
  systemEvent(eng::SystemEventType::Suspend);
  systemEvent(eng::SystemEventType::Resume);
  EXPECT_FALSE(eng::physics::paused());
  EXPECT_TRUE(v()->runFlag);

  ASSERT_TRUE(runToPoleTest());
  ASSERT_TRUE(v()->outcome.passed) << v()->outcome.x;
  EXPECT_EQ(docJson("level.txt")[0]["level"], 1);  // level 2 unlocked
  EXPECT_EQ(row(1).totalRetry, 1);
  EXPECT_GT(row(1).levelScore, 0);

  // The banner fades out; picture 7 comes beside the car, the badge hidden.
  run(3400);
  EXPECT_EQ(imagesShown("7th_1.png"), 0);
  run(200);
  EXPECT_EQ(imagesShown("7th_1.png"), 1);
  EXPECT_EQ(count("sound levelcomplete.ogg"), 1);
  EXPECT_DOUBLE_EQ(v()->banner->alpha, 0);
  auto* badge = named("retryBonus");  // the first counted attempt: 10000
  ASSERT_NE(badge, nullptr);
  EXPECT_DOUBLE_EQ(badge->alpha, 0);
  auto* seven = named("tutorial:7th_1.png");
  ASSERT_NE(seven, nullptr);
  EXPECT_DOUBLE_EQ(seven->x, v()->outcome.x - 22);
  run(3000);
  EXPECT_FALSE(v()->outcome.panelShown);  // nothing but picture 7 leads on

  eng::Bounds b = seven->stageBounds();
  tap((b.xMin + b.xMax) / 2, 160);
  EXPECT_EQ(imagesShown("7th_1.png"), 0);
  EXPECT_TRUE(v()->outcome.panelShown);
  EXPECT_EQ(v()->scoreText->text(), "Score : " + std::to_string(row(1).levelScore));
  run(4600);
  // The tutorial layout: one button, to the level selection.
  EXPECT_EQ(imagesShown("play_help.png"), 1);
  EXPECT_FALSE(button("nextButton"));
  tapButton("menuButton");
  ASSERT_TRUE(reach("levelSelection"));
  EXPECT_EQ(rs.HelpsPopup, 0);
  run(400);
  EXPECT_EQ(imagesShown("lock.png"), 48);  // level 2 is unlocked

  // Level 1 from the level selection: a new visit at step 1, with the
  // close-skip button now that level 1 is passed.
  tapLevel(1);
  ASSERT_TRUE(reach("level_1"));
  EXPECT_EQ(v()->levelText->text(), "Level: 1");
  EXPECT_EQ(imagesShown("1st_1.png"), 1);
  EXPECT_EQ(v()->speedText->text(), "30");
  EXPECT_EQ(v()->meter, 150);
  ASSERT_TRUE(closeSkipShown());
  tap(240, 160);  // it acts in any step
  tapCloseSkip();
  EXPECT_EQ(rs.currLevel, 2);
  EXPECT_EQ(row(1).totalRetry, 2);
  EXPECT_EQ(eng::channelSound(5), "");
  EXPECT_TRUE(reach("loadlevel"));
  EXPECT_TRUE(reach("level_2"));
}

// The window's edges and the run each accepted value gives in the tutorial.
TEST_F(TutorialTest, PictureFiveTakesItsTapOnlyInsideTheWindow) {
  for (int m : {118, 119, 127, 128}) {
    SCOPED_TRACE(m);
    enterHelp();
    tapToPicture5();
    dragMeterTo(m);
    ASSERT_EQ(v()->meter, m);
    tapPicture5();
    bool inside = m >= 119 && m <= 127;
    EXPECT_EQ(!onPicture5(), inside);
    if (inside) {
      tapButton("startButton");
      ASSERT_TRUE(runToPoleTest());
      EXPECT_TRUE(v()->outcome.passed) << "stopped at x " << v()->outcome.x;
    }
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
}

TEST_F(TutorialTest, HelpCloseSkipLeadsToTheMenu) {
  putProgress(1);
  enterHelp();
  tap(240, 160);  // in any step
  ASSERT_TRUE(closeSkipShown());
  tapCloseSkip();
  EXPECT_EQ(runState().HelpsPopup, 0);
  EXPECT_EQ(row(1).totalRetry, 1);
  EXPECT_TRUE(reach("loadmenu"));
  EXPECT_TRUE(reach("menu"));
}

// The meter can only be set inside the window, so a failing run is forced by
// setting the meter behind the player's back (full speed: off the road).
TEST_F(TutorialTest, FailedRunNeverOffersNextAndOffersTheSkipOnAFreshGame) {
  for (bool passedBefore : {false, true}) {
    SCOPED_TRACE(passedBefore);
    if (passedBefore) putProgress(1);
    enterLevel1();
    EXPECT_EQ(closeSkipShown(), passedBefore);
    tapToPicture5();
    dragMeterTo(120);
    tapPicture5();
    v()->setMeter(0);
    tapButton("startButton");
    EXPECT_EQ(closeSkipShown(), passedBefore);  // until the run ends
    ASSERT_TRUE(runToPoleTest());
    EXPECT_FALSE(v()->outcome.passed);
    EXPECT_FALSE(closeSkipShown());
    run(2200);
    ASSERT_TRUE(v()->outcome.panelShown);
    EXPECT_FALSE(button("nextButton"));
    EXPECT_EQ(imagesShown("skip.png"), passedBefore ? 0 : 1);
    if (!passedBefore) {
      auto* count = named("skipCount");
      ASSERT_NE(count, nullptr);
      EXPECT_EQ(static_cast<eng::Text*>(count)->text(), "1");
      tapButton("retryButton");  // the skip
      ASSERT_TRUE(eng::alertOpen());
      eng::answerAlert(1);  // Yes
      EXPECT_TRUE(reach("level_2"));
      EXPECT_EQ(docJson("level.txt")[0]["level"], 1);
      EXPECT_EQ(row(1).levelSkip, 1);
      EXPECT_EQ(row(1).totalRetry, 1);
    }
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
}

// Every meter value the window accepts stops the car between the poles.
// Level 1's sheet without the overlay is the same road, car and poles; the
// probe plays it as it plays any level.
TEST(TutorialWindow, ProbeStopsEveryWindowValueBetweenThePoles) {
  lvl::setSheetOverride(1, [] {
    auto s = lvl::level1Sheet();
    s.items.clear();
    return std::optional<lvl::Sheet>(s);
  });
  for (int m = 119; m <= 127; ++m) {
    auto r = lvl::probeLevel(1, {m});
    std::cout << lvl::describe(1, {m}, r) << "\n";
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.passed) << "meter " << m << " stops the car at x " << r.x;
  }
  lvl::setSheetOverride(1, nullptr);
}

// The probe plays level 1's tutorial pictures as a player does; a value
// outside the fifth picture's window is refused at once, saying why.
TEST(TutorialWindow, ProbePlaysTheTutorialPictures) {
  auto r = lvl::probeLevel(1, {123});
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.ended);
  auto bad = lvl::probeLevel(1, {100});
  EXPECT_FALSE(bad.ended);
  EXPECT_NE(bad.error.find("level 1 is the tutorial"), std::string::npos) << bad.error;
  EXPECT_NE(bad.error.find("119 to 127"), std::string::npos) << bad.error;
}

}  // namespace
