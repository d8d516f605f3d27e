// Level 21: the first rough slope. The car climbs a rippled slope from the
// road at 541 to a crest at (776.25, 184), 46 above the road, runs down a
// ramp back to the road at 918, crosses a mud patch in the floor gap 1650 ..
// 1800 and must stop between the poles at 2080 and 2300. On the first play
// an intro picture stands over the slope and the camera tour shows it.
#include "levels/sheets.h"

namespace lvl {

Sheet level21Sheet() {
  Sheet s;
  s.number = 21;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 1650}, {1800, 1500}};  // the mud fills 1650 .. 1800
  s.poles = {2080, 2300, 210};          // success when 2115 < car x < 2245
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"15rough-slope.png", 140, 103, 750, 120};
  s.items = {
      ItemUse::of("trees"),
      // Strips: the slope first, then the ramp from 6.25 before its crest.
      // The ramp's picture goes in before the slope's.
      ItemUse::of("rough_slope", {{"form", "climb"}, {"art", false}}),
      ItemUse::of("down_ramp", {{"x0", 770}, {"b", 215.5}, {"d", 1.5}, {"e", 250}, {"picX", 850}, {"picY", 210}}),
      ItemUse::of("picture", {{"file", "slope_33.png"}, {"w", 469}, {"h", 101}, {"x", 550}, {"y", 235},
                              {"xScale", -1}},
                  Place::AfterFloor),
      ItemUse::of("mud_patch", {{"x", 1725}, {"y", 239}}),
      ItemUse::of("camera_tour", {{"f", 550}, {"k", 50}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1000}, {"plainTime", 1000}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::MudSandSound, 1725, 100),   // 1625
      ProximitySound::at(&RunState::CollisionSound, 550, 60),   // 490
      ProximitySound::at(&RunState::CollisionSound, 550, 260),  // 290
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(21, level21Sheet);
}  // namespace

}  // namespace lvl
