// Level 42: the rough base. From the start the car crosses a mud patch
// (350 .. 500), takes a ramp jump (up 1030 .. 1180 to y 190, down from 1370
// at 185.5 to the road at 1518), crosses the rough base (2090 .. 2453) and
// must stop between the poles at 2610 and 2820. On the first play an intro
// picture stands over the rough base and the camera tour shows it.
#include "levels/sheets.h"

namespace lvl {

Sheet level42Sheet() {
  Sheet s;
  s.number = 42;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 350}, {500, 2600}};  // the mud fills 350 .. 500
  s.poles = {2610, 2820, 210};        // success when 2645 < car x < 2765
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // Strips: the up ramp, the down ramp, then the rough base's plate and bump.
      ItemUse::of("up_ramp", {{"x0", 1030}, {"b", 260}, {"d", 1.5}, {"e", 230}}),  // sound at 1037
      ItemUse::of("down_ramp", {{"x0", 1370}, {"b", 215.5}, {"d", 1.5}, {"e", 250}}),
      // The intro picture after the milestones, under the rough-base art.
      ItemUse::of("picture", {{"file", "22roughbase.png"}, {"w", 183}, {"h", 85}, {"x", 2400}, {"y", 150},
                              {"introOnly", true}},
                  Place::AfterGround),
      ItemUse::of("rough_base"),  // sounds at 2200 and 2360
      ItemUse::of("mud_patch", {{"x", 425}, {"y", 239.5}}),
      ItemUse::of("camera_tour", {{"f", 2300}, {"k", 240}, {"tourTime", 1000}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 1450, 60, true),  // the down ramp: 1510
      ProximitySound::at(&RunState::MudSandSound, 425, 60),           // 365
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(42, level42Sheet);
}  // namespace

}  // namespace lvl
