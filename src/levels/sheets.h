// The level sheets' own functions, one per level (level_NN.cpp), for the
// tests that take a level's sheet and change it. Each file registers its
// sheet into the level scene's registry itself (level/sheet_registry.h).
// To add a level: write its sheet in level_NN.cpp with its registration
// line (objects and rules of that level alone as local items in the same
// file); an item a level is the first to use goes into a file of its own in
// src/levels/, registered in catalogue.cpp. Check a new level with the probe.
#pragma once

#include "level/sheet_registry.h"

namespace lvl {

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
Sheet level15Sheet();
Sheet level16Sheet();
Sheet level17Sheet();
Sheet level18Sheet();
Sheet level19Sheet();
Sheet level20Sheet();
Sheet level21Sheet();
Sheet level22Sheet();
Sheet level23Sheet();
Sheet level24Sheet();
Sheet level25Sheet();
Sheet level26Sheet();
Sheet level27Sheet();
Sheet level28Sheet();
Sheet level30Sheet();
Sheet level31Sheet();
Sheet level34Sheet();
Sheet level37Sheet();

// Level 34's upright check: the car's angle reduced to (-180, 180].
double uprightAngle(double rotation);

}  // namespace lvl
