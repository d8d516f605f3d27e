// Level 43: the big hill. From the road the car climbs the big hill (220 ..
// 1595, crest y 80.29 at 1095) onto a high plateau (top 123 from 1590 to
// 3090) with a speed bump at 2195 and must stop between the poles at 2550
// and 2750 on it. Too slow and it rolls back from the hill; too fast and it
// runs on along the plateau.
#include "levels/sheets.h"

namespace lvl {

Sheet level43Sheet() {
  Sheet s;
  s.number = 43;
  s.worldWidth = 2880;
  s.theme = 1;
  s.floor = {{0, 300}};          // under the hill's foot only
  s.poles = {2550, 2750, 100};   // on the plateau; success when 2585 < car x < 2695
  s.carX = 150;
  s.carY = 203;
  s.items = {
      ItemUse::of("raised_block", {{"left", 1590}, {"top", 123}, {"w", 1500}, {"h", 30}}),  // the plateau
      ItemUse::of("big_hill"),                                                             // sound at 980
      ItemUse::of("speed_bump", {{"x0", 2195}, {"b", 123}}),  // picture at (2240, 116), sound at 2180
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(43, level43Sheet);
}  // namespace

}  // namespace lvl
