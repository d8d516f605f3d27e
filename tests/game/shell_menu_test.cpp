// The menu's controls, the system events, the Back key and the loading scenes.
#include "services/anim.h"
#include "services/themes.h"
#include "support/game_fixture.h"

using nlohmann::json;

namespace {
// Finds hidden objects too, and gives null when the name is not on the stage. If several objects
// share the name, the last one visited wins. The tests use the result unchecked, so they ask for
// names the menu is sure to have.
eng::DisplayObject* byName(const std::string& name) {
  eng::DisplayObject* found = nullptr;
  testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
    if (o->name == name) found = o;
  });
  return found;
}
}  // namespace

TEST_F(GameTest, MusicSwitchStopsAndStartsTheMusicAndIsSaved) {
  startToMenu();
  // Drops what the start itself traced, so the lists below hold just what the tap caused.
  eng::clearTrace();
  tapButton("musicButtonOn");
  auto stops = traceWith("stop channel=");
  // The exact list also shows that channel 4 is left alone when the music goes off.
  EXPECT_EQ(stops, (std::vector<std::string>{"stop channel=1", "stop channel=2", "stop channel=3",
                                             "stop channel=5"}));
  EXPECT_FALSE(traced("buttonClick.ogg"));  // the music switch has no click
  EXPECT_EQ(runState().musicMute, 1);
  EXPECT_EQ(docJson("game-data.txt")["musicMute"], 1);
  EXPECT_TRUE(byName("musicSwitchOff")->effectivelyVisible());
  EXPECT_FALSE(byName("musicSwitchOn")->effectivelyVisible());

  eng::clearTrace();
  EXPECT_EQ(button("musicButtonOn"), nullptr);
  // In the off state there is no button to find by name, so the tap goes to the middle of the off
  // picture's bounds.
  eng::Bounds b = byName("musicSwitchOff")->stageBounds();
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_TRUE(traced("sound background.ogg channel=1 loops=-1"));
  // The value goes from 0 on a fresh start to 1 when switched off and 2 when switched on again. It
  // does not return to 0, unlike soundMute in the next test, which goes 0, 1, 0.
  EXPECT_EQ(runState().musicMute, 2);  // switched on, not "never switched"
  EXPECT_EQ(docJson("game-data.txt")["musicMute"], 2);
  EXPECT_TRUE(eng::channelPlaying(1));
}

TEST_F(GameTest, SoundSwitchClicksOnlyWhenSwitchingOff) {
  startToMenu();
  eng::clearTrace();
  tapButton("soundButtonOn");
  // The click belongs to the press that turns the sound off, and is heard although the sound is
  // muted afterwards. Turning it back on stays silent.
  EXPECT_EQ(traceWith("sound buttonClick.ogg").size(), 1u);
  EXPECT_EQ(runState().soundMute, 1);
  EXPECT_EQ(docJson("game-data.txt")["soundMute"], 1);

  eng::clearTrace();
  eng::Bounds b = byName("soundSwitchOff")->stageBounds();
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_FALSE(traced("buttonClick.ogg"));
  EXPECT_EQ(runState().soundMute, 0);
  EXPECT_EQ(docJson("game-data.txt")["soundMute"], 0);
  EXPECT_NE(button("soundButtonOn"), nullptr);
}

TEST_F(GameTest, RateRequestSetsTheFlagThenOpensThePopupOnce) {
  startToMenu();
  eng::clearTrace();
  tapButton("rateusBtn");
  EXPECT_TRUE(traced("sound buttonClick.ogg"));
  EXPECT_FALSE(button("rateusBtn")->isActive);
  tapButton("rateusBtn");  // within 1500 ms: nothing
  EXPECT_EQ(traceWith("buttonClick").size(), 1u);
  // The music switched in the same visit keeps the flag.
  tapButton("musicButtonOn");
  run(200);  // the popup waits 300 ms after the release
  EXPECT_FALSE(traced("rate "));
  run(100);
  EXPECT_EQ(traceWith("rate ").size(), 1u);
  json d = docJson("game-data.txt");
  EXPECT_EQ(d["rateUsFlag"], 1);
  EXPECT_EQ(d["musicMute"], 1);
  // The waits add up to 200 + 100 + 1100 = 1400 ms, still short of 1500; the next 200 ms go past
  // it. The taps take a little time of their own, which is why the checks keep some distance from
  // the limit.
  run(1100);
  EXPECT_FALSE(button("rateusBtn")->isActive);  // inactive for 1500 ms
  run(200);
  EXPECT_TRUE(button("rateusBtn")->isActive);
}

