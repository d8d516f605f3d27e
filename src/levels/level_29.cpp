// Level 29: two-stage, under the sky. The car starts high on the start slope
// of the downhill start, held by the chock; after Go it runs down into a road
// ditch and must come to rest between the zone-1 poles at 1240 and 1440
// (1275 <= car x <= 1385). The second drive goes over a two-part hill and
// through a railway crossing at 2400, whose bar rises and falls every five
// seconds, to the poles at 2640 and 2850 (2675 < car x < 2795). Both drives
// start 100 ms after Go; the running loop keeps playing between them.
#include "levels/sheets.h"

namespace lvl {

Sheet level29Sheet() {
  Sheet s;
  s.number = 29;
  s.worldWidth = 2880;
  s.theme = 1;
  s.floor = {{820, 3080}};  // left of 820 the slope and the ditch carry the car
  s.poles = {2640, 2850, 210};
  s.resumeWatcherMs = 200;
  s.items = {
      // First, so that its Go (the camera, a Go before the zone-1 pole test)
      // comes before the downhill start's.
      ItemUse::of("two_stage_run", {{"z1Left", 1240}, {"z1Right", 1440}, {"keepLoop", true}}),
      ItemUse::of("downhill_start", {{"everyDrive", true}}),
      ItemUse::of("road_ditch", {{"x0", 470}, {"b", 272}, {"picX", 645}, {"picY", 229}}),
      ItemUse::of("two_part_hill", {{"x0", 1660}, {"d", 60}}),  // CollisionSound at 1860
      ItemUse::of("railway_crossing", {{"x", 2400}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 645, 60)};  // 585
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(29, level29Sheet);
}  // namespace

}  // namespace lvl
