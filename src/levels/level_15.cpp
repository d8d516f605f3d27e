// Level 15: the first road ditch. Past a row of four stones the road floor
// stops at 960 and a U-shaped trough takes the car down and up again to the
// road at 1310; after a run of eight stones the car must stop between the
// poles at 1725 and 2005. Too little speed and the car rolls back into the
// ditch; too much and it runs past the zone. On the first play an intro
// picture stands over the ditch and the camera tour shows it.
#include "levels/sheets.h"

namespace lvl {

Sheet level15Sheet() {
  Sheet s;
  s.number = 15;
  s.worldWidth = 2400;
  s.theme = 1;
  s.floor = {{0, 960}, {1310, 1620}};  // the ditch fills 960 .. 1310
  s.poles = {1725, 2005, 210};         // success when 1760 < car x < 1950
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // Strip from (960, 229) down to 270.92 at 1135 and up to 1310; its
      // picture after the milestones.
      ItemUse::of("road_ditch", {{"x0", 960}, {"b", 271}, {"picX", 1140}, {"picY", 227}}),
      ItemUse::of("picture", {{"file", "10Road-ditch.png"}, {"w", 184}, {"h", 89}, {"x", 1170}, {"y", 150},
                              {"introOnly", true}}),
      ItemUse::of("stones", {{"at", {410, 232, 420, 232, 430, 232, 440, 232}}}),
      ItemUse::of("stones", {{"at", {1415, 232, 1430, 232, 1445, 232, 1460, 232}}}),
      ItemUse::of("stones", {{"at", {1475, 232, 1490, 232, 1505, 232, 1520, 232}}}),
      ItemUse::of("camera_tour", {{"f", 1140}, {"k", 240}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 420, 60),   // 360
      ProximitySound::at(&RunState::CollisionSound, 1415, 60),  // 1355
      ProximitySound::at(&RunState::CollisionSound, 1460, 60),  // 1400
      ProximitySound::at(&RunState::CollisionSound, 1520, 100), // 1420
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(15, level15Sheet);
}  // namespace

}  // namespace lvl
