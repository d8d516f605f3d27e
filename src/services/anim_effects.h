// The result effects: fireworks for a three-star success, the retry-bonus
// badge, and the blast where the car was when a run fails. Each returns a new
// group for the level's HUD group (screen positions on the 480 x 320 stage).
#pragma once

#include "engine/display.h"

namespace anim {

// Three bursts of stars and sparks; plays the fireworks sound. A second call
// while the first call's effects still exist reuses its emitters and types.
eng::GroupPtr fireWorks();

// Smoke, fire and sparks at the car's place on the screen.
eng::GroupPtr CarBlast(double carX, double carY, double worldWidth);
// The screen x of the blast: 240 while the camera follows the car, further
// right once the world is scrolled to its right end.
double carBlastScreenX(double carX, double worldWidth);

// The retry bonus just earned ("10000.png", "5000.png", "2500.png"), growing
// in after 800 ms; an empty group from the fourth counted attempt on.
eng::GroupPtr textCandyAnim();

}  // namespace anim
