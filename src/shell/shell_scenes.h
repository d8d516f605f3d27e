// The shell's scene modules (each new instance starts with fresh module state).
#pragma once

#include <memory>
#include <string>

#include "engine/runtime.h"

std::unique_ptr<eng::SceneModule> makeLoadMenuScene();
std::unique_ptr<eng::SceneModule> makeMenuScene();
std::unique_ptr<eng::SceneModule> makeLoadLevelScene();
std::unique_ptr<eng::SceneModule> makeLevelCompleteScene();
// A plain screen for a scene that is not built yet: its name and a button
// to `backTo` (with a fade).
std::unique_ptr<eng::SceneModule> makePlaceholderScene(const std::string& name, const std::string& backTo);
