// Level 48: a skin level. A long up ramp (630 .. 817.5, to y 160) throws the
// car across a 187.5-point gap onto a high block (1005 .. 1505, top 120)
// with four stones; four lower blocks lead down like stairs (tops 140, 170,
// 190, 210) to the road at 2305, a pendulum swinging over the second step
// from the build, and the car must stop between the poles at 2480 and 2680
// (narrow margin).
#include "levels/sheets.h"

namespace lvl {

Sheet level48Sheet() {
  Sheet s;
  s.number = 48;
  s.worldWidth = 2880;
  s.theme = 4;
  s.floor = {{0, 3000}};
  s.poles = {2480, 2680, 210};  // success when 2515 < car x < 2635 (margin 10)
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // The block art goes in before the road images, which overlap its foot.
      ItemUse::of("picture", {{"file", "slope_no_32-4.png"}, {"w", 500}, {"h", 120}, {"x", 1255}, {"y", 180}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_rect-4.png"}, {"w", 200}, {"h", 90}, {"x", 1605}, {"y", 190}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_rect-4.png"}, {"w", 200}, {"h", 70}, {"x", 1805}, {"y", 205}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_rect-4.png"}, {"w", 200}, {"h", 50}, {"x", 2005}, {"y", 215}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_rect-4.png"}, {"w", 200}, {"h", 30}, {"x", 2205}, {"y", 225}},
                  Place::AfterFloor),
      // 15 steps of 12.5 from (630, 235) up to (817.5, 160); its art after the stones.
      ItemUse::of("up_ramp", {{"x0", 630}, {"b", 260}, {"d", 2}, {"e", 375}, {"art", false}, {"picX", 717},
                              {"soundD", 100}}),  // sound at 617
      ItemUse::of("raised_block", {{"left", 1005}, {"top", 120}, {"w", 500}, {"h", 120}}),
      ItemUse::of("raised_block", {{"left", 1505}, {"top", 140}, {"w", 200}, {"h", 90}}),
      ItemUse::of("raised_block", {{"left", 1705}, {"top", 170}, {"w", 200}, {"h", 70}}),
      ItemUse::of("raised_block", {{"left", 1905}, {"top", 190}, {"w", 200}, {"h", 50}}),
      ItemUse::of("raised_block", {{"left", 2105}, {"top", 210}, {"w", 200}, {"h", 30}}),
      ItemUse::of("stones", {{"at", {1250, 122, 1260, 122, 1280, 122, 1270, 122}}, {"pictures", {1, 2, 4, 3}}}),
      ItemUse::of("picture", {{"file", "slope-4.png"}, {"w", 182}, {"h", 56}, {"x", 717}, {"y", 205},
                              {"xScale", -1}, {"yScale", 1.4}, {"cutAtRoad", true}},
                  Place::AfterGround),
      ItemUse::of("pendulum", {{"ax", 1850}, {"ay", 50}, {"offset", 30}, {"impulse", 3000}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 1260, 60),  // 1200
      ProximitySound::at(&RunState::CollisionSound, 1605, 60),  // the steps: 1545, 1745, 1945, 2145
      ProximitySound::at(&RunState::CollisionSound, 1805, 60),
      ProximitySound::at(&RunState::CollisionSound, 2005, 60),
      ProximitySound::at(&RunState::CollisionSound, 2205, 60),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(48, level48Sheet);
}  // namespace

}  // namespace lvl
