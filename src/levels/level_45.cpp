// Level 45: two ramp jumps onto ever higher blocks, the zone on the second.
// An up ramp (530 .. 696.67, to y 185) throws the car onto the first block
// (805 .. 1305, top 170); a second up ramp on it (1130 .. 1280, to y 130)
// throws it onto the second block (1505 .. 3005, top 140), where it passes
// through a tunnel (no bodies), over two pairs of stones and into the zone
// between the poles at 2360 and 2560. The road floor runs under everything,
// so a car that falls short lands in front of a block's face.
#include "levels/sheets.h"

namespace lvl {

Sheet level45Sheet() {
  Sheet s;
  s.number = 45;
  s.worldWidth = 2880;
  s.theme = 2;
  s.floor = {{0, 3000}};
  s.poles = {2360, 2560, 120};  // on the second block; success when 2395 < car x < 2505
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // The first ramp's strip; its art goes in after the milestones.
      ItemUse::of("up_ramp", {{"x0", 530}, {"b", 260}, {"d", 1.5}, {"e", 250}, {"art", false}, {"picX", 610},
                              {"soundD", 100}}),  // sound at 510
      ItemUse::of("raised_block", {{"left", 805}, {"top", 170}, {"w", 500}, {"h", 70}, {"fill", {0, 0, 0, 100}}}),
      ItemUse::of("raised_block",
                  {{"left", 1505}, {"top", 140}, {"w", 1500}, {"h", 90}, {"fill", {200, 100, 50, 100}}}),
      ItemUse::of("tunnel", {{"x", 1700}, {"y", 105}}),
      // The second ramp, on the first block: top from (1130, 175) to (1280, 130); art at (1197, 155).
      ItemUse::of("up_ramp", {{"x0", 1130}, {"b", 200}, {"d", 1.5}, {"e", 230}, {"soundD", 100}}),  // 1097
      ItemUse::of("picture", {{"file", "slope_no_32.png"}, {"w", 1440}, {"h", 100}, {"x", 2220}, {"y", 185}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_no_32.png"}, {"w", 510}, {"h", 70}, {"x", 1060}, {"y", 205}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 182}, {"h", 56}, {"x", 610}, {"y", 215}, {"xScale", -1},
                              {"cutAtRoad", true}},
                  Place::AfterGround),
      ItemUse::of("stones", {{"at", {1950, 142, 1960, 142, 2070, 142, 2080, 142}}, {"pictures", {1, 2, 1, 2}}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 1960, 60),   // 1900
      ProximitySound::at(&RunState::CollisionSound, 2070, 100),  // 1970
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(45, level45Sheet);
}  // namespace

}  // namespace lvl
