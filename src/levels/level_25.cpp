// Level 25: the first downhill start and railway crossing. The car starts
// high on a slope at the far left, held by a chock; released, it runs down
// onto the road, through a road ditch, under a crossing whose bar rises and
// falls every five seconds, over a mud patch and into the zone 2440 .. 2650.
// Whether the bar is up depends on the moment of Go within the crossing's
// cycle as well as on the speed. On the first play the tour shows the
// crossing.
#include "levels/sheets.h"

namespace lvl {

Sheet level25Sheet() {
  Sheet s;
  s.number = 25;
  s.worldWidth = 2880;
  s.theme = 1;
  // Gaps: the ditch 780 .. 1130 and the mud 2230 .. 2380; the road under the
  // crossing is 100 deep.
  s.floor = {{0, 780}, {1130, 1100, 100}, {2380, 700}};
  s.poles = {2440, 2650, 210};  // success when 2475 < car x < 2595
  s.resumeWatcherMs = 200;
  s.items = {
      // The car at (110, 10) against the chock; the press at a speed above 0
      // arms the run, the release takes the chock away.
      ItemUse::of("downhill_start", {{"pressArms", true}}),
      ItemUse::of("road_ditch", {{"x0", 780}, {"b", 272}, {"picX", 950}}),
      ItemUse::of("mud_patch", {{"x", 2305}, {"y", 239.5}}),
      ItemUse::of("picture", {{"file", "16crossing.png"}, {"w", 193}, {"h", 103}, {"x", 1700}, {"y", 120},
                              {"introOnly", true}}),
      ItemUse::of("railway_crossing", {{"x", 1710}}),
      ItemUse::of("camera_tour", {{"f", 1710}, {"k", 240}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 270, 100, true),  // 370, the slope art's x + 100
      ProximitySound::at(&RunState::MudSandSound, 2305, 60),          // 2245
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(25, level25Sheet);
}  // namespace

}  // namespace lvl
