// Level 26: a skin level, two-stage with the crane. The first drive crosses
// two speed bumps and must end between the zone-1 poles at 760 and 960; the
// road breaks off at 1100 over a 300-wide gap. At the zone-1 stop the crane
// lifts the car over the gap and sets it down at 1550. The second drive
// crosses the mud at 2100 and must stop between the poles at 2370 and 2580,
// judged with the narrow margin. The car is pushed with vy 10 in both drives.
#include "levels/sheets.h"

namespace lvl {

Sheet level26Sheet() {
  Sheet s;
  s.number = 26;
  s.worldWidth = 2880;
  s.theme = 4;
  s.floor = {{0, 1100}, {1400, 625}, {2175, 1000}};  // gaps 1100..1400 (open), 2025..2175 (mud)
  s.omitMilestones = {3};                            // x 1360 stands over the gap
  s.poles = {2370, 2580, 210};                       // success when 2405 < car x < 2535
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"17lift-crane.png", 207, 108, 1020, 110};
  s.items = {
      ItemUse::of("gap_backdrop", {{"x", 1075}, {"w", 363}}),
      // Pictures at (340, 225) and (415, 225); only the first has a sound (280).
      ItemUse::of("speed_bump", {{"x0", 300}, {"b", 228}}),
      ItemUse::of("speed_bump", {{"x0", 375}, {"b", 228}, {"sound", false}}),
      ItemUse::of("mud_patch", {{"x", 2100}, {"y", 239.5}}),
      ItemUse::of("two_stage_run", {{"z1Left", 760}, {"z1Right", 960}, {"loop", "first"}, {"keepLoop", true},
                                    {"resumeCamera", "active"}, {"pushVy", 10}}),
      ItemUse::of("crane_carry", {{"x", 870}, {"y", 35}, {"hookY", 120}, {"liftCarY", 100}, {"liftY", 20},
                                  {"carryCarX", 1550}, {"carryX", 680}, {"setCarY", 203}, {"setY", 120},
                                  {"upY", 20}}),
      ItemUse::of("camera_tour", {{"f", 870}, {"k", 140}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1000}, {"plainTime", 1000}}),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 2100, 100)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(26, level26Sheet);
}  // namespace

}  // namespace lvl
