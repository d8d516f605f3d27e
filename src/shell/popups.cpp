/*
 * Builds three popups and one passing scene, along with the reader for the house-ad list.
 * HouseAdPopup serves two of the popups through one flag: create() draws an ad, a first timer
 * brings in the Continue button and starts a second one that makes it work, and the button closes
 * the popup. Its timers call back into the module, so unloadMe cancels them and drops the button.
 * PlayhelpPopup takes its look from the current level and closes by its Menu button, while
 * MoreAppsScene opens a page and moves on by timer.
 */
#include "shell/popups.h"

#include <nlohmann/json.hpp>

#include "engine/button.h"
#include "engine/platform.h"
#include "engine/webview.h"
#include "services/anim_kit.h"
#include "services/common_functions.h"
#include "services/run_state.h"
#include "services/themes.h"

std::vector<HouseAd> houseAdList() {
  std::vector<HouseAd> out;
  std::string text = eng::setting("houseAds.entries");
  if (text.empty()) return out;
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // test catches, where it would otherwise throw.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    eng::logLine("house ads: the setting houseAds.entries is not a list; no house ad shown");
    return out;
  }
  for (auto& e : j) {
    // The order of these tests matters: get<std::string>() throws on a value of another type, so
    // the is_string() tests have to come first.
    if (e.is_object() && e.contains("picture") && e.contains("link") && e["picture"].is_string() &&
        e["link"].is_string() && !e["picture"].get<std::string>().empty()) {
      out.push_back({e["picture"].get<std::string>(), e["link"].get<std::string>()});
    } else {
      eng::logLine("house ads: an entry without a picture and a link is left out");
    }
  }
  return out;
}

namespace {

// fulladPage and inmobi: one house ad drawn at random, and a Continue button
// that shows after 2 s and works after 4 s.
class HouseAdPopup : public eng::SceneModule {
 public:
  // `full`: fulladPage (a tap on the ad ends the app, Continue closes after
  // 100 ms, leaving hides ads); otherwise inmobi.
  explicit HouseAdPopup(bool full) : full_(full) {}

  eng::GroupPtr create() override {
    auto root = std::make_shared<eng::Group>();
    auto cover = eng::newRect(root.get(), 0, 0, eng::kStageWidth, eng::kStageHeight);
    cover->fill = eng::Color{0, 0, 0, 1};
    cover->alpha = 0.7;
    // The scene below gets nothing while the popup is up.
    cover->addTouchListener([](const eng::TouchEvent&) { return true; });
    cover->addTapListener([](const eng::TapEvent&) { return true; });

    auto ads = houseAdList();
    if (!ads.empty()) {
      // The list must not be empty here, or the upper bound would be -1. With three ads the bounds
      // are 0 and 2.
      HouseAd ad = ads[eng::randomInt(0, static_cast<int>(ads.size()) - 1)];
      auto pic = eng::newImageRect(root.get(), ad.picture, 300, 250);
      pic->name = "houseAd";
      pic->x = eng::kStageWidth / 2;
      // The picture is placed by its centre: 10 + 125 = 135 leaves 10 points free above it.
      pic->y = 10 + 250.0 / 2;
      // Copied to a local so that the tap handler holds the value itself and does not need the
      // module.
      bool full = full_;
      pic->addTapListener([ad, full](const eng::TapEvent&) {
        eng::openUrl(ad.link);
        if (full) eng::requestExit();
        return true;
      });
    }

    // The module is kept between showings, so the guard left set by the last closing must be
    // cleared, or Continue would ignore every tap.
    closing_ = false;
    std::weak_ptr<eng::Group> weakRoot = root;
    // The second delay is started from inside the first, so the two add up: 2000 ms until the
    // button shows and 2000 more until it works.
    showTimer_ = eng::performWithDelay(
        2000,
        [this, weakRoot] {
          auto r = weakRoot.lock();
          if (!r || r->removed()) return;
          showContinue(r);
          activeTimer_ = eng::performWithDelay(
              2000,
              [this] {
                if (continue_) {
                  continue_->isActive = true;
                  continue_->alpha = 1;
                }
              },
              1, r);
        },
        1, root);
    return root;
  }

  void unloadMe() override {
    eng::cancelTimer(showTimer_);
    eng::cancelTimer(activeTimer_);
    eng::cancelTimer(closeTimer_);
    // The module outlives the popup and would otherwise hold on to a button whose screen is gone.
    continue_.reset();
    if (full_) eng::ads::hide();
    eng::cancelWebPopup();
  }

