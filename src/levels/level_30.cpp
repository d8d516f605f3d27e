// Level 30: an up ramp onto an elevated deck, a lowering gate over the deck,
// a down ramp, a tunnel, then the zone. The gate starts coming down 7 s after
// the scene is built and is down 10 s later, so the car must pass under it
// in time; its times are kept in active play time across pauses. On the
// first play the camera shows the tunnel.
#include "levels/sheets.h"

namespace lvl {

Sheet level30Sheet() {
  Sheet s;
  s.number = 30;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 3000}};
  s.poles = {2500, 2700, 210};  // success when 2535 < car x < 2645
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // From (830, 235) rising to (1005, 165); its sound at 860 (its picture's x - 60).
      ItemUse::of("up_ramp", {{"x0", 830}, {"d", 2}, {"e", 350}, {"art", false}, {"picX", 920}}),
      // From (1560, 165.5) falling to (1735, 235.5).
      ItemUse::of("down_ramp", {{"x0", 1560}, {"b", 195.5}, {"d", 2}, {"e", 350}, {"art", false}}),
      ItemUse::of("raised_block", {{"left", 1005}, {"top", 165}, {"w", 555}, {"h", 10}}),  // the deck
      ItemUse::of("picture", {{"file", "19tunnel.png"},
                              {"w", 183},
                              {"h", 96},
                              {"x", 2200},
                              {"y", 90},
                              {"introOnly", true}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 182}, {"h", 56}, {"x", 920}, {"y", 205},
                              {"xScale", -1}, {"yScale", 1.4}, {"cutAtRoad", true}}),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 182}, {"h", 56}, {"x", 1653}, {"y", 205},
                              {"xScale", 1.1}, {"yScale", 1.4}, {"cutAtRoad", true}}),
      ItemUse::of("picture", {{"file", "slope_no_32.png"}, {"w", 560}, {"h", 77}, {"x", 1280}, {"y", 203},
                              {"joinLeft", true}, {"joinRight", true}, {"cutAtRoad", true}}),  // between the ramps
      ItemUse::of("tunnel", {{"x", 2148}, {"y", 195}}),
      // Rope from y -100 to 20, gate from 15 to 135 (its body then closes
      // the deck); its BoxHitSound at 1100 once down, once a visit.
      ItemUse::of("lowering_gate", {{"x", 1200}, {"startDelay", 7000}, {"moveTime", 10000},
                                    {"ropeEndY", 20}, {"gateEndY", 135}}),
      ItemUse::of("camera_tour", {{"f", 2148}, {"k", 240}, {"tourTime", 1000}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 1280, 60)};  // the deck's picture
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(30, level30Sheet);
}  // namespace

}  // namespace lvl
