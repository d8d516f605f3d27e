// Level 6: the car starts just in front of a patch of mud, the level's new
// obstacle, passes three stones and must stop in a zone early in a 1920
// world. The intro picture stands over the mud until the level is started.
#include "levels/sheets.h"

namespace lvl {

Sheet level6Sheet() {
  Sheet s;
  s.number = 6;
  s.worldWidth = 1920;
  s.theme = 2;
  s.floor = {{0, 225}, {375, 1745}};  // the gap 225..375 holds the mud; the floor ends at 2120
  s.poles = {730, 1030, 210};         // success when 765 < car x < 975
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"4mud.png", 151, 83, 290, 170};
  s.items = {
      ItemUse::of("mud_patch", {{"x", 300}}),
      ItemUse::of("stones", {{"at", {630, 232, 650, 232, 670, 230}}}),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 630, 60),
                 ProximitySound::at(&RunState::MudSandSound, 300, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(6, level6Sheet);
}  // namespace

}  // namespace lvl
