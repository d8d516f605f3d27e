// Level 50, the last level. The car starts right in front of the gap 300 ..
// 500, which a falling block closes 6000 ms after the build (it waits 3000
// ms, then falls for 3000 ms). Behind the gap the road climbs a plateau onto
// a raised block with a sand patch, runs down a tilted plank with three
// stones into a windmill whose bars sweep the road, dips through a road
// ditch and ends in the zone 2500 .. 2720. A pass shows the game-complete
// panel; the level offers no Next and no skip. No intro picture, no tour.
#include "levels/sheets.h"

namespace lvl {

Sheet level50Sheet() {
  Sheet s;
  s.number = 50;
  s.worldWidth = 2880;
  s.theme = 1;
  // The gaps 300 .. 500 (the falling cover) and 1970 .. 2320 (the ditch).
  s.floor = {{0, 300}, {500, 1470}, {2320, 900}};
  s.omitMilestones = {1};       // x 400 stands over the gap
  s.poles = {2500, 2720, 210};  // success when 2535 < car x < 2665
  s.carX = 150;
  s.carY = 203;
  // In drawing order: block and plank, then the climb's art over them; the
  // ditch's art and the cover's road art under the milestones.
  s.items = {
      ItemUse::of("raised_block", {{"left", 920}, {"top", 150}, {"w", 480}, {"h", 50}}),
      // From the block's right end (1399.4, 149.9) down to (1689.2, 227.5).
      ItemUse::of("tilted_plank", {{"left", 1393}, {"picX", 1540}}),
      // From (630, 231) up to (930, 148), flat to (980, 148).
      ItemUse::of("plateau_climb", {{"x0", 630}, {"e", 180}, {"picW", 754}, {"picX", 1025}}),
      ItemUse::of("road_ditch", {{"x0", 1970}, {"picAt", "road"}}),
      ItemUse::of("falling_gap_cover", {{"g", 400}, {"d", 3000}, {"t", 3000}, {"skyX", 420}, {"roadX", 395}}),
      ItemUse::of("windmill", {{"x", 1700}, {"y", 155}}),
      ItemUse::of("stones", {{"at", {1530, 188, 1550, 192, 1570, 198}}}),
      // The sand on the block: a picture showing 6 above the patch, behind it.
      ItemUse::of("picture", {{"file", "sand.png"}, {"w", 160}, {"h", 18}, {"x", 1200}, {"y", 153}}),
      ItemUse::of("sand_patch", {{"x", 1200}, {"y", 159}}),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 1200, 60),
                 ProximitySound::at(&RunState::CollisionSound, 1530, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(50, level50Sheet);
}  // namespace

}  // namespace lvl
