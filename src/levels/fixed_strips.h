// The strips of the items whose shapes are fixed (rough base, big hill):
// their items lay them, tests look at their points.
#pragma once

#include "levels/terrain_strip.h"

namespace lvl {

struct FixedStrip {
  terrain::StripParams params;
  terrain::Profile profile;
};

FixedStrip roughBasePlate();
FixedStrip roughBaseBump();
FixedStrip bigHillStrip();

}  // namespace lvl
