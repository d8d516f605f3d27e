// The level sheets by number. The level scene asks here for the sheet of the
// level it builds; the levels put their sheets here themselves: each
// level's file registers its sheet once, next to it,
//
//   [[maybe_unused]] const bool kRegistered = registerSheet(27, level27Sheet);
//
// so adding a level touches no list. A level with no sheet shows the
// "not built yet" screen.
#pragma once

#include <functional>
#include <optional>

#include "level/sheet.h"

namespace lvl {

// Registers the sheet of a level. Refused (false, with a console line) for a
// number outside 1..50 or one that already has its sheet.
bool registerSheet(int number, Sheet (*make)());

// The sheet of a level, or nothing while the level is not built yet.
std::optional<Sheet> levelSheet(int number);

// Tests: makes levelSheet(number) ask the function instead (an empty
// function gives the level its own sheet back).
void setSheetOverride(int number, std::function<std::optional<Sheet>()> make);

}  // namespace lvl
