// Level 38: theme 2. A short up ramp ends in the air and throws the car into
// a jump; it then drives through a tunnel and reaches a railway crossing at
// 1700 whose bar rises and falls every five seconds; the zone lies beyond,
// between the poles at 1960 and 2160 (1995 < car x < 2105).
#include "levels/sheets.h"

namespace lvl {

Sheet level38Sheet() {
  Sheet s;
  s.number = 38;
  s.worldWidth = 2880;
  s.theme = 2;
  s.floor = {{0, 3000, 100}};
  s.poles = {1960, 2160, 210};
  s.items = {
      // (530, 235) to (696.67, 185), 45 above the road, with nothing after it;
      // CollisionSound at 517.
      ItemUse::of("up_ramp", {{"x0", 530}, {"d", 1.5}, {"e", 250}, {"art", false}, {"picX", 617},
                              {"soundD", 100}}),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 182}, {"h", 56}, {"x", 617}, {"y", 210},
                              {"xScale", -1}, {"cutAtRoad", true}},
                  Place::AfterGround),
      ItemUse::of("tunnel", {{"x", 1300}, {"y", 195}}),
      ItemUse::of("railway_crossing", {{"x", 1700}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(38, level38Sheet);
}  // namespace

}  // namespace lvl
