// Level 27: the first windmill. Under the sky the car passes under the
// turning windmill at x 750, whose bars sweep down to the road, rolls over
// three stones and must stop between the poles at 2220 and 2420. On the first
// play the camera shows the windmill before Go is shown.
#include "levels/sheets.h"

namespace lvl {

Sheet level27Sheet() {
  Sheet s;
  s.number = 27;
  s.worldWidth = 2880;
  s.theme = 1;
  s.floor = {{0, 3000}};
  s.poles = {2220, 2420, 210};  // success when 2255 < car x < 2365
  s.carX = 150;
  s.carY = 203;
  s.items = {
      ItemUse::of("picture", {{"file", "18windmill.png"},
                              {"w", 159},
                              {"h", 117},
                              {"x", 900},
                              {"y", 140},
                              {"introOnly", true}}),
      ItemUse::of("windmill", {{"x", 750}, {"y", 165}}),  // hub at (750, 90)
      ItemUse::of("stones", {{"at", {1640, 232, 1650, 232, 2000, 232}}}),
      // To the windmill in the middle of the screen (world x -510) and back.
      ItemUse::of("camera_tour", {{"f", 750}, {"k", 240}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1000}, {"plainTime", 1000}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 1640, 60),   // the first stone
                 ProximitySound::at(&RunState::CollisionSound, 2000, 60)};  // the third stone
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(27, level27Sheet);
}  // namespace

}  // namespace lvl
