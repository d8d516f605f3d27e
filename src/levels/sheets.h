// The level sheets. Each level's sheet is a function in its own file
// (level_NN.cpp) listed in sheets.cpp. To add a level: write its sheet there
// (objects and rules of that level alone as local items in the same file),
// add its case below; an item a level is the first to use goes into a file
// of its own in src/levels/, registered in catalogue.cpp. A level without a
// case shows the "not built yet" screen; check a new level with the probe.
#pragma once

#include <functional>
#include <optional>

#include "level/sheet.h"

namespace lvl {

// The sheet of a level, or nothing while the level is not built yet.
std::optional<Sheet> levelSheet(int number);

Sheet level1Sheet();
Sheet level2Sheet();
Sheet level3Sheet();
Sheet level4Sheet();
Sheet level5Sheet();
Sheet level6Sheet();
Sheet level7Sheet();
Sheet level8Sheet();
Sheet level9Sheet();
Sheet level10Sheet();
Sheet level11Sheet();
Sheet level12Sheet();
Sheet level13Sheet();
Sheet level14Sheet();
Sheet level16Sheet();
Sheet level17Sheet();
Sheet level18Sheet();
Sheet level20Sheet();
Sheet level15Sheet();
Sheet level21Sheet();
Sheet level24Sheet();
Sheet level19Sheet();
Sheet level26Sheet();
Sheet level22Sheet();
Sheet level23Sheet();
Sheet level25Sheet();
Sheet level29Sheet();
Sheet level32Sheet();
Sheet level35Sheet();

// Tests: makes levelSheet(number) ask the function instead (an empty
// function gives the level its own sheet back).
void setSheetOverride(int number, std::function<std::optional<Sheet>()> make);

}  // namespace lvl
