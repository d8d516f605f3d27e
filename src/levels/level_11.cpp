// Level 11: a skin level with the first big hump near the start, then a
// stack of two wooden boxes and two single boxes, and a 270-point zone at
// the far right end of a 1920 world. The run ends as soon as the car passes
// the world's right edge. On the first play two intro pictures stand in the
// world and the camera tour stops at the box stack.
#include "levels/sheets.h"

namespace lvl {

Sheet level11Sheet() {
  Sheet s;
  s.number = 11;
  s.worldWidth = 1920;
  s.theme = 4;
  s.floor = {{0, 2120}};
  s.poles = {1620, 1890, 210};  // success when 1655 < car x < 1845
  s.carX = 150;
  s.carY = 203;
  s.roadEnd = 1920;
  s.introPicture = Picture{"6curve-slope.png", 125, 99, 400, 120};
  s.items = {
      // The module's parttext1: the second intro picture, over the boxes.
      ItemUse::of("picture", {{"file", "7boxes.png"}, {"w", 136}, {"h", 88}, {"x", 1180}, {"y", 120},
                              {"introOnly", true}},
                  Place::BeforeGround),
      ItemUse::of("big_hump", {{"x0", 230}, {"d", 60}}),  // CollisionSound at 400
      ItemUse::of("wooden_boxes", {{"at", {1160, 213, 1160, 184, 1500, 213, 1540, 213}},
                                   {"sounds", {1, -60, 3, -60}}}),  // BoxHitSound at 1100 and 1440
      ItemUse::of("camera_tour", {{"f", 1160}, {"k", 240}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(11, level11Sheet);
}  // namespace

}  // namespace lvl
