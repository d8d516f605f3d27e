// Level 8: the first lowering gate. After a speed bump the car must pass
// under the gate at x 1010 before it comes down (it starts lowering 5000 ms
// after the scene is built and is down 7010 ms later), then stop between the
// poles at 1280 and 1580. On the first play the camera tour shows the gate.
#include "levels/sheets.h"

namespace lvl {

Sheet level8Sheet() {
  Sheet s;
  s.number = 8;
  s.worldWidth = 1920;
  s.theme = 3;
  s.floor = {{0, 2120}};
  s.poles = {1280, 1580, 210};  // success when 1315 < car x < 1525
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"5Falling-Rocks.png", 148, 102, 1150, 80};
  s.items = {
      ItemUse::of("speed_bump", {{"x0", 615}, {"b", 228}}),  // picture at (660, 221), sound at 600
      ItemUse::of("lowering_gate", {{"x", 1010}, {"startDelay", 5000}, {"moveTime", 7000},
                                    {"ropeEndY", 80}, {"gateEndY", 195}}),  // its sound at 910
      ItemUse::of("camera_tour", {{"f", 1010}, {"k", 240}, {"tourTime", 1000}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(8, level8Sheet);
}  // namespace

}  // namespace lvl
