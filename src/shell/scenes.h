// The game's scenes. registerAllScenes() registers every scene name with
// fresh module state for a new run; a scene not built yet shows a plain
// placeholder screen.
#pragma once

#include <memory>
#include <string>

#include "engine/runtime.h"

// Registers every scene; modules start with fresh state.
void registerAllScenes();
// Keeps the module for the run and registers it under the name (replacing an
// earlier registration of that name).
void addScene(const std::string& name, std::unique_ptr<eng::SceneModule> module);
// The scene name of a level: "level_12".
std::string levelSceneName(int level);
