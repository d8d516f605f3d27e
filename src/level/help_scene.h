// The tutorial run, the scene help: level 1 started from the menu's Help
// button, under the same tutorial overlay. It records its attempts, score,
// stars and progress as level 1's and differs from level 1 only in its title
// ("Tutorials"), in setting HelpsPopup (so its level-complete panel takes the
// tutorial layout) and in its close-skip button leading back to the menu.
#pragma once

#include <memory>

#include "engine/runtime.h"

namespace lvl {

std::unique_ptr<eng::SceneModule> makeHelpScene();

}  // namespace lvl
