// The speed bump's strip, for shapes that lay one from C++ (a bump on raised
// ground). Sheets use the catalogue item "speed_bump" (levels/catalogue.h).
#pragma once

#include "levels/terrain_strip.h"

namespace lvl {

constexpr double kSpeedBumpA = 6;

// Cosine strip: A 6, T 10, D 4.2, E 360, friction 0.1, bounce 0.1.
terrain::StripParams speedBumpStrip(double x0, double b = 228);

}  // namespace lvl
