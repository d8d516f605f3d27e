// Level 23: a skin level. A speed bump, an up ramp that throws the car 40
// above the road, three stones, then a double speed bump with a loose box
// resting in its saddle, and the zone 1710 .. 1910 with the narrow margin.
// One speed has to do for all of them. No intro picture, no tour.
#include "levels/sheets.h"

namespace lvl {

Sheet level23Sheet() {
  Sheet s;
  s.number = 23;
  s.worldWidth = 2400;
  s.theme = 4;
  s.floor = {{0, 3000}};
  s.poles = {1710, 1910, 210};  // narrow margin: success when 1745 < car x < 1865
  s.carX = 150;
  s.carY = 203;
  s.items = {
      ItemUse::of("speed_bump", {{"x0", 395}}),  // picture at 435, CollisionSound at 375
      // 9 segments from (930, 235) up to (1080, 190); CollisionSound at 1097.
      ItemUse::of("up_ramp", {{"x0", 930}, {"d", 1.5}, {"e", 230}, {"soundD", -100}}),
      ItemUse::of("speed_bump", {{"x0", 1495}}),                    // CollisionSound at 1475
      ItemUse::of("speed_bump", {{"x0", 1545}, {"sound", false}}),  // the double bump's second
      ItemUse::of("stones", {{"at", {1250, 232, 1260, 232, 1270, 232}}}),
      // The box in the double bump's saddle, brought in front of the poles.
      ItemUse::of("wooden_boxes", {{"at", {1564, 201}}, {"sounds", {1, -60}}},
                  Place::AfterPoles),  // BoxHitSound at 1504
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 1250, 60)};  // the first stone
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(23, level23Sheet);
}  // namespace

}  // namespace lvl
