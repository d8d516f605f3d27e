/*
 * Builds the whole selection in create() on each visit: it reads the progress and the stars, then
 * lays three 480-wide pages side by side in one layer. Paging slides that layer by its x, while
 * the title and the Menu button sit outside it and stay put. The levelselect functions do the
 * arithmetic for positions, the start page and the locks. The handlers work together through two
 * kinds of state: isActive on the paging buttons, and a shared Visit whose leaving flag lets only
 * the first choice of a scene count.
 */
#include "shell/level_selection.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/display.h"
#include "services/anim.h"
#include "services/run_state.h"
#include "shell/scenes.h"

namespace levelselect {

// Integer division makes the steps: level 20 gives 1 + 19/20 = 1, level 21 gives 2 and level 50
// gives 3. Levels count from 1.
int pageOf(int level) { return 1 + (level - 1) / 20; }

void buttonCentre(int level, double& x, double& y) {
  // Level 27 is on page 2 with i = 6, so row 2 and column 2: x = 78 + 85 + 480 = 643 and y = 85 +
  // 53 = 138.
  const int p = pageOf(level);
  const int i = (level - 1) % 20;
  const int r = 1 + i / 5, c = 1 + i % 5;
  x = 78 + 85 * (c - 1) + 480 * (p - 1);
  y = 85 + 53 * (r - 1);
}

// Unlike pageOf(), a level outside 1 to 50 gives page 1 here, so the layer never opens beyond its
// last page.
int startPage(int currLevel) {
  if (currLevel >= 21 && currLevel <= 40) return 2;
  if (currLevel >= 41 && currLevel <= 50) return 3;
  return 1;
}

int unlockBound(int progressLevel, const std::vector<int>& checkPoints) {
  // Negative progress counts as 0, so level 1 is unlocked at least when no checkpoint applies.
  const int bound = std::max(progressLevel, 0) + 1;
  // -1 means that no checkpoint lies below the bound. With checkpoints 5 and 10, progress 7 gives
  // bound 8, best 5 and a result of 6; progress 10 gives 11.
  int best = -1;
  for (int c : checkPoints)
    if (c < bound) best = std::max(best, c);
  return best < 0 ? bound : best + 1;
}

}  // namespace levelselect

