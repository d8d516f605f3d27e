// Level 44: a skin-level two-stage run with a drawbridge. The first drive
// jumps the 85-point gap of a half curve and must come to rest between the
// zone-1 poles at 1050 (standing lower, at y 218) and 1300: 1085 <= car x <=
// 1255 at rest, up to 1245 after rolling back. The second drive crosses the
// drawbridge over the floor gap 1700 .. 2000, passes a tower of four boxes
// and two stones and must stop between 2680 and 2850 (narrow margin). The
// bridge lies flat until 8000 ms after the zone-1 stop, or until the car
// passes the hidden star at x 1440 in either drive. No intro picture.
#include "levels/sheets.h"

namespace lvl {

Sheet level44Sheet() {
  Sheet s;
  s.number = 44;
  s.worldWidth = 2880;
  s.theme = 4;
  s.floor = {{0, 1700}, {2000, 1800}};  // the gap 1700 .. 2000 lies under the bridge
  s.omitMilestones = {4};               // x 1840 lies over the gap
  s.poles = {2680, 2850, 210};          // narrow margin: success when 2715 < car x < 2805
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // Rising half from 540 to its top at y 162 (x 690 .. 715), falling half
      // from y 160 at 800; the road runs on under both.
      ItemUse::of("half_curve", {{"x0", 540}, {"friction", 0.4}, {"fallX0", 800}, {"fallFriction", 0.6}}),
      ItemUse::of("gap_backdrop", {{"x", 1700}, {"w", 323}}),
      ItemUse::of("stones", {{"at", {2400, 232, 2500, 232}}, {"pictures", {1, 2}}, {"sizes", {36, 13, 36, 13}}}),
      // Star at (1440, 190); leaves centred at 1700 and 2020; the start timer
      // waits for the zone-1 stop.
      ItemUse::of("drawbridge", {{"l", 1700}, {"triggerX", 1440}, {"triggerY", 190}, {"startDelay", 8000},
                                 {"moveTime", 10000}, {"armOn", "zone1Stop"}}),
      ItemUse::of("two_stage_run", {{"z1Left", 1050}, {"z1Right", 1300}, {"z1LeftY", 218}, {"z1RightY", 210},
                                    {"standstillMargin", 10}, {"reversalMargin", 20},
                                    {"reversalDropsSuspend", true}}),
      // BoxHitSound at 2220 (the bottom box - 60).
      ItemUse::of("wooden_boxes", {{"at", {2280, 213, 2283, 186, 2280, 159, 2278, 131}}, {"sounds", {1, -60}}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 2400, 60),
                 ProximitySound::at(&RunState::CollisionSound, 2500, 60),
                 ProximitySound::at(&RunState::CollisionSound, 635, 200),
                 ProximitySound::at(&RunState::MudSandSound, 1700, 150, true)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(44, level44Sheet);
}  // namespace

}  // namespace lvl
