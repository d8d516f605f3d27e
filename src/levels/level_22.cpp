// Level 22: a big hump, a lowering gate at 1010 that starts down 5 seconds
// into the play, a speed bump, then a sand lid in front of a trapdoor over a
// pit. Once the car is past x 2300 the trapdoor gives way and the car must
// come to rest on the pit floor between the poles, which stand down in the
// pit. There is no floor beyond the short road piece after the pit (2520).
// No intro picture, no tour, and Go leaves the row's levelPlay alone.
#include "levels/sheets.h"

namespace lvl {

Sheet level22Sheet() {
  Sheet s;
  s.number = 22;
  s.worldWidth = 2880;
  s.theme = 1;
  // The sand lid closes 2080 .. 2230, the trapdoor piece 2230 .. 2420.
  s.floor = {{0, 2080}, {2420, 100}};
  s.poles = {2060, 2290, 280};  // success when 2095 < car x < 2255, below the road
  s.carX = 150;
  s.carY = 203;
  s.goWritesLevelPlay = false;
  s.items = {
      ItemUse::of("big_hump", {{"x0", 350}, {"d", 100}}),  // CollisionSound at 480
      ItemUse::of("speed_bump", {{"x0", 1615}}),           // CollisionSound at 1600
      ItemUse::of("trapdoor_pit", {{"triggerX", 2300},
                                   {"pieceLeft", 2230},
                                   {"pieceWidth", 190},
                                   {"pieceHeight", 1},
                                   {"artX", 2230},
                                   {"pitLeft", 2040},
                                   {"pitWidth", 260},
                                   {"slantLeft", 2270}}),
      ItemUse::of("sand_patch", {{"x", 2155}, {"y", 235.5}, {"h", 10}}),  // the lid, top 230.5
      ItemUse::of("lowering_gate", {{"x", 1010}, {"startDelay", 5000}, {"moveTime", 7000},
                                    {"ropeEndY", 80}, {"gateEndY", 195}}),  // BoxHitSound at 910
      ItemUse::of("sunken_zone"),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 2155, 60)};  // 2095
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(22, level22Sheet);
}  // namespace

}  // namespace lvl
