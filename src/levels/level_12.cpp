// Level 12: a two-part hill, a row of three stones, then a trapdoor over a
// pit. The car must pass x 1800, where the trapdoor opens, drop into the pit
// and come to rest on its floor between the poles, which stand down in the
// pit with the left one under the road. A stop on the road fails wherever it
// is. The opening jumps to the left pole itself, not 150 before it.
#include "levels/sheets.h"

namespace lvl {

Sheet level12Sheet() {
  Sheet s;
  s.number = 12;
  s.worldWidth = 2400;
  s.theme = 1;
  // The trapdoor's road piece closes 1750 .. 1940; the floor ends at 2440.
  s.floor = {{0, 1750}, {1940, 500}};
  s.poles = {1580, 1810, 280};  // success when 1615 < car x < 1755, below the road
  s.carX = 150;
  s.carY = 203;
  s.introPan.jumpX = -1580;
  s.items = {
      ItemUse::of("trapdoor_pit", {{"triggerX", 1800},
                                   {"pieceLeft", 1750},
                                   {"pieceWidth", 190},
                                   {"artX", 1750},
                                   {"pitLeft", 1560},
                                   {"pitWidth", 260},
                                   {"slantLeft", 1790}}),
      // The intro picture stands over the pit, so it is drawn after the pit art.
      ItemUse::of("picture", {{"file", "8reverse-Slope.png"},
                              {"w", 243},
                              {"h", 101},
                              {"x", 1850},
                              {"y", 140},
                              {"introOnly", true}}),
      // Rising strip from (700, 240) to the crest at 170, falling strip from
      // 920 down to the road, both before the floor; its picture at (960,
      // 200) comes after the pit's planks; its sound at 860.
      ItemUse::of("two_part_hill", {{"x0", 700}, {"d", 100}}),
      ItemUse::of("stones", {{"at", {1480, 232, 1510, 232, 1540, 232}}}),
      ItemUse::of("sunken_zone"),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 1510, 60)};  // the second stone
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(12, level12Sheet);
}  // namespace

}  // namespace lvl
