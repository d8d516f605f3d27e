// Every scene of the game by name. A scene that is not built yet is a
// placeholder until its registration is added here.
#include <map>

#include "level/help_scene.h"
#include "level/level_module.h"
#include "shell/level_selection.h"
#include "shell/scenes.h"
#include "shell/shell_scenes.h"
#include "shell/popups.h"

namespace {
std::map<std::string, std::unique_ptr<eng::SceneModule>>& modules() {
  static std::map<std::string, std::unique_ptr<eng::SceneModule>> m;
  return m;
}
}  // namespace

std::string levelSceneName(int level) { return "level_" + std::to_string(level); }

void addScene(const std::string& name, std::unique_ptr<eng::SceneModule> module) {
  eng::registerScene(name, module.get());
  modules()[name] = std::move(module);  // the earlier module (if any) goes now
}

void registerAllScenes() {
  // Fresh module state for the run.
  std::map<std::string, std::unique_ptr<eng::SceneModule>> old;
  old.swap(modules());

  addScene("loadmenu", makeLoadMenuScene());
  addScene("menu", makeMenuScene());
  addScene("loadlevel", makeLoadLevelScene());
  addScene("levelcomplete", makeLevelCompleteScene());
  addScene("fulladPage", makeFulladPageScene());
  addScene("inmobi", makeInmobiScene());
  addScene("playhelp", makePlayhelpScene());
  addScene("moreApps", makeMoreAppsScene());
  addScene("levelSelection", makeLevelSelectionScene());

  // level_1 .. level_50: the level scene framework (a level without its
  // sheet yet shows its own "not built yet" screen).
  lvl::registerLevelScenes();
  // help: the tutorial run, level 1 from the menu's Help button.
  addScene("help", lvl::makeHelpScene());

  // Scenes still to come.
  auto placeholder = [](const std::string& name, const std::string& backTo) {
    if (modules().count(name)) return;
    addScene(name, makePlaceholderScene(name, backTo));
  };
  placeholder("levelSelection", "loadmenu");
  placeholder("help", "levelSelection");
  for (int n = 1; n <= 50; ++n) placeholder(levelSceneName(n), "levelSelection");
}
