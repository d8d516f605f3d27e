// The level scene modules level_1 .. level_50. A module keeps what outlives a
// visit (the remembered meter value, its database connection, the result
// fields); create() builds a fresh Visit from the level's sheet. A level
// without a sheet yet, or whose sheet is wrong, shows a plain screen with a
// way back to the level selection and a console line saying why.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "level/sheet.h"
#include "services/db.h"

namespace lvl {

class Visit;

class LevelModule : public eng::SceneModule {
 public:
  explicit LevelModule(int number);
  eng::GroupPtr create() override;
  void unloadMe() override {}  // each way out stops what its visit started

  int number() const { return number_; }
  // The sheet a visit is built from: the level's own; a scene that plays a
  // level under another name (the tutorial run) gives its variant.
  virtual std::optional<Sheet> sheet() const;

  // Module state, kept for the whole run.
  std::optional<int> MiterArrowY;  // absent until the first retry or result
  Db db;                           // reopened at every set-up (and by the success panel step)
  int checkComplete = 0;
  int levelUpdate = 0;
  double carStopPart = 0;
  std::vector<double> fatakShape;  // a lowering gate's body polygon, set by its build
  double vx = 0, vy = 0;
  std::shared_ptr<Visit> visit;    // the visit shown now (or last shown)

 private:
  int number_;
};

// Registers level_1 .. level_50 with this framework (levels without a sheet
// get the "not built yet" screen). Called by the scene registry after its own
// registrations; each call gives the modules fresh state (a new run).
void registerLevelScenes();
LevelModule* levelModule(int number);

// The plain screen of a level that cannot be played: the reason and a button
// back to the level selection.
eng::GroupPtr unplayableScreen(int number, const std::string& reason);

}  // namespace lvl