TEST_F(GameTest, MenuTimersAfterTheMenuWasLeft) {
  startToMenu();
  tapButton("rateusBtn");
  tapButton("moreButton");
  EXPECT_EQ(traceWith("url ").size(), 1u);
  EXPECT_FALSE(button("moreButton")->isActive);
  // Three timers are pending when the menu goes away: the popup's 300 ms and the 1500 ms of each
  // of the two buttons. The 2000 ms run below outlasts them all.
  tapButton("playButton");
  run(100);
  ASSERT_EQ(eng::currentScene(), "levelSelection");
  // The popup still opens; the re-activations find no button and do nothing.
  run(2000);
  EXPECT_EQ(traceWith("rate ").size(), 1u);
  EXPECT_EQ(docJson("game-data.txt")["rateUsFlag"], 1);
  // The menu sets this to "menu"; it must be empty after leaving, and the late timers must not
  // bring it or the banner back.
  EXPECT_EQ(runState().CurrentScreen, "");
  EXPECT_FALSE(eng::ads::bannerShown());
}

TEST_F(GameTest, MoreAppsComesBackAfter1500Ms) {
  startToMenu();
  tapButton("moreButton");
  run(1400);
  EXPECT_FALSE(button("moreButton")->isActive);
  run(200);
  EXPECT_TRUE(button("moreButton")->isActive);
}

TEST_F(GameTest, BackKeyLeavesOnlyFromTheMenu) {
  startApp();
  // The loading picture stays for 500 ms, so 100 ms is well inside it.
  run(100);
  back();  // the first loading picture: swallowed
  EXPECT_FALSE(eng::exitRequested());
  run(500);
  ASSERT_EQ(eng::currentScene(), "menu");
  eng::injectKey("back", eng::Phase::Began);  // a press alone does nothing
  frames(2);
  EXPECT_FALSE(eng::exitRequested());

  tapButton("playButton");
  run(500);
  ASSERT_EQ(eng::currentScene(), "levelSelection");
  back();
  EXPECT_FALSE(eng::exitRequested());
  // The loadlevel scene takes its target from currLevel, so this has to be set before the change
  // of scene: 3 leads to level_3.
  runState().currLevel = 3;
  eng::gotoScene("loadlevel", eng::Effect::Fade);
  frames(2);
  ASSERT_EQ(eng::currentScene(), "loadlevel");
  back();
  EXPECT_FALSE(eng::exitRequested());
  run(600);
  EXPECT_EQ(eng::currentScene(), "level_3");
  back();
  EXPECT_FALSE(eng::exitRequested());

  // Back in the menu again (through the level selection and loadmenu).
  eng::gotoScene("loadmenu", eng::Effect::Fade);
  run(700);
  ASSERT_EQ(eng::currentScene(), "menu");
  back();
  EXPECT_TRUE(eng::exitRequested());
}

TEST_F(GameTest, SuspendPausesResumeResumesAndExitStopsAll) {
  startToMenu();
  eng::clearTrace();
  systemEvent(eng::SystemEventType::Suspend);
  EXPECT_TRUE(traced("audio pause"));
  // Set to 0 by hand because it is already 1 after a start; otherwise the check after the resume
  // would pass even if nothing had been done.
  runState().internet = 0;
  systemEvent(eng::SystemEventType::Resume);
  EXPECT_TRUE(traced("audio resume"));
  EXPECT_EQ(runState().internet, 1);
  EXPECT_TRUE(eng::channelPlaying(1));
  eng::clearTrace();
  systemEvent(eng::SystemEventType::Exit);
  EXPECT_TRUE(traced("stop channel=all"));
}

