// loadmenu, loadlevel and levelcomplete.
#include "engine/button.h"
#include "engine/runtime.h"
#include "services/run_state.h"
#include "shell/scenes.h"
#include "shell/shell_scenes.h"
#include "services/themes.h"

namespace {

// Builds four simple screens and hands them out through factory functions: two loading pictures
// that move on by themselves after half a second, and two screens that wait for a button. The
// timed ones schedule their scene change in create() and attach the timer to the root group they
// return. LoadLevel takes its picture and its target from the run state's current level.
// LevelComplete leads to loadmenu, which in turn leads to menu, while Placeholder gets its title
// and target from the caller.
std::shared_ptr<eng::Image> centredPicture(eng::Group* g, const std::string& file) {
  auto img = eng::newImageRect(g, file, 480, 320);
  img->x = 240;
  img->y = 160;
  return img;
}

class LoadMenu : public eng::SceneModule {
 public:
  eng::GroupPtr create() override {
    auto root = eng::newGroup();
    centredPicture(root.get(), "loading_1.png");
    // The handle is kept so that unloadMe can cancel a scene change that is still waiting.
    timer_ = eng::performWithDelay(500, [] { eng::gotoScene("menu", eng::Effect::None); }, 1, root);
    return root;
  }
  void unloadMe() override {
    eng::cancelTimer(timer_);
    timer_.reset();
  }

 private:
  eng::TimerHandle timer_;
};

class LoadLevel : public eng::SceneModule {
 public:
  eng::GroupPtr create() override {
    auto root = eng::newGroup();
    int level = runState().currLevel;
    int theme = levelTheme(level);
    // Theme 0 means there is no theme to show for the level: picture 1 stands in and the next
    // scene is levelcomplete. With theme 2 and level 12, picture 2 is shown and the next scene is
    // level_12.
    bool fallback = theme == 0;
    centredPicture(root.get(), themeLoadingPicture(fallback ? 1 : theme));
    std::string next = fallback ? "levelcomplete" : levelSceneName(level);
    // Tied to the scene's group: it never fires once the scene is gone.
    eng::performWithDelay(500, [next] { eng::gotoScene(next, eng::Effect::Fade); }, 1, root);
    return root;
  }
};

// The "menu" button of these screens: acts once, then fades to the target.
void menuButtonTo(eng::Group* root, const std::string& id, double x, double y, const std::string& target) {
  auto b = eng::newButton(root, id, "menu-up.png", 80, 40, "menu-down.png", 80, 40, x, y);
  // The handler is stored in the button itself, so it holds a raw pointer; a shared_ptr there
  // would make the button keep itself alive.
  eng::Button* raw = b.get();
  b->onRelease = [raw, target](const eng::ButtonEvent&) {
    if (!raw->isActive) return;
    raw->isActive = false;
    eng::gotoScene(target, eng::Effect::Fade);
  };
}

class LevelComplete : public eng::SceneModule {
 public:
  eng::GroupPtr create() override {
    auto root = eng::newGroup();
    menuButtonTo(root.get(), "menuButton", 240, 160, "loadmenu");
    return root;
  }
};

class Placeholder : public eng::SceneModule {
 public:
  Placeholder(std::string name, std::string backTo) : name_(std::move(name)), backTo_(std::move(backTo)) {}
  eng::GroupPtr create() override {
    auto root = eng::newGroup();
    auto bg = eng::newRect(root.get(), 0, 0, 480, 320);
    bg->fill = eng::Color{30, 40, 60, 1};
    auto title = eng::newText(root.get(), name_, 0, 0, "Arial-BoldMT", 28);
    title->x = 240;
    title->y = 110;
    auto note = eng::newText(root.get(), "coming soon", 0, 0, "Arial-BoldMT", 16);
    note->x = 240;
    note->y = 150;
    menuButtonTo(root.get(), "backButton", 240, 220, backTo_);
    return root;
  }

 private:
  std::string name_, backTo_;
};

}  // namespace

std::unique_ptr<eng::SceneModule> makeLoadMenuScene() { return std::make_unique<LoadMenu>(); }
std::unique_ptr<eng::SceneModule> makeLoadLevelScene() { return std::make_unique<LoadLevel>(); }
std::unique_ptr<eng::SceneModule> makeLevelCompleteScene() { return std::make_unique<LevelComplete>(); }
std::unique_ptr<eng::SceneModule> makePlaceholderScene(const std::string& name, const std::string& backTo) {
  return std::make_unique<Placeholder>(name, backTo);
}
