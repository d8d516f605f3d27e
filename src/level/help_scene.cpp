#include "level/help_scene.h"

#include "level/item.h"
#include "level/level_module.h"
#include "level/sheet_registry.h"
#include "level/visit.h"
#include "services/run_state.h"

namespace lvl {

namespace {

// What the tutorial run changes in level 1's scene besides the overlay.
class TutorialRun : public Item {
 public:
  // HelpsPopup is 1 while the tutorial run is played: its level-complete
  // panel takes the tutorial layout. Every way out clears it again.
  void configure(Visit&) override { runState().HelpsPopup = 1; }
  void built(Visit& v) override {
    if (v.levelText) v.levelText->setText("Tutorials");
  }
};

// A scene module of its own (its own module state and database connection)
// that plays level 1.
class HelpModule : public LevelModule {
 public:
  HelpModule() : LevelModule(1) {}
  std::optional<Sheet> sheet() const override {
    auto s = levelSheet(1);
    if (!s) return s;
    for (auto& use : s->items)
      if (use.name == "tutorial_overlay") use.params["closeSkip"] = "menu";
    s->items.insert(s->items.begin(),
                    ItemUse::local("tutorial_run", [] { return std::make_unique<TutorialRun>(); }));
    return s;
  }
};

}  // namespace

std::unique_ptr<eng::SceneModule> makeHelpScene() { return std::make_unique<HelpModule>(); }

}  // namespace lvl
