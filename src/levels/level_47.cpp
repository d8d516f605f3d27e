// Level 47: a breaking bridge between two jumps, the zone on a high block.
// An up ramp (500 .. 650) throws the car across a 40-point gap onto the
// bridge's 48 planks (690 .. 1170 at y 185) over the floor gap 800 .. 1090;
// the bridge breaks from its left end at once when the car passes the hidden
// star at x 250, or 10000 ms of play after the build. A deck at the same
// height (1170 .. 1570) leads to a kicker (1480 .. 1780, leaving the car at
// y 92.7), a 90-point gap and the high block (top 100 from 1870 past the
// world's end) with a pyramid of three boxes and the zone between the poles
// at 2250 and 2450.
#include "levels/sheets.h"

namespace lvl {

Sheet level47Sheet() {
  Sheet s;
  s.number = 47;
  s.worldWidth = 2880;
  s.theme = 2;
  s.extraScenery = {Picture{"sky.png", 960, 227, 3360, 115, -1}};  // beyond the world's end
  s.floor = {{0, 800}, {1090, 1950}};  // the gap 800 .. 1090 lies under the bridge
  s.omitMilestones = {2};              // x 880 would stand over the gap
  s.poles = {2250, 2450, 75};          // on the high block; success when 2285 < car x < 2395
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // The deck and the high block right after the floor, then the art.
      ItemUse::of("raised_block", {{"left", 1170}, {"top", 185}, {"w", 400}, {"h", 60}}),
      ItemUse::of("raised_block", {{"left", 1870}, {"top", 100}, {"w", 1200}, {"h", 150}}),
      // Top from (500, 235) to (650, 190); art at (567, 215), its sound at 507.
      ItemUse::of("up_ramp", {{"x0", 500}, {"b", 260}, {"d", 1.5}, {"e", 230}}),
      // The kicker: the plain cosine from (1480, 186) up to (1780, 92.7).
      ItemUse::of("plateau_climb", {{"x0", 1480}, {"b", 186}, {"e", 150}, {"hold", false},
                                    {"picFile", "slope-no-47.png"}, {"picW", 434}, {"picH", 143},
                                    {"picX", 1550}, {"picY", 167}, {"picXScale", 1}}),
      ItemUse::of("picture", {{"file", "slope_rect.png"}, {"w", 280}, {"h", 60}, {"x", 1310}, {"y", 212},
                              {"joinLeft", true}, {"joinRight", true}},  // the bridge and the kicker
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_no_32.png"}, {"w", 1200}, {"h", 150}, {"x", 2470}, {"y", 170}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "floorLine.png"}, {"w", 960}, {"h", 100}, {"x", 3360}, {"y", 270},
                              {"xScale", -1}},
                  Place::AfterRoad),
      // Brought to the front after the poles; BoxHitSound at 1940 and 2024.
      ItemUse::of("wooden_boxes", {{"preset", "big"}, {"at", {2000, 83, 2048, 83, 2024, 51}},
                                   {"sounds", {1, -60, 3, 0}}}),
      ItemUse::of("gap_backdrop", {{"x", 705}, {"w", 453}}),
      // Planks from 690 to 1170 at y 185; star at (250, 190).
      ItemUse::of("breaking_bridge", {{"deckX", 690}, {"deckY", 185}, {"triggerX", 250}, {"triggerY", 190}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 1550, 60),  // the kicker: 1490
      ProximitySound::at(&RunState::MudSandSound, 705, 60),     // 645
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(47, level47Sheet);
}  // namespace

}  // namespace lvl
