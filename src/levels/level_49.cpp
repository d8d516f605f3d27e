// Level 49: the car is created 100 above the road and falls onto it during
// the opening. Its one push must carry it over a rippled climb (to y 184 at
// 776.25) and down a ramp, across a drawbridge over the gap 1300 .. 1570 and
// through a pyramid of three boxes into the zone between the poles at 2260
// and 2490. The bridge opens 10000 ms after the build, or at once when the
// car passes the hidden star at x 450, whichever comes first.
#include "levels/sheets.h"

namespace lvl {

Sheet level49Sheet() {
  Sheet s;
  s.number = 49;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 1300}, {1570, 1500}};  // nothing under the bridge's gap
  s.omitMilestones = {3};               // x 1360 would stand over the gap
  s.poles = {2260, 2490, 210};          // success when 2295 < car x < 2435
  s.items = {
      ItemUse::of("raised_start", {{"x", 150}, {"y", 103}}),
      // The climb with its art before the road images, then the ramp from 6.25
      // before its crest with its art after the milestones.
      ItemUse::of("rough_slope", {{"form", "climb"}}),
      ItemUse::of("down_ramp", {{"x0", 770}, {"b", 215.5}, {"d", 1.5}, {"e", 250}, {"picAt", "ground"}}),
      // BoxHitSound at 1940 and 2024; brought to the front after the poles.
      ItemUse::of("wooden_boxes", {{"preset", "big"}, {"at", {2000, 213, 2048, 213, 2024, 181}},
                                   {"sounds", {1, -60, 3, 0}}}),
      ItemUse::of("gap_backdrop", {{"x", 1280}, {"w", 323}}),
      // Leaves centred at 1280 and 1600; star at (450, 190).
      ItemUse::of("drawbridge", {{"l", 1280}, {"y", 239}, {"startDelay", 10000}, {"moveTime", 10000},
                                 {"triggerX", 450}, {"triggerY", 190}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 850, 60),  // 790
      ProximitySound::at(&RunState::MudSandSound, 1280, 60),   // 1220
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(49, level49Sheet);
}  // namespace

}  // namespace lvl
