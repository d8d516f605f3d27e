// Level 3: one speed bump, the level's new obstacle, then a sand patch; the
// poles stand near the end of a 1920 world. On the first play the camera
// tour shows the bump before the car gets the controls.
#include "levels/sheets.h"

namespace lvl {

Sheet level3Sheet() {
  Sheet s;
  s.number = 3;
  s.worldWidth = 1920;
  s.theme = 2;
  s.floor = {{0, 1250}, {1400, 620}};  // the gap 1250..1400 holds the sand
  s.poles = {1550, 1850, 210};         // success when 1585 < car x < 1795
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"2bump.png", 169, 100, 830, 160};
  s.items = {
      ItemUse::of("speed_bump", {{"x0", 795}, {"b", 228}}),  // picture at (840, 221), sound at 780
      ItemUse::of("sand_patch", {{"x", 1325}}),
      ItemUse::of("camera_tour", {{"f", 840}, {"k", 240}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1500}}),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 1325, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(3, level3Sheet);
}  // namespace

}  // namespace lvl
