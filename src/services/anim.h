// The services module anim, used by the menu, the level selection, every
// level and the tutorial run.
#pragma once

#include "services/anim_kit.h"
#include "services/saved_state.h"
#include "services/anim_effects.h"
#include "services/anim_panels.h"
#include "services/anim_score.h"
