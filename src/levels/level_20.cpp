// Level 20: an up ramp onto a breaking bridge over the floor gap 1300 ..
// 1570, a down ramp back to the road, a big hump, a stack of three boxes and
// a single box, then the zone 2650 .. 2850 of a 2880 world. The deck breaks
// from its left end 10000 ms after the build, or at once when the car passes
// the hidden star at x 250. Go leaves the row's levelPlay as it is.
#include "levels/sheets.h"

namespace lvl {

Sheet level20Sheet() {
  Sheet s;
  s.number = 20;
  s.worldWidth = 2880;
  s.theme = 2;
  s.floor = {{0, 1300}, {1570, 1550}};  // the gap 1300 .. 1570 lies under the bridge
  s.omitMilestones = {3};               // x 1360 lies over the gap
  s.poles = {2650, 2850, 210};          // success when 2685 < car x < 2795
  s.carX = 150;
  s.carY = 203;
  s.goWritesLevelPlay = false;
  s.items = {
      // Top from (1030, 235) to (1180, 190); art at (1097, 215), its sound at 1037.
      ItemUse::of("up_ramp", {{"x0", 1030}, {"b", 260}, {"d", 1.5}, {"e", 230}, {"sound", false}}),
      // Top from (1670, 185.5) down to (1836.67, 235.5); art at (1750, 210).
      ItemUse::of("down_ramp", {{"x0", 1670}, {"b", 215.5}, {"d", 1.5}, {"e", 250}}),
      ItemUse::of("gap_backdrop", {{"x", 1205}, {"w", 453}}),
      // From 2000 to 2437.5; picture at (2230, 210), its sound at 2130.
      ItemUse::of("big_hump", {{"x0", 2000}, {"d", 100}, {"sound", false}}),
      // Planks from 1190 to 1670 at y 185; star at (250, 190).
      ItemUse::of("breaking_bridge", {{"deckX", 1190}, {"deckY", 185}, {"triggerX", 250}, {"triggerY", 190}}),
      // Drawn over the poles and the zone bar.
      ItemUse::of("wooden_boxes", {{"preset", "big"}, {"at", {2480, 212, 2480, 180, 2480, 148, 2600, 213}}}),
  };
  // In the camera handler's order; the box marks are the boxes' build x.
  s.proximity = {
      ProximitySound::at(&RunState::BoxHitSound, 2480, 60),
      ProximitySound::at(&RunState::CollisionSound, 1097, 60),
      ProximitySound::at(&RunState::BoxHitSound, 2600, 60),
      ProximitySound::at(&RunState::CollisionSound, 2230, 100),
      ProximitySound::at(&RunState::MudSandSound, 1205, 150, true),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(20, level20Sheet);
}  // namespace

}  // namespace lvl
