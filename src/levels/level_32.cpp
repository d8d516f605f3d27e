// Level 32: two-stage, theme 3. The first drive climbs a double tall wave and
// must come to rest on its second crest, between the zone-1 poles raised to
// y 150 at 1400 and 1550 (1435 <= car x <= 1495). The second drive runs down
// the far side, through a railway crossing at 1800 whose bar rises and falls
// every five seconds, over a big hump, to the poles at 2370 and 2580
// (2405 < car x < 2525).
#include "levels/sheets.h"

namespace lvl {

Sheet level32Sheet() {
  Sheet s;
  s.number = 32;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 3080, 100}};
  s.poles = {2370, 2580, 210};
  s.items = {
      // Two humps from 400 to 1800, crests near 760 and 1480; their pictures
      // go under the road images.
      ItemUse::of("tall_wave", {{"x0", 400}, {"d", 0.5}, {"e", 720},
                                {"picFile", "SpeedBreaker_32.png"}, {"picW", 660}, {"picH", 102},
                                {"picX", 760}, {"picY", 210}, {"picAt", "floor"},
                                {"pic2File", "SpeedBreaker_32.png"}, {"pic2W", 660}, {"pic2H", 102},
                                {"pic2X", 1490}, {"pic2Y", 210}, {"pic2At", "floor"}}),
      ItemUse::of("two_stage_run", {{"z1Left", 1400}, {"z1Right", 1550}, {"z1Y", 150}}),
      // After the milestones, under the big hump's picture.
      ItemUse::of("railway_crossing", {{"x", 1800}}, Place::AfterGround),
      ItemUse::of("big_hump", {{"x0", 1850}, {"sound", false}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::CollisionSound, 2080, 100),  // 1980, the big hump
      ProximitySound::at(&RunState::CollisionSound, 760, 300),   // 460, the first hump
      ProximitySound::at(&RunState::CollisionSound, 1490, 200),  // 1290, the second hump
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(32, level32Sheet);
}  // namespace

}  // namespace lvl
