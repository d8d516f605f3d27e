// Level 14: a big hump, then four speed bumps (a double bump and two single
// ones, the last ending just before the left pole), and a 270-point zone
// after them in a 1920 world.
#include "levels/sheets.h"

namespace lvl {

Sheet level14Sheet() {
  Sheet s;
  s.number = 14;
  s.worldWidth = 1920;
  s.theme = 3;
  s.floor = {{0, 2520}};        // no gap
  s.poles = {1440, 1710, 210};  // success when 1475 < car x < 1655
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // From 250 to 687.5, crest 40 above the road; picture at (480, 210), its sound at 380.
      ItemUse::of("big_hump", {{"x0", 250}, {"d", 100}}),
      // Pictures at 875, 915, 1295 and 1400; the double bump sounds once, at 815.
      ItemUse::of("speed_bump", {{"x0", 830}, {"b", 228}}),
      ItemUse::of("speed_bump", {{"x0", 870}, {"b", 228}, {"sound", false}}),
      ItemUse::of("speed_bump", {{"x0", 1250}, {"b", 228}}),
      ItemUse::of("speed_bump", {{"x0", 1355}, {"b", 228}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(14, level14Sheet);
}  // namespace

}  // namespace lvl
