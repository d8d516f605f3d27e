// Level 24: the first plateau climb. The car climbs from the road at 630 to
// a flat top at y 148 (930 .. 1080), crosses a mud patch lying on the
// plateau, runs over a raised block to 1440 and down a tilted plank to the
// road, where a lowering gate at 1700 starts to close after 5 seconds of
// play and is down 7 seconds later. Behind it lies a big hump; the car must
// stop between the poles at 2500 and 2700.
#include "levels/sheets.h"

namespace lvl {

Sheet level24Sheet() {
  Sheet s;
  s.number = 24;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 3000}};
  s.poles = {2500, 2700, 210};  // success when 2535 < car x < 2645
  s.carX = 150;
  s.carY = 203;
  s.items = {
      ItemUse::of("trees"),
      // The block and the plank right after the road floor, then the
      // plank's picture and the plateau's (which also pictures the block).
      ItemUse::of("raised_block", {{"left", 1240}, {"top", 150}, {"w", 200}, {"h", 10}}),
      ItemUse::of("tilted_plank", {{"left", 1430}, {"picX", 1565}, {"picY", 190}}),
      ItemUse::of("plateau_climb", {{"x0", 630}, {"b", 231}, {"e", 230}, {"picX", 1040}, {"picY", 190}}),
      ItemUse::of("mud_patch", {{"x", 1160}, {"y", 159}}),                 // top 150, on the plateau
      ItemUse::of("big_hump", {{"x0", 1850}, {"d", 100}}),                 // CollisionSound at 1980
      ItemUse::of("lowering_gate", {{"x", 1700}, {"startDelay", 5000}, {"moveTime", 7000},
                                    {"ropeEndY", 80}, {"gateEndY", 195}}),  // BoxHitSound at 1600
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 1040, 100, true),  // 1140
      ProximitySound::at(&RunState::MudSandSound, 1160, 100),          // 1060
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(24, level24Sheet);
}  // namespace

}  // namespace lvl
