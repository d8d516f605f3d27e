/*
 * Registers one scene module per playable level and turns a level's sheet into a running visit.
 * The scene registry owns the modules, while a table of plain pointers lets other code find one by
 * number. On entry a module fetches its sheet, checks it, makes its items and builds the visit. A
 * failure on the way is logged and answered with a plain screen instead of an exception.
 */
#include "level/level_module.h"

#include <array>

#include "engine/audio.h"
#include "engine/button.h"
#include "level/visit.h"
#include "level/sheet_registry.h"
#include "services/run_state.h"
#include "shell/scenes.h"

namespace lvl {

namespace {
// Indexed by level number, so slot 0 stays null. The pointers do not own: registerLevelScenes()
// hands each module to addScene and overwrites the slot when called again.
std::array<LevelModule*, 51> gModules{};
}

LevelModule::LevelModule(int number) : number_(number) {}

std::optional<Sheet> LevelModule::sheet() const { return levelSheet(number_); }

eng::GroupPtr LevelModule::create() {
  std::string name = levelSceneName(number_);
  auto sheet = this->sheet();
  if (!sheet) {
    eng::logLine(name + ": not built yet");
    return unplayableScreen(number_, "Level " + std::to_string(number_) + " is not built yet");
  }
  std::vector<std::unique_ptr<Item>> items;
  try {
    if (sheet->number != number_)
      throw SheetError("level " + std::to_string(number_) + ": its sheet says level " +
                       std::to_string(sheet->number));
    checkSheet(*sheet);
    items = makeItems(*sheet);
  } catch (const std::exception& e) {
    eng::logLine(name + " cannot be built: " + e.what());
    return unplayableScreen(number_, "Level " + std::to_string(number_) + " cannot be played");
  }
  // The visit is stored before build() runs, so that the handler below can still reach a
  // half-built root group and take it off the display.
  visit = std::make_shared<Visit>(*this, std::move(*sheet), std::move(items));
  try {
    return visit->build();
  } catch (const std::exception& e) {
    eng::logLine(name + " cannot be built: " + e.what());
    if (visit->root) visit->root->removeSelf();
    visit.reset();
    return unplayableScreen(number_, "Level " + std::to_string(number_) + " cannot be played");
  }
}

eng::GroupPtr unplayableScreen(int number, const std::string& reason) {
  auto g = eng::newGroup();
  g->name = "unplayableLevel";
  auto bg = eng::newRect(g.get(), 0, 0, 480, 320);
  bg->fill = eng::Color{20, 20, 30, 1};
  auto t = eng::newText(g.get(), reason, 0, 0, "Arial-BoldMT", 30);
  t->xScale = t->yScale = 0.5;
  t->x = 240;
  t->y = 120;
  t->name = "reason";
  eng::ButtonSpec spec;
  spec.id = "menuButton";
  spec.defaultSrc = "levelselect1.png";
  spec.defaultW = 106, spec.defaultH = 55;
  spec.overSrc = "levelselect1.png";
  spec.overW = 103, spec.overH = 53;
  auto b = eng::newButton(g.get(), spec);
  b->x = 240;
  b->y = 220;
  // The handler is stored in the button itself; a shared pointer here would be a cycle that keeps
  // the button alive.
  std::weak_ptr<eng::Button> wb = b;
  b->onRelease = [wb](const eng::ButtonEvent&) {
    auto bb = wb.lock();
    if (!bb || !bb->isActive) return;
    bb->isActive = false;
    anim::playSound(runState().tapSound, 0);
    eng::stopChannel(channels::kLevelMusic);
    eng::gotoScene("levelSelection", eng::Effect::Fade);
  };
  (void)number;
  return g;
}

void registerLevelScenes() {
  for (int n = 1; n <= 50; ++n) {
    auto m = std::make_unique<LevelModule>(n);
    gModules[n] = m.get();
    addScene(levelSceneName(n), std::move(m));
  }
}

LevelModule* levelModule(int number) {
  if (number < 1 || number > 50) return nullptr;
  return gModules[number];
}

}  // namespace lvl