namespace {

constexpr double kPageWidth = 480;
constexpr double kPagingY = 293;

using eng::newImageRect;

// The selection's buttons show the same picture slightly smaller when pressed.
std::shared_ptr<eng::Button> addButton(eng::Group* parent, const std::string& id, const std::string& image, double w,
                                       double h, double pw, double ph, double x, double y) {
  return eng::newButton(parent, id, image, w, h, image, pw, ph, x, y);
}

void tap() { anim::playSound(runState().tapSound, 0); }

class LevelSelection : public eng::SceneModule {
 public:
  eng::GroupPtr create() override {
    RunState& rs = runState();
    // 1. The scene's own connection, opened anew on every visit.
    db_.open(anim::kDatabaseFile);

    // 2. The unlock bound.
    const anim::LevelProgress progress = anim::readLevelProgress();
    // Worked out once per visit; progress saved later shows when the scene is created again.
    const int bound = levelselect::unlockBound(progress.level(rs.mainLevel), rs.CheckPoint);

    // 3. Music: the menu's music goes on (a running loop is left playing).
    if (rs.musicMute == 0 || rs.musicMute == 2) {
      if (rs.backgroundSound && eng::channelSound(channels::kMenuMusic) != eng::soundFile(rs.backgroundSound))
        eng::playSound(rs.backgroundSound, -1, channels::kMenuMusic);
    } else {
      eng::stopChannel(channels::kMenuMusic);
    }

    auto root = eng::newGroup();
    root->name = "levelSelection";
    // Held by shared pointer because the tap handlers use it after create() has returned.
    auto visit = std::make_shared<Visit>();

    // 4. The pages layer with its scenery and panels, then the fixed layer.
    auto pages = eng::newGroup(root.get());
    pages->name = "pages";
    visit->pages = pages;
    // Two 960-wide pictures, centred at 480 and 1440, cover the 1440 units of the three pages. The
    // second is mirrored, so the same picture edge meets itself at x 960.
    for (int i = 0; i < 2; ++i) {
      auto sky = newImageRect(pages.get(), "sky.png", 960, 230, 480 + 960 * i, 115);
      auto floor = newImageRect(pages.get(), "floorLine.png", 960, 100, 480 + 960 * i, 280);
      for (auto* o : {static_cast<eng::DisplayObject*>(sky.get()), static_cast<eng::DisplayObject*>(floor.get())}) {
        o->alpha = 0.4;
        if (i == 1) o->xScale = -1;
      }
    }
    for (int p = 0; p < 3; ++p) newImageRect(pages.get(), "transprent.png", 464, 236, 240 + kPageWidth * p, 160);

    auto title = newImageRect(root.get(), "level-selection.png", 303, 28, 240, 22);
    // 151 is about half the title's width of 303, so the poles stand just outside its ends, at x
    // 67 and 413.
    auto poleLeft = newImageRect(root.get(), "poll.png", 26, 40, 240 - 151 - 22, 24);
    auto poleRight = newImageRect(root.get(), "poll.png", 26, 40, 240 + 151 + 22, 24);

    // 5. The 50 level buttons.
    for (int n = 1; n <= rs.totalLevel; ++n) addLevelButton(pages.get(), n, n <= bound, visit);

    // 6. Paging and Menu.
    auto next1 = addButton(pages.get(), "nextButton", "next.png", 81, 54, 81, 54, kPageWidth - 46, kPagingY);
    auto prev = addButton(pages.get(), "prevButton", "next.png", 81, 54, 81, 54, kPageWidth + 46, kPagingY);
    auto next2 = addButton(pages.get(), "nextButton1", "next.png", 81, 54, 81, 54, 2 * kPageWidth - 46, kPagingY);
    auto prev1 = addButton(pages.get(), "prevButton1", "next.png", 81, 54, 81, 54, 2 * kPageWidth + 46, kPagingY);
    prev->xScale = prev1->xScale = -1;
    // The back buttons start inactive; step 7 switches on the one for the page the visit opens on.
    prev->isActive = prev1->isActive = false;
    // The handlers that use pan are stored on buttons inside this layer, so pan holds it weakly
    // and does nothing once it is gone.
    std::weak_ptr<eng::Group> weakPages = pages;
    auto pan = [weakPages](double x, std::function<void()> done) {
      auto p = weakPages.lock();
      if (!p) return;
      eng::TweenParams tp;
      tp.time = 1000;
      tp.x = x;
      tp.onComplete = std::move(done);
      eng::tweenTo(p, tp);
    };
    // Plain pointers, because a button whose own handler held a shared pointer to it would never
    // be freed.
    eng::Button* n1 = next1.get();
    eng::Button* p2 = prev.get();
    eng::Button* n2 = next2.get();
    eng::Button* p3 = prev1.get();
    next1->onRelease = [=](const eng::ButtonEvent&) {
      if (!n1->isActive) return;
      tap();
      // Both buttons of the pair go off for the 1000 ms slide, so pressing either again is
      // ignored. Only the one that leads back is switched on at the end.
      n1->isActive = p2->isActive = false;
      pan(-kPageWidth, [p2] { p2->isActive = true; });
    };
    prev->onRelease = [=](const eng::ButtonEvent&) {
      if (!p2->isActive) return;
      tap();
      n1->isActive = p2->isActive = false;
      pan(0, [n1] { n1->isActive = true; });
    };
    next2->onRelease = [=](const eng::ButtonEvent&) {
      if (!n2->isActive) return;
      tap();
      n2->isActive = p3->isActive = false;
      pan(-2 * kPageWidth, [p3] { p3->isActive = true; });
    };
    prev1->onRelease = [=](const eng::ButtonEvent&) {
      if (!p3->isActive) return;
      tap();
      n2->isActive = p3->isActive = false;
      // prev is switched on as well, because a visit that opened on page 3 has left it inactive.
      pan(-kPageWidth, [n2, p2] { n2->isActive = p2->isActive = true; });
    };

    auto menu = addButton(root.get(), "menuButton", "menu-down.png", 78, 36, 75, 34, 240, kPagingY);
    eng::Button* m = menu.get();
    menu->onRelease = [m, visit](const eng::ButtonEvent&) {
      if (!m->isActive || visit->leaving) return;
      // Set before the scene change, so a level tapped during the fade is ignored.
      visit->leaving = true;
      tap();
      m->isActive = false;
      tap();  // the two clicks sound together, on two channels
      eng::gotoScene("loadmenu", eng::Effect::Fade);
    };

    // 7. The start page follows the last level played.
    switch (levelselect::startPage(rs.currLevel)) {
      case 2:
        // Placed at once, without a slide: page 2 begins at x 480 in the layer, so -480 brings it
        // to the left edge.
        pages->x = -kPageWidth;
        prev->isActive = true;
        break;
      case 3:
        pages->x = -2 * kPageWidth;
        prev1->isActive = true;
        break;
      default:
        break;
    }

    // 8. The fixed layer in front.
    menu->toFront();
    title->toFront();
    poleLeft->toFront();
    poleRight->toFront();
    return root;
  }

