// Level 46: the falling gap cover. The road is open from 700 to 900 until a
// block comes down into the gap: it waits 5000 ms after the build and rests
// flush with the road from 8000 ms on. Behind it a big hump (1500 .. 1937.5),
// then the zone between the poles at 2270 and 2470. Go is shown before the
// block is down, so the player presses it late enough (or sets a speed low
// enough) for the car to find the gap closed. On the first play an intro
// picture stands over the gap and the camera tour shows the waiting block.
#include "levels/sheets.h"

namespace lvl {

Sheet level46Sheet() {
  Sheet s;
  s.number = 46;
  s.worldWidth = 2880;
  s.theme = 1;
  s.floor = {{0, 700}, {900, 2500}};  // the gap 700 .. 900 is the cover's
  s.omitMilestones = {2};             // x 880 would stand in the gap
  s.poles = {2270, 2470, 210};        // success when 2305 < car x < 2415
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"23falling-block-cover.png", 194, 76, 750, 150};
  s.items = {
      // The block and its picture go in before the hump's picture.
      ItemUse::of("falling_gap_cover", {{"g", 800}, {"d", 5000}, {"t", 3000}, {"skyX", 795}, {"roadX", 795}}),
      ItemUse::of("big_hump", {{"x0", 1500}, {"d", 100}}),  // picture at (1730, 210), sound at 1630
      ItemUse::of("camera_tour", {{"f", 800}, {"k", 240}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1000}, {"plainTime", 1000}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(46, level46Sheet);
}  // namespace

}  // namespace lvl
