// Level 2: the first obstacle, a patch of sand in a gap of the road shortly
// after the start; the zone lies in the middle of a 1920 world.
#include "levels/sheets.h"

namespace lvl {

Sheet level2Sheet() {
  Sheet s;
  s.number = 2;
  s.worldWidth = 1920;
  s.theme = 3;
  s.floor = {{0, 325}, {475, 1550}};  // the gap 325..475 holds the sand
  s.poles = {1090, 1390, 210};        // success when 1125 < car x < 1335
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"1sand.png", 127, 100, 370, 170};
  s.items = {ItemUse::of("sand_patch", {{"x", 400}})};
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 400, 60)};
  s.goTapSound = true;
  s.suspendStopsMusic = true;
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(2, level2Sheet);
}  // namespace

}  // namespace lvl
