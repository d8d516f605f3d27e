// Level 5: an unbroken road with a row of four stones early on and one speed
// bump shortly before the zone, which lies near the right end of a 1920 world.
#include "levels/sheets.h"

namespace lvl {

Sheet level5Sheet() {
  Sheet s;
  s.number = 5;
  s.worldWidth = 1920;
  s.theme = 3;
  s.floor = {{0, 2020}};       // no gap; the floor ends at x 2020
  s.poles = {1450, 1750, 210};  // success when 1485 < car x < 1695
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // Strip from 1195 to 1278.3; picture at (1240, 221), its sound at 1180.
      ItemUse::of("speed_bump", {{"x0", 1195}, {"b", 228}}),
      ItemUse::of("stones", {{"at", {650, 232, 660, 230, 670, 232, 680, 230}}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 650, 60)};  // the first stone
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(5, level5Sheet);
}  // namespace

}  // namespace lvl