 private:
  // Made anew by each create(), so leaving begins false on every visit.
  struct Visit {
    std::shared_ptr<eng::Group> pages;
    bool leaving = false;  // a level or the menu has been chosen
  };

  void addLevelButton(eng::Group* pages, int n, bool unlocked, const std::shared_ptr<Visit>& visit) {
    double x = 0, y = 0;
    levelselect::buttonCentre(n, x, y);
    auto g = eng::newGroup(pages);
    g->name = "levelButton" + std::to_string(n);
    newImageRect(g.get(), "level-select-but.png", 70, 50, x, y);
    if (unlocked) {
      // Clamped as read: a stored count past the int range still shows
      // three stars, a negative one none.
      const int stars = static_cast<int>(std::clamp<std::int64_t>(
          db_.scalar(Sql("SELECT totalStar FROM levelInfo WHERE levelNo = ") << n).value_or(0), 0, 3));
      // With 2 stars the first two pictures are lit and the third is disabled, at x - 13, x and x
      // + 13. A level without a row counts as 0.
      for (int i = 0; i < 3; ++i)
        newImageRect(g.get(), i < stars ? "star-big1.png" : "star-big-disabled1.png", 15, 15, x - 13 + 13 * i, y + 12);
      auto number = eng::newText(g.get(), std::to_string(n), 0, 0, "Arial-BoldMT", 22);
      number->name = "levelNumber";
      number->color = eng::Color{255, 160, 0, 1};
      number->x = x;
      number->y = y - 9;
      g->addTapListener([n, visit](const eng::TapEvent&) {
        if (visit->leaving) return true;
        // Only the first tap changes the scene; later ones are swallowed by the test above.
        visit->leaving = true;
        tap();
        eng::gotoScene(levelSceneName(n), eng::Effect::None);
        return true;
      });
    } else {
      auto lock = newImageRect(g.get(), "lock.png", 30, 35, x, y);
      lock->name = "lock";
      g->addTapListener([visit](const eng::TapEvent&) {
        if (visit->leaving) return true;
        // leaving is not set here, so the player can still choose another level after the message.
        tap();
        eng::showAlert("Note:", "This Level Is Locked, Until Previous Levels Are Completed.", {"OK"}, [](int) {});
        return true;
      });
    }
  }

  // Must be open before the level buttons are built, since each unlocked one queries its stars
  // through it.
  Db db_;
};

}  // namespace

std::unique_ptr<eng::SceneModule> makeLevelSelectionScene() { return std::make_unique<LevelSelection>(); }
