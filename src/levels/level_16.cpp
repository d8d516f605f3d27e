// Level 16: the first drawbridge. From the start the car crosses a bridge of
// two leaves over the floor gap 1300 .. 1570, then three speed bumps, and
// must stop in the zone 2650 .. 2850 at the far end of a 2880 world. The
// bridge opens 10000 ms after the build, or at once when the car passes the
// hidden star at x 250, so its angle when the car gets there depends on the
// speed. On the first play the camera tour shows the bridge.
#include "levels/sheets.h"

namespace lvl {

Sheet level16Sheet() {
  Sheet s;
  s.number = 16;
  s.worldWidth = 2880;
  s.theme = 3;
  s.floor = {{0, 1300}, {1570, 1600}};  // the gap 1300 .. 1570 lies under the bridge
  s.omitMilestones = {3};               // x 1360 lies over the gap
  s.poles = {2650, 2850, 210};          // success when 2685 < car x < 2795
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"11open-close.png", 220, 110, 1400, 120};
  s.items = {
      ItemUse::of("trees"),
      ItemUse::of("gap_backdrop", {{"x", 1280}, {"w", 323}}),
      // Strips from 2115, 2155 and 2195 on base 232; pictures at 2160, 2200
      // and 2240 (y 225); the first and the third sound, at 2100 and 2180.
      ItemUse::of("speed_bump", {{"x0", 2115}, {"b", 232}}),
      ItemUse::of("speed_bump", {{"x0", 2155}, {"b", 232}, {"sound", false}}),
      ItemUse::of("speed_bump", {{"x0", 2195}, {"b", 232}}),
      // Star at (250, 190); leaves centred at 1280 and 1600; front pieces over the car.
      ItemUse::of("drawbridge", {{"l", 1280}, {"triggerX", 250}, {"triggerY", 190}}),
      ItemUse::of("camera_tour", {{"f", 1280}, {"k", 140}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 1280, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(16, level16Sheet);
}  // namespace

}  // namespace lvl