TEST_F(GameTest, StartUpInterstitialOnTheSecondAndFifthStart) {
  std::vector<int> shownAt;
  // All six starts share one documents folder, so the saved gamePlayed counts from 1 to 6. The
  // trace has to begin afresh with each start, or the advert of start 2 would be found again at
  // start 3.
  for (int start = 1; start <= 6; ++start) {
    startApp();
    // The advert must count as loaded before the menu opens, which is when the start-up
    // interstitial is decided; the 600 ms run below takes the game there.
    eng::ads::setTestLoaded(true);
    run(600);
    ASSERT_EQ(eng::currentScene(), "menu");
    if (traced("ad show interstitial")) shownAt.push_back(start);
  }
  EXPECT_EQ(shownAt, (std::vector<int>{2, 5}));

  // A later visit in the same run: no interstitial, nothing counted or loaded again.
  eng::clearTrace();
  tapButton("playButton");
  run(500);
  eng::gotoScene("loadmenu", eng::Effect::Fade);  // the level selection's Menu button
  run(800);
  ASSERT_EQ(eng::currentScene(), "menu");
  EXPECT_FALSE(traced("ad show interstitial"));
  EXPECT_TRUE(traced("ad show banner"));
  EXPECT_EQ(docJson("game-data.txt")["gamePlayed"], 6);
  EXPECT_EQ(runState().gamePlayed, 6);
}

TEST_F(GameTest, StartUpInterstitialNeedsALoadedAd) {
  startToMenu();
  // The second start would show the interstitial, as the test above proves, so the missing advert
  // is the one thing that holds it back here.
  startToMenu();  // the second start, with no ad loaded
  EXPECT_FALSE(traced("ad show interstitial"));
}

struct LoadLevelCase {
  int level;
  const char* picture;
  const char* next;
  // Lets a failure message name the level; without it GoogleTest would print the raw bytes of the
  // struct.
  friend void PrintTo(const LoadLevelCase& c, std::ostream* os) { *os << "level " << c.level; }
};

class LoadLevel : public GameTest, public ::testing::WithParamInterface<LoadLevelCase> {};

TEST_P(LoadLevel, ShowsTheThemePictureThenTheLevel) {
  const auto& c = GetParam();
  startToMenu();
  runState().currLevel = c.level;
  eng::gotoScene("loadlevel", eng::Effect::Fade);
  frames(2);
  ASSERT_EQ(eng::currentScene(), "loadlevel");
  EXPECT_EQ(imagesShown(c.picture), 1);
  // 450 ms is still within the picture's 500 ms and 450 + 100 = 550 ms is past it, so the two
  // checks close in on the moment of the change.
  run(450);
  EXPECT_EQ(eng::currentScene(), "loadlevel");
  run(100);
  EXPECT_EQ(eng::currentScene(), c.next);
}

// Level 51 is one past the last level. It has no theme of its own, so it shows picture 1, and it
// leads to levelcomplete instead of a scene named level_51.
INSTANTIATE_TEST_SUITE_P(Shell, LoadLevel,
                         ::testing::Values(LoadLevelCase{4, "loading_4.png", "level_4"},
                                           LoadLevelCase{47, "loading_2.png", "level_47"},
                                           LoadLevelCase{12, "loading_1.png", "level_12"},
                                           LoadLevelCase{2, "loading_3.png", "level_2"},
                                           LoadLevelCase{51, "loading_1.png", "levelcomplete"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(GameTest, LevelCompleteLeadsBackToTheMenu) {
  startToMenu();
  runState().currLevel = 51;
  eng::gotoScene("loadlevel", eng::Effect::Fade);
  run(700);
  ASSERT_EQ(eng::currentScene(), "levelcomplete");
  eng::clearTrace();
  tapButton("menuButton");
  frames(1);
  EXPECT_EQ(eng::currentScene(), "loadmenu");
  run(600);
  EXPECT_EQ(eng::currentScene(), "menu");
  EXPECT_FALSE(traced("sound buttonClick"));  // levelcomplete's button has no click
}

TEST(Themes, EveryLevelHasOneThemeAndTheSkinLevelsAreTheme4) {
  // Slot 0 collects levels without a theme and must stay empty. The other four add up to all the
  // levels: 14 + 8 + 18 + 10 = 50. The theme is used as an index, so it has to lie between 0 and
  // 4.
  int counts[5] = {0, 0, 0, 0, 0};
  for (int n = 1; n <= 50; ++n) counts[levelTheme(n)]++;
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 14);
  EXPECT_EQ(counts[2], 8);
  EXPECT_EQ(counts[3], 18);
  EXPECT_EQ(counts[4], 10);
  for (int n = 1; n <= 50; ++n) EXPECT_EQ(isSkinLevel(n), levelTheme(n) == 4) << n;
  // The numbers just outside 1 to 50 give 0, meaning no theme.
  EXPECT_EQ(levelTheme(0), 0);
  EXPECT_EQ(levelTheme(51), 0);
}
