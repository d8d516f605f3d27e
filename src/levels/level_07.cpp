// Level 7: a short course under the trees. One speed bump just after the
// start, a ridge of three bumps from x 705 to 868, then the zone; the road
// has no gap. The car needs enough speed for the four bumps, which brake it,
// and little enough to come to rest between the poles.
#include "levels/sheets.h"

namespace lvl {

Sheet level7Sheet() {
  Sheet s;
  s.number = 7;
  s.worldWidth = 1920;
  s.theme = 3;
  s.floor = {{0, 2020}};
  s.poles = {990, 1290, 210};  // success when 1025 < car x < 1235
  s.carX = 150;
  s.carY = 203;
  // The bumps' sounds play at the pictures' x - 60: 240, 690 and 770; the
  // middle picture of the ridge (790) has none.
  s.items = {
      ItemUse::of("trees"),
      ItemUse::of("speed_bump", {{"x0", 255}, {"b", 228}}),
      ItemUse::of("speed_bump", {{"x0", 705}, {"b", 228}}),
      ItemUse::of("speed_bump", {{"x0", 745}, {"b", 228}, {"sound", false}}),
      ItemUse::of("speed_bump", {{"x0", 785}, {"b", 228}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(7, level7Sheet);
}  // namespace

}  // namespace lvl
