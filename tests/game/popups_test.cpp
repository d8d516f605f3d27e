// The house-ad popups, the help popup and the developer-page scene, shown
// over the menu as the scene manager would show them.
#include <gtest/gtest.h>

#include <set>

#include "shell/popups.h"
#include "support/game_fixture.h"

namespace {

// Starts each test in the menu with one house ad configured. The settings are written before
// startToMenu so that the start finds them; a test that changes settings.json has to call
// startToMenu again.
class PopupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    putDoc("settings.json",
           nlohmann::json{{"houseAds.entries",
                           nlohmann::json::array({{{"picture", "ad-one.png"}, {"link", "https://store.example/one"}}})}}
               .dump());
    startToMenu();
  }
  // Runs until `ms` have passed since `from` (the clock of the build).
  void runTo(double from, double ms) {
    while (eng::nowMs() + 1e-6 < from + ms) eng::stepFrame();
  }
  // Walks the objects under the button and matches on file name. The kind is compared first, so
  // the cast is made only on an Image.
  bool imageInButton(const std::string& id, const std::string& file) {
    bool found = false;
    testsupport::forEachObject(button(id, false), [&](eng::DisplayObject* o) {
      if (o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == file) found = true;
    });
    return found;
  }
};

}  // namespace

TEST_F(PopupTest, HouseAdContinueShowsAt2sWorksAt4sAndCloses) {
  for (std::string name : {"fulladPage", "inmobi"}) {
    SCOPED_TRACE(name);
    eng::clearTrace();
    eng::showPopup(name);
    double built = eng::nowMs();
    ASSERT_EQ(eng::currentPopup(), name);
    EXPECT_EQ(imagesShown("ad-one.png"), 1);

    runTo(built, 1980);
    EXPECT_EQ(button("continueButton"), nullptr);
    // runTo stops at the first frame whose clock reaches 2000 ms, give or take 1e-6. The extra
    // frame keeps the check independent of whether a timer due at exactly that moment runs in that
    // frame or the next.
    runTo(built, 2000);
    eng::stepFrame();
    eng::Button* b = button("continueButton");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isActive);
    EXPECT_DOUBLE_EQ(b->alpha, 0.5);
    tapButton("continueButton");  // inactive: nothing closes it
    run(300);
    EXPECT_EQ(eng::currentPopup(), name);

    runTo(built, 4000);
    eng::stepFrame();
    b = button("continueButton");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isActive);
    EXPECT_DOUBLE_EQ(b->alpha, 1.0);
    tapButton("continueButton");
    // The inmobi popup has to be gone as soon as the tap returns, while fulladPage must still be
    // up and needs the further 100 ms.
    if (name == "fulladPage") {
      EXPECT_EQ(eng::currentPopup(), name);  // closes 100 ms after the release
      run(100);
    }
    EXPECT_EQ(eng::currentPopup(), "");
    EXPECT_EQ(button("continueButton"), nullptr);
    EXPECT_EQ(eng::currentScene(), "menu");
    // The trace is cleared at the top of the loop; otherwise the hide traced for fulladPage, which
    // runs first, would still be there in the inmobi pass.
    EXPECT_EQ(traced("ad hide"), name == "fulladPage");
  }
}

TEST_F(PopupTest, TapOnTheAdOpensTheStoreAndFulladPageEndsTheApp) {
  eng::showPopup("inmobi");
  frames(1);
  tap(240, 135);
  EXPECT_TRUE(traced("url https://store.example/one"));
  EXPECT_FALSE(eng::exitRequested());
  EXPECT_EQ(eng::currentPopup(), "inmobi");

  // Both popups open the same link, so without this the URL traced by the first tap would satisfy
  // the check after the second.
  eng::clearTrace();
  eng::showPopup("fulladPage");
  frames(1);
  tap(240, 135);
  EXPECT_TRUE(traced("url https://store.example/one"));
  EXPECT_TRUE(eng::exitRequested());
}

TEST_F(PopupTest, HouseAdListSettingIsCheckedEntryByEntry) {
  // Of the four entries, the one without a link and the bare 7 are dropped. The other two keep
  // their order, which puts c.png at index 1.
  putDoc("settings.json",
         R"({"houseAds.entries": [{"picture": "a.png", "link": "https://s/a"}, {"picture": "b.png"}, 7,
                                 {"picture": "c.png", "link": "https://s/c"}]})");
  startToMenu();
  auto list = houseAdList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].picture, "c.png");
  // Both entries come up over a number of builds.
  std::set<std::string> shown;
  // Closing the popup makes each pass a new build. A build showing neither picture adds "?" and
  // fails the comparison. With an even random pick, 20 builds would miss one picture about once in
  // 500,000 runs.
  for (int i = 0; i < 20; ++i) {
    eng::showPopup("inmobi");
    shown.insert(imagesShown("a.png") ? "a" : imagesShown("c.png") ? "c" : "?");
    eng::closePopup();
  }
  EXPECT_EQ(shown, (std::set<std::string>{"a", "c"}));

  putDoc("settings.json", R"({"houseAds.entries": "not a list"})");
  startToMenu();
  EXPECT_TRUE(houseAdList().empty());
  eng::showPopup("fulladPage");  // no picture, but Continue still ends it
  run(4100);
  tapButton("continueButton");
  run(150);
  EXPECT_EQ(eng::currentPopup(), "");
}

TEST_F(PopupTest, PlayhelpUsesSkinArtInSkinLevels) {
  struct Case {
    int level;
    std::vector<std::string> art;
    std::string pole, menuUp, menuDown;
  };
  // In level 4 both button states use menu-down-4.png, so the two button checks there look for the
  // same file.
  const Case cases[] = {
      {4, {"background4.png", "Road4.png"}, "poll_4.png", "menu-down-4.png", "menu-down-4.png"},
      {5, {"sky.png", "floorLine.png"}, "poll.png", "menu-up.png", "menu-down.png"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Set before the popup is shown, because the art is checked with no frame run in between.
    runState().currLevel = c.level;
    eng::clearTrace();
    eng::showPopup("playhelp");
    for (auto& a : c.art) EXPECT_EQ(imagesShown(a), 1) << a;
    EXPECT_EQ(imagesShown(c.pole), 2);
    EXPECT_EQ(imagesShown("transprent.png"), 1);
    EXPECT_EQ(imagesShown("help.png"), 1);
    EXPECT_TRUE(imageInButton("menuButton", c.menuUp));
    EXPECT_TRUE(imageInButton("menuButton", c.menuDown));
    // The other case's background must be absent, which catches both sets being drawn together.
    EXPECT_EQ(imagesShown(c.level == 4 ? "sky.png" : "background4.png"), 0);
    tapButton("menuButton");
    EXPECT_EQ(eng::currentPopup(), "");
    EXPECT_TRUE(traced("sound buttonClick.ogg"));
  }
}

TEST_F(PopupTest, MoreAppsOpensTheDeveloperPageAndReturnsToTheMenu) {
  eng::gotoScene("moreApps");
  frames(1);
  ASSERT_EQ(eng::currentScene(), "moreApps");
  double built = eng::nowMs();
  // The page must open between 450 and 520 ms after the scene's first frame.
  runTo(built, 450);
  EXPECT_FALSE(traced("url " + eng::setting("store.developerPage")));
  runTo(built, 520);
  EXPECT_TRUE(traced("url " + eng::setting("store.developerPage")));
  run(100);
  EXPECT_EQ(eng::currentScene(), "menu");
}
