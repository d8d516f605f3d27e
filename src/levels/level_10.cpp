// Level 10: a gate hangs over the road near the start and is lowered a few
// seconds after the level is built; the car must pass under it before it is
// down. Mud lies behind the gate and a speed bump before the zone, under the
// trees.
#include "levels/sheets.h"

namespace lvl {

Sheet level10Sheet() {
  Sheet s;
  s.number = 10;
  s.worldWidth = 1920;
  s.theme = 3;
  s.floor = {{0, 645}, {795, 1325}};  // the gap 645..795 holds the mud
  s.poles = {1350, 1650, 210};        // success when 1385 < car x < 1595
  s.carX = 150;
  s.carY = 203;
  // Sounds: the bump's CollisionSound at 970, the gate's BoxHitSound at 420
  // once it is down, the mud's MudSandSound at 660.
  s.items = {
      ItemUse::of("trees"),
      ItemUse::of("speed_bump", {{"x0", 985}, {"b", 228}}),  // picture at (1030, 221)
      ItemUse::of("mud_patch", {{"x", 720}, {"y", 239.05}, {"w", 150}}),
      ItemUse::of("lowering_gate", {{"x", 520}, {"startDelay", 4000}, {"moveTime", 6000},
                                    {"ropeEndY", 80}, {"gateEndY", 195}}),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 720, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(10, level10Sheet);
}  // namespace

}  // namespace lvl