 private:
  void showContinue(const eng::GroupPtr& root) {
    eng::ButtonSpec spec;
    spec.id = "continueButton";
    spec.defaultSrc = "continue.png";
    spec.overSrc = "continue-1.png";
    spec.defaultW = spec.overW = 129;
    spec.defaultH = spec.overH = 45;
    std::weak_ptr<eng::Group> weakRoot = root;
    spec.onRelease = [this, weakRoot](const eng::ButtonEvent& e) {
      // Both guards are needed. The button can be seen for 2 s before it is active, and closing_
      // stops a second tap during the 100 ms wait of the full variant from starting another close.
      if (!e.button || !e.button->isActive || closing_) return;
      closing_ = true;
      if (full_) {
        auto r = weakRoot.lock();
        closeTimer_ = eng::performWithDelay(100, [] { eng::closePopup(); }, 1, r);
      } else {
        eng::closePopup();
      }
    };
    continue_ = eng::newButton(root.get(), spec);
    continue_->x = eng::kStageWidth / 2;
    continue_->y = eng::kStageHeight - 45.0 / 2 - 8;
    continue_->isActive = false;
    continue_->alpha = 0.5;
  }

  bool full_;
  bool closing_ = false;
  eng::TimerHandle showTimer_, activeTimer_, closeTimer_;
  std::shared_ptr<eng::Button> continue_;
};

// playhelp: the level's scenery behind a translucent panel, the help title
// between two poles and a Menu button.
class PlayhelpPopup : public eng::SceneModule {
 public:
  eng::GroupPtr create() override {
    auto root = std::make_shared<eng::Group>();
    // This one flag picks the scenery, the poles and the button pictures, so that they match each
    // other.
    bool skin = isSkinLevel(runState().currLevel);

    auto strip = [&](const std::string& file, double w, double h, double cy) {
      auto img = eng::newImageRect(root.get(), file, w, h);
      // A width of 960 gives x = 480, which puts the left edge at 0.
      img->x = w / 2;  // from the left edge of the screen
      img->y = cy;
    };
    if (skin) {
      strip("background4.png", 960, 227, 115);
      strip("Road4.png", 960, 94, 270);
    } else {
      strip("sky.png", 960, 230, 115);
      strip("floorLine.png", 960, 100, 270);
    }
    auto panel = eng::newImageRect(root.get(), "transprent.png", 464, 236);
    panel->x = eng::kStageWidth / 2;
    panel->y = eng::kStageHeight / 2;

    auto title = eng::newImageRect(root.get(), "help.png", 93, 28);
    title->x = eng::kStageWidth / 2;
    title->y = 24;
    const std::string pole = skin ? "poll_4.png" : "poll.png";
    for (int side : {-1, 1}) {
      auto p = eng::newImageRect(root.get(), pole, 26, 40);
      // The poles mirror each other about the title: 46.5 (half the title) + 13 (half a pole) + 6
      // puts each 65.5 from the middle and leaves a gap of 6.
      p->x = eng::kStageWidth / 2 + side * (93.0 / 2 + 13 + 6);
      p->y = 24;
    }

    eng::ButtonSpec spec;
    spec.id = "menuButton";
    spec.defaultSrc = skin ? "menu-down-4.png" : "menu-up.png";
    spec.overSrc = skin ? "menu-down-4.png" : "menu-down.png";
    spec.defaultW = spec.overW = 78;
    spec.defaultH = spec.overH = 36;
    spec.onRelease = [](const eng::ButtonEvent& e) {
      if (!e.button || !e.button->isActive) return;
      anim::playSound(runState().tapSound);
      eng::closePopup();
    };
    auto menu = eng::newButton(root.get(), spec);
    // Half the button plus a margin of 8: the centre lies 39 + 8 = 47 from the right edge and 18 +
    // 8 = 26 from the bottom.
    menu->x = eng::kStageWidth - 78.0 / 2 - 8;
    menu->y = eng::kStageHeight - 36.0 / 2 - 8;
    return root;
  }
};

// moreApps: opens the maker's developer page and goes back to the menu.
class MoreAppsScene : public eng::SceneModule {
 public:
  eng::GroupPtr create() override {
    auto root = std::make_shared<eng::Group>();
    eng::performWithDelay(
        500,
        [] {
          eng::openUrl(settings::developerPage());
          eng::gotoScene("menu", eng::Effect::Fade);
        },
        1, root);
    return root;
  }
  void unloadMe() override { eng::cancelWebPopup(); }
};

}  // namespace

std::unique_ptr<eng::SceneModule> makeFulladPageScene() { return std::make_unique<HouseAdPopup>(true); }
std::unique_ptr<eng::SceneModule> makeInmobiScene() { return std::make_unique<HouseAdPopup>(false); }
std::unique_ptr<eng::SceneModule> makePlayhelpScene() { return std::make_unique<PlayhelpPopup>(); }
std::unique_ptr<eng::SceneModule> makeMoreAppsScene() { return std::make_unique<MoreAppsScene>(); }
