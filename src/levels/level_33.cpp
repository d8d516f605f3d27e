// Level 33: a skin level, two-stage with the crane. The car starts on a
// platform above the road and rolls down a rippled slope onto the road; the
// first drive must come to rest between the zone-1 poles at 840 and 1040
// (875 < car x < 995 at rest, 875 <= x <= 985 after rolling back). The crane
// then lifts the car onto the landing block at 1275. The second drive runs
// along the deck, jumps off an up ramp onto a bridge that breaks plank by
// plank (10 s after the set-down, or at once when the car reaches x 1440)
// and must stop between the poles at 2480 and 2680 on the elevated road, 70
// above the road (2515 < car x < 2635, with the car above y 200).
#include "levels/sheets.h"

namespace lvl {

Sheet level33Sheet() {
  Sheet s;
  s.number = 33;
  s.worldWidth = 2880;
  s.theme = 4;
  s.floor = {{0, 1500}};     // nothing at road level past 1500
  s.omitMilestones = {4};    // x 1840 stands over the bridge
  s.poles = {2480, 2680, 140};
  s.leftWallX = 80;
  auto block = [](double left, double top, double w, double h) {
    return ItemUse::of("raised_block", {{"left", left}, {"top", top}, {"w", w}, {"h", h}});
  };
  // Drawn over the road, so cut off at its top outline; joinLeft / joinRight:
  // a block's end that the slope or the bridge continues.
  auto picture = [](const char* file, double w, double h, double x, double y, double xScale = 1,
                    bool joinLeft = false, bool joinRight = false) {
    return ItemUse::of("picture", {{"file", file}, {"w", w}, {"h", h}, {"x", x}, {"y", y}, {"xScale", xScale},
                                   {"joinLeft", joinLeft}, {"joinRight", joinRight}, {"cutAtRoad", true}},
                       Place::AfterGround);
  };
  s.items = {
      ItemUse::of("raised_start", {{"y", 103}}),  // resting on the start platform
      // 355 .. 839.4; its picture over the road too, cut off there like the platform's.
      ItemUse::of("rough_slope", {{"form", "descend"}, {"picAt", "ground"}, {"picCutAtRoad", true}}),
      // The up ramp on the deck, (1530, 165) to (1680, 120); its picture is
      // drawn with the others below. CollisionSound at 1537.
      ItemUse::of("up_ramp", {{"x0", 1530}, {"b", 190}, {"d", 1.5}, {"e", 230}, {"art", false}}),
      block(1350, 160, 450, 10),   // the deck
      block(2200, 160, 1000, 10),  // the elevated road
      block(100, 130, 250, 10),    // the start platform
      block(1200, 160, 150, 70),   // the landing block, centre 1275
      picture("slope_rect-4.png", 250, 110, 225, 180, 1, false, true),
      picture("slope-4.png", 182, 56, 1597, 145, -1),
      picture("slope_no_32-4.png", 600, 77, 1500, 198, 1, false, true),
      picture("slope_no_32-4.png", 750, 77, 2575, 198, 1, true, false),
      ItemUse::of("gap_backdrop", {{"x", 1775}, {"w", 453}}),
      ItemUse::of("breaking_bridge", {{"deckX", 1790}, {"deckY", 160}, {"armOn", "craneSetDown"},
                                      {"triggerX", 1440}, {"triggerY", 100}}),
      ItemUse::of("two_stage_run", {{"z1Left", 840}, {"z1Right", 1040}, {"loop", "first"}, {"keepLoop", true},
                                    {"resumeCamera", "active"}}),
      ItemUse::of("crane_carry", {{"x", 940}, {"y", 35}, {"hookY", 120}, {"liftCarY", 85}, {"liftY", 5},
                                  {"carryCarX", 1275}, {"carryX", 335}, {"setCarY", 133}, {"setY", 55},
                                  {"upY", 2}}),
      ItemUse::of("above_deck_check"),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 400, 60),         // 340, the first milestone
      ProximitySound::at(&RunState::CollisionSound, 400, 160, true),  // 560
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(33, level33Sheet);
}  // namespace

}  // namespace lvl
