// Level 9: a skin-4 level. Right after the start a sand patch fills a gap of
// the road and brakes the car from its first metres; then a single speed
// bump, a double bump just before the zone, and the zone, judged with the
// narrow margin.
#include "levels/sheets.h"

namespace lvl {

Sheet level9Sheet() {
  Sheet s;
  s.number = 9;
  s.worldWidth = 1920;
  s.theme = 4;
  s.floor = {{0, 225}, {375, 1745}};  // the gap 225..375 holds the sand
  s.poles = {1390, 1690, 210};        // success when 1425 < car x < 1645
  s.carX = 150;
  s.carY = 203;
  // Bump pictures at (695, 224), (1195, 224) and (1235, 224), a point above
  // the skin's usual b - 3; sounds at 635 and 1135, none for the second of
  // the double bump.
  s.items = {
      ItemUse::of("sand_patch", {{"x", 300}}),
      ItemUse::of("speed_bump", {{"x0", 655}, {"b", 228}, {"picY", 224}}),
      ItemUse::of("speed_bump", {{"x0", 1155}, {"b", 228}, {"picY", 224}}),
      ItemUse::of("speed_bump", {{"x0", 1195}, {"b", 228}, {"picY", 224}, {"sound", false}}),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 300, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(9, level9Sheet);
}  // namespace

}  // namespace lvl
