/*
 * Looks levels up in four fixed lists, which together hold each level from 1 to 50 exactly once.
 */
#include "services/themes.h"

#include <algorithm>

namespace {
const std::vector<int> kTheme1{1, 12, 15, 18, 22, 25, 27, 29, 31, 36, 41, 43, 46, 50};
const std::vector<int> kTheme2{3, 6, 13, 20, 34, 38, 45, 47};
const std::vector<int> kTheme3{2, 5, 7, 8, 10, 14, 16, 19, 21, 24, 28, 30, 32, 35, 37, 40, 42, 49};
const std::vector<int> kTheme4{4, 9, 11, 17, 23, 26, 33, 39, 44, 48};
// themeLevels() returns a reference, so an unknown theme needs an empty list that lasts.
const std::vector<int> kNone;

bool contains(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }
}  // namespace

const std::vector<int>& themeLevels(int theme) {
  switch (theme) {
    case 1: return kTheme1;
    case 2: return kTheme2;
    case 3: return kTheme3;
    case 4: return kTheme4;
    default: return kNone;
  }
}

int levelTheme(int level) {
  // Level 13 is not in list 1 but is in list 2, giving 2; level 51 is in none, giving 0.
  for (int t = 1; t <= 4; ++t)
    if (contains(themeLevels(t), level)) return t;
  return 0;
}

std::string themeLoadingPicture(int theme) {
  if (theme < 1 || theme > 4) theme = 1;
  return "loading_" + std::to_string(theme) + ".png";
}

const std::vector<int>& skinLevels() { return kTheme4; }

bool isSkinLevel(int level) { return contains(kTheme4, level); }
