// Each level's theme (its loading picture and scenery) and the skin levels,
// which draw their chrome with the second image set ("_4" / "-4").
#pragma once

#include <string>
#include <vector>

// 1..4, or 0 for a number in no theme list.
int levelTheme(int level);
// "loading_1.png" .. "loading_4.png"; the first for theme 0.
std::string themeLoadingPicture(int theme);
const std::vector<int>& themeLevels(int theme);
// Levels 4, 9, 11, 17, 23, 26, 33, 39, 44, 48.
const std::vector<int>& skinLevels();
bool isSkinLevel(int level);
