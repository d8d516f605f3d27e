// Level 40: a short flat road with a big hump (370 .. 807.5), a speed bump
// (1055 .. 1138.33) and two stones (1400, 1430) one after the other; the car
// must stop between the poles at 1580 and 1870 of a 1920 world.
#include "levels/sheets.h"

namespace lvl {

Sheet level40Sheet() {
  Sheet s;
  s.number = 40;
  s.worldWidth = 1920;
  s.theme = 3;
  s.floor = {{0, 2120}};
  s.poles = {1580, 1870, 210};  // success when 1615 < car x < 1815
  s.carX = 150;
  s.carY = 203;
  s.items = {
      ItemUse::of("trees"),
      ItemUse::of("big_hump", {{"x0", 370}, {"d", 60}}),  // picture at (600, 210), sound at 540
      ItemUse::of("speed_bump", {{"x0", 1055}}),          // picture at (1100, 221), sound at 1040
      ItemUse::of("stones", {{"at", {1400, 232, 1430, 232}}, {"pictures", {1, 2}}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 1400, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(40, level40Sheet);
}  // namespace

}  // namespace lvl
