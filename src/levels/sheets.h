// The level sheets. Each level's sheet is a function in its own file
// (level_NN.cpp) listed in sheets.cpp.
#pragma once

#include <optional>

#include "level/sheet.h"

namespace lvl {

// The sheet of a level, or nothing while the level is not built yet.
std::optional<Sheet> levelSheet(int number);

Sheet level2Sheet();

}  // namespace lvl
