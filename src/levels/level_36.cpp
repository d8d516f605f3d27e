// Level 36: two-stage, under the sky, with the first pendulum. The car starts
// on a platform above the road and rolls down a tilted plank; the first drive
// climbs onto a plateau and must come to rest between the zone-1 poles at
// 1250 and 1450 on top of it (1285 <= car x <= 1395). The second drive
// crosses the rest of the plateau under the pendulum, goes down a second
// plank, over a speed bump, to the poles at 2370 and 2580 on the road
// (2405 < car x < 2525). The first play tours to the pendulum.
#include "levels/sheets.h"

namespace lvl {

Sheet level36Sheet() {
  Sheet s;
  s.number = 36;
  s.worldWidth = 2880;
  s.theme = 1;
  s.floor = {{0, 3080}};
  s.poles = {2370, 2580, 210};
  s.introPicture = Picture{"21pendulum.png", 205, 64, 1800, 70};
  auto picture = [](const char* file, double w, double h, double x, double y, double xScale = 1,
                    double yScale = 1, double rotation = 0) {
    return ItemUse::of("picture", {{"file", file}, {"w", w}, {"h", h}, {"x", x}, {"y", y}, {"xScale", xScale},
                                   {"yScale", yScale}, {"rotation", rotation}},
                       Place::AfterFloor);
  };
  s.items = {
      ItemUse::of("raised_start", {{"y", 103}}),  // drops 20 onto the platform
      // Up from (930, 231) to a flat top at y 148 from 1230, onto the plateau.
      ItemUse::of("plateau_climb", {{"x0", 930}, {"e", 180}, {"art", false}}),
      ItemUse::of("speed_bump", {{"x0", 2195}, {"sound", false}}),
      ItemUse::of("raised_block", {{"left", 100}, {"top", 150}, {"w", 300}, {"h", 10}}),  // the start platform
      ItemUse::of("tilted_plank", {{"left", 393}, {"art", false}}),
      ItemUse::of("raised_block", {{"left", 1220}, {"top", 150}, {"w", 480}, {"h", 10}}),  // the zone-1 plateau
      ItemUse::of("tilted_plank", {{"left", 1693}, {"art", false}}),
      picture("slope.png", 182, 56, 540, 190, 1.7, 2.1, -5),
      picture("slope19.png", 182, 56, 1840, 190, 1.7, 2.1, -5),
      picture("slope_38.png", 754, 85, 1325, 190, -1),
      // The start platform; the plank leads on from its right end.
      ItemUse::of("picture", {{"file", "slope_no_32.png"}, {"w", 300}, {"h", 90}, {"x", 250}, {"y", 190},
                              {"joinRight", true}},
                  Place::AfterFloor),
      ItemUse::of("pendulum", {{"ax", 1650}, {"ay", 10}, {"offset", 30}, {"impulse", 7000}}),
      ItemUse::of("two_stage_run", {{"z1Left", 1250}, {"z1Right", 1450}, {"z1Y", 130}}),
      ItemUse::of("camera_tour", {{"f", 1652.5}, {"k", 140}, {"tourTime", 1500}, {"hold", 1000},
                                  {"backTime", 1000}, {"plainTime", 1000}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 2240, 60),    // 2180, the speed bump
      ProximitySound::at(&RunState::CollisionSound, 540, 100),    // 440, the first plank
      ProximitySound::at(&RunState::CollisionSound, 1652.5, 20),  // 1632.5, the pendulum
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(36, level36Sheet);
}  // namespace

}  // namespace lvl
