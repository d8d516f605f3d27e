// Level 39: a skin-level two-stage run with a crane. The first drive climbs
// a plateau under a swinging pendulum and must come to rest between the
// zone-1 poles at 840 and 1040 on the flat top (y 125): 875 <= car x <= 995
// at rest, up to 985 after rolling back. The crane lifts the car past a
// turning windmill onto a raised block; the second drive leaves the block
// onto a collapsing plank and must stop between 2570 and 2780 (narrow
// margin). No intro picture, no tour.
#include "levels/sheets.h"

namespace lvl {

Sheet level39Sheet() {
  Sheet s;
  s.number = 39;
  s.worldWidth = 2880;
  s.theme = 4;
  s.floor = {{0, 3100}};
  s.poles = {2570, 2780, 210};  // narrow margin: success when 2605 < car x < 2735
  s.carX = 150;
  s.carY = 203;
  // In drawing order: the climb's segments, the floor, the block, the climb's
  // art, the plank, the block's art and the windmill under the road images;
  // the pendulum after the milestones; the crane over the car.
  s.items = {
      ItemUse::of("raised_block", {{"left", 1305}, {"top", 170}, {"w", 650}, {"h", 70}, {"fill", {200, 100, 50, 100}}}),
      // From (380, 231) up to the flat top at y 148 (x 680 .. 1080).
      ItemUse::of("plateau_climb", {{"x0", 380}, {"e", 350}, {"picFile", "slope_38-4.png"}, {"picW", 684},
                                    {"picX", 740}}),
      ItemUse::of("collapsing_plank", {{"p", 1965}, {"threshold", 1965}}, Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_no_32-4.png"}, {"w", 654}, {"h", 70}, {"x", 1630}, {"y", 205}},
                  Place::AfterFloor),
      ItemUse::of("windmill", {{"x", 1200}, {"y", 180}}, Place::AfterFloor),
      // Pivot at (602.5, 25); the bob hangs from y 25 to 125.
      ItemUse::of("pendulum", {{"ax", 600}, {"ay", 20}, {"offset", 50}, {"impulse", 10000}}),
      ItemUse::of("two_stage_run", {{"z1Left", 840}, {"z1Right", 1040}, {"z1Y", 125}, {"standstillMargin", 10},
                                    {"reversalMargin", 20}, {"loop", "first"}, {"keepLoop", true},
                                    {"resumeCamera", "active"}}),
      // The crane comes down to car x + 2, lifts the car to y 65, carries it
      // to x 1450 and sets it down on the block at y 143.
      ItemUse::of("crane_carry", {{"x", 940}, {"y", 20}, {"hookY", 60}, {"liftCarY", 65}, {"liftY", 5},
                                  {"carryCarX", 1450}, {"carryX", 510}, {"setCarY", 143}, {"setY", 80},
                                  {"upY", 2}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 602.5, 20),
                 ProximitySound::at(&RunState::CollisionSound, 1965, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(39, level39Sheet);
}  // namespace

}  // namespace lvl
