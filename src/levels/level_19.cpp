// Level 19: the first two-stage run, under the trees. The first drive crosses
// two speed bumps and must come to rest between the zone-1 poles at 740 and
// 940 (775 <= car x <= 885). The second drive climbs the rising half of a
// half curve to its flat top 68 above the road, drops off it, runs into a
// tower of four boxes and must stop between the poles at 2390 and 2600.
#include "level/item.h"
#include "level/visit.h"
#include "levels/sheets.h"

namespace lvl {

namespace {
// This level's pause panel slides to y 300, as in the skin levels.
class LowPausePanel : public Item {
 public:
  void configure(Visit& v) override { v.art.pausePanelY = 300; }
};
}  // namespace

Sheet level19Sheet() {
  Sheet s;
  s.number = 19;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 3080}};
  s.poles = {2390, 2600, 210};  // success when 2425 < car x < 2545
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"14multiple-parking.png", 234, 125, 800, 120};
  s.items = {
      ItemUse::local("low_pause_panel", [] { return std::make_unique<LowPausePanel>(); }),
      ItemUse::of("trees"),
      // Pictures at (345, 221) and (420, 221); sounds at 285 and 360.
      ItemUse::of("speed_bump", {{"x0", 300}, {"b", 228}}),
      ItemUse::of("speed_bump", {{"x0", 375}, {"b", 228}}),
      // The rising half alone: a car leaving the flat top at 1275 drops 68.
      ItemUse::of("half_curve", {{"x0", 1100}, {"friction", 0.4}, {"picFile", "level.png"}, {"picW", 167},
                                 {"picX", 1193}, {"sound", true}, {"soundD", 100}}),
      // The zone-1 poles come to the front before the boxes.
      ItemUse::of("two_stage_run", {{"z1Left", 740}, {"z1Right", 940}, {"reversalDropsSuspend", true}}),
      ItemUse::of("wooden_boxes", {{"at", {1680, 213, 1685, 181, 1680, 149, 1675, 117}}, {"sounds", {1, -60}}}),
      ItemUse::of("camera_tour", {{"f", 740}, {"k", 140}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(19, level19Sheet);
}  // namespace

}  // namespace lvl
