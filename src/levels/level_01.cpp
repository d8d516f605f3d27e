// Level 1: a flat road of theme 1 without obstacles, the zone in the middle of
// a 1920 world, played under the tutorial overlay. The tutorial run (the scene
// help) plays the same sheet with its own differences (level/help_scene.cpp).
#include "levels/sheets.h"

namespace lvl {

Sheet level1Sheet() {
  Sheet s;
  s.number = 1;
  s.worldWidth = 1920;
  s.theme = 1;
  s.backdropHeight = 231;      // level 1 draws its sky 231 high
  s.floor = {{0, 2020}};       // one rectangle, W + 100 long, without a gap
  s.poles = {1090, 1390, 210}; // success when 1125 < car x < 1335
  s.carX = 150;
  s.carY = 203;
  // The overlay's opening wait takes the place of the intro pan; its
  // close-skip button leads on to level 2.
  s.items = {ItemUse::of("tutorial_overlay", {{"closeSkip", "nextLevel"}})};
  s.goTapSound = true;
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(1, level1Sheet);
}  // namespace

}  // namespace lvl
