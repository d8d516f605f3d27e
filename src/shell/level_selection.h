// The level selection: 50 level buttons on three pages of 20, with locks and
// the best stars of each unlocked level, paging buttons and the Menu button.
#pragma once

#include <memory>
#include <vector>

#include "engine/runtime.h"

// The scene module `levelSelection` (fresh module state).
std::unique_ptr<eng::SceneModule> makeLevelSelectionScene();

namespace levelselect {
// Page (1-3) of a level's button, and the button's centre in the pages layer
// (three screens wide: page p starts at x 480 (p - 1)).
int pageOf(int level);
void buttonCentre(int level, double& x, double& y);
// The page shown on entry for currLevel: 2 for 21-40, 3 for 41-50, else 1.
int startPage(int currLevel);
// Levels 1 to the bound are unlocked: the stored progress plus 1, floored by
// the checkpoint list (the largest entry below it, plus 1).
int unlockBound(int progressLevel, const std::vector<int>& checkPoints);
}  // namespace levelselect
