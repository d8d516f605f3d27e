// Level 41: a two-stage run onto a high plateau. The first drive climbs two
// overlapping plateau climbs to a flat top 122 above the road and must come
// to rest between the zone-1 poles at 950 and 1150 (985 <= car x <= 1095).
// The second drive leaves the plateau down a plank tilted 20 degrees, runs
// through a pyramid of three boxes and must stop between the poles at 2400
// and 2610 on the road. No intro picture, no tour.
#include "levels/sheets.h"

namespace lvl {

Sheet level41Sheet() {
  Sheet s;
  s.number = 41;
  s.worldWidth = 2880;
  s.theme = 1;
  s.floor = {{0, 3080}};
  s.poles = {2400, 2610, 210};  // success when 2435 < car x < 2555
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // From the plateau's end (1184, 110.4) down to the road near x 1512.
      ItemUse::of("tilted_plank", {{"left", 1170}, {"top", 178.5}, {"w", 400}, {"h", 10}, {"rotation", 20},
                                   {"picXScale", 2.5}, {"picYScale", 3}, {"picRotation", 0}, {"picX", 1370},
                                   {"picY", 190}}),
      // The first climb rises from (430, 241) to its top at y 158 (x 730);
      // the second, from (630, 191) inside it, to the plateau at y 108 (x 930).
      ItemUse::of("plateau_climb", {{"x0", 430}, {"b", 241}, {"e", 230}, {"picFile", "slope_36_1.png"},
                                    {"picW", 514}, {"picH", 90}, {"picX", 700}, {"picY", 200}}),
      ItemUse::of("plateau_climb", {{"x0", 630}, {"b", 191}, {"e", 280}, {"picFile", "slope_36_1.png"},
                                    {"picW", 584}, {"picH", 130}, {"picX", 880}, {"picY", 170}}),
      // Zone 1 on the plateau; a zone-1 stop by the reversal test drops the
      // suspend handler until the next resume.
      ItemUse::of("two_stage_run", {{"z1Left", 950}, {"z1Right", 1150}, {"z1Y", 85}, {"reversalDropsSuspend", true}}),
      // BoxHitSound at 1940 (the first box - 60) and 2084 (the top box + 60).
      ItemUse::of("wooden_boxes", {{"at", {2000, 213, 2048, 213, 2024, 181}}, {"preset", "big"},
                                   {"sounds", {1, -60, 3, 60}}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 700, 100),
                 ProximitySound::at(&RunState::CollisionSound, 880, 100)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(41, level41Sheet);
}  // namespace

}  // namespace lvl
