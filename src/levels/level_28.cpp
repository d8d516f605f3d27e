// Level 28: a big hump with two stones on its falling flank, a long up ramp
// onto two raised blocks, the second lower than the first, and right after
// them a collapsing plank that gives way under the approaching car; after a
// flat stretch the zone lies between 2500 and 2700. Six trees stand behind.
#include "levels/sheets.h"

namespace lvl {

Sheet level28Sheet() {
  Sheet s;
  s.number = 28;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 3000}};
  s.poles = {2500, 2700, 210};  // success when 2535 < car x < 2645
  s.carX = 150;
  s.carY = 203;
  s.items = {
      ItemUse::of("trees"),
      // Cosine strip from (550, 240) over y 190 at 768.75 to (987.5, 239.6);
      // its picture at (780, 210), its sound at 630.
      ItemUse::of("big_hump", {{"x0", 550}, {"d", 150}}),
      // From (1430, 235) rising to (1605, 165), 3 above the first block; its
      // picture is drawn with the obstacle art below, its sound at 1415.
      ItemUse::of("up_ramp", {{"x0", 1430}, {"d", 2}, {"e", 350}, {"art", false}, {"picX", 1515},
                              {"soundD", 100}}),
      ItemUse::of("raised_block", {{"left", 1605}, {"top", 168}, {"w", 200}, {"h", 70}}),
      ItemUse::of("raised_block", {{"left", 1805}, {"top", 185}, {"w", 150}, {"h", 50}}),
      ItemUse::of("stones", {{"at", {850, 200, 860, 205}}}),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 200}, {"h", 56}, {"x", 1515}, {"y", 205},
                              {"xScale", -1}, {"yScale", 1.4}, {"cutAtRoad", true}}),
      ItemUse::of("picture", {{"file", "slope_rect.png"}, {"w", 200}, {"h", 66}, {"x", 1705}, {"y", 200},
                              {"joinLeft", true}, {"cutAtRoad", true}}),  // the ramp runs on into it
      ItemUse::of("picture", {{"file", "slope_rect.png"}, {"w", 150}, {"h", 50}, {"x", 1880}, {"y", 208},
                              {"cutAtRoad", true}}),
      // The threshold is the second block's centre x plus 50.
      ItemUse::of("collapsing_plank", {{"p", 1960}, {"threshold", 1880 + 50}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 860, 60),    // the second stone
                 ProximitySound::at(&RunState::CollisionSound, 1515, 300, true),  // on the first block
                 ProximitySound::at(&RunState::CollisionSound, 1515, 400, true)};  // at the plank
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(28, level28Sheet);
}  // namespace

}  // namespace lvl
