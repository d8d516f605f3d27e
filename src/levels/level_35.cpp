// Level 35: theme 3. The car climbs a rough slope whose earth is drawn as
// dense brown lines, crosses a plateau 45 above the road, runs down a short
// ramp, goes over one hump of the tall wave and must stop between the poles
// at 2300 and 2500 (2335 < car x < 2445). No timers or triggers.
#include "levels/sheets.h"

namespace lvl {

Sheet level35Sheet() {
  Sheet s;
  s.number = 35;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 3000}};
  s.poles = {2300, 2500, 210};
  s.items = {
      // The plateau between the slope's top (776.25, 184) and the ramp.
      ItemUse::of("raised_block", {{"left", 780}, {"top", 185}, {"w", 300}, {"h", 10}}),
      ItemUse::of("rough_slope", {{"form", "climb"}, {"earthFill", true}}),
      ItemUse::of("picture", {{"file", "slope_rect.png"}, {"w", 150}, {"h", 60}, {"x", 855}, {"y", 213},
                              {"joinLeft", true}},  // the rough slope's top
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_rect.png"}, {"w", 150}, {"h", 60}, {"x", 1005}, {"y", 213},
                              {"xScale", -1}, {"joinRight", true}},  // the down ramp
                  Place::AfterFloor),
      ItemUse::of("down_ramp", {{"x0", 1080}}),  // from (1080, 185.5) to (1246.67, 235.5)
      ItemUse::of("tall_wave", {{"x0", 1620}, {"d", 1}, {"e", 360},
                                {"picFile", "level.png"}, {"picW", 167}, {"picH", 70},
                                {"picX", 1720}, {"picY", 195}, {"picXScale", -1},
                                {"pic2File", "level.png"}, {"pic2W", 167}, {"pic2H", 70},
                                {"pic2X", 1885}, {"pic2Y", 195}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 550, 60),   // 490, the rough slope
      ProximitySound::at(&RunState::CollisionSound, 1160, 60),  // 1100, the ramp
      ProximitySound::at(&RunState::CollisionSound, 1720, 60),  // 1660, the wave
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(35, level35Sheet);
}  // namespace

}  // namespace lvl
