// Level 37: a ramp jump. A long up ramp, an open gap of 155 above the road,
// and a long down ramp that starts a little higher than the up ramp ends;
// further on a pyramid of three boxes, and the zone at the far right, 2650 to
// 2850. A car too slow for the gap drops to the road and meets the open
// wedge under the down ramp.
#include "levels/sheets.h"

namespace lvl {

Sheet level37Sheet() {
  Sheet s;
  s.number = 37;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 3000}};
  s.poles = {2650, 2850, 210};  // success when 2685 < car x < 2795
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // From (1030, 235) rising to (1205, 165); its sound at 1057.
      ItemUse::of("up_ramp", {{"x0", 1030}, {"d", 2}, {"e", 350}, {"art", false}, {"picX", 1117}}),
      // From (1360, 160.5) falling to (1535, 230.5), 30 deep.
      ItemUse::of("down_ramp", {{"x0", 1360}, {"b", 190.5}, {"d", 2}, {"e", 350}, {"art", false}}),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 182}, {"h", 56}, {"x", 1117}, {"y", 205},
                              {"xScale", -1}, {"yScale", 1.4}, {"cutAtRoad", true}}),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 182}, {"h", 56}, {"x", 1450}, {"y", 200},
                              {"xScale", 1.1}, {"yScale", 1.4}, {"cutAtRoad", true}}),
      // Two on the road and one on top; drawn over the poles; BoxHitSound at 1960.
      ItemUse::of("wooden_boxes", {{"preset", "big"},
                                   {"at", {2020, 212, 2052, 212, 2036, 180}},
                                   {"sounds", {1, -60}}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(37, level37Sheet);
}  // namespace

}  // namespace lvl
