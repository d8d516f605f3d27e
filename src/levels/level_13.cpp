// Level 13: the first jump. An up ramp throws the car over a 270-point floor
// gap; after it come a pyramid of three wooden boxes and a speed bump, and
// the zone lies at the far right end of a 2880 world. On the first play the
// camera tour shows the ramp under the intro picture.
#include "levels/sheets.h"

namespace lvl {

Sheet level13Sheet() {
  Sheet s;
  s.number = 13;
  s.worldWidth = 2880;
  s.theme = 2;
  s.floor = {{0, 820}, {1090, 2200}};  // the gap 820 .. 1090 has nothing under it
  s.omitMilestones = {2};              // x 880 lies over the gap
  s.poles = {2650, 2850, 210};         // success when 2685 < car x < 2795
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // Top edge from (630, 235) to (780, 190); art at (697, 215), its sound at 637.
      ItemUse::of("up_ramp", {{"x0", 630}, {"b", 260}, {"d", 1.5}, {"e", 230}}),
      ItemUse::of("gap_backdrop", {{"x", 775}, {"w", 363}}),  // 775 .. 1138
      // Strip from 2195; picture at (2240, 221), its sound at 2180.
      ItemUse::of("speed_bump", {{"x0", 2195}, {"b", 228}}),
      ItemUse::of("wooden_boxes", {{"preset", "big"},
                                   {"at", {1520, 212, 1552, 212, 1536, 180}},
                                   {"sounds", {1, -60}}}),  // BoxHitSound at 1460
      ItemUse::of("picture", {{"file", "9stiff-slope.png"},
                              {"w", 170},
                              {"h", 89},
                              {"x", 850},
                              {"y", 120},
                              {"introOnly", true}}),
      ItemUse::of("camera_tour", {{"f", 697}, {"k", 140}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1000}, {"plainTime", 1000}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(13, level13Sheet);
}  // namespace

}  // namespace lvl
