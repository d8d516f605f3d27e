// The end faces of the block pictures. The block tiles ("slope_rect.png",
// "slope_no_32.png" and their skin-4 variants) carry no outline down their
// sides, so that tiles laid side by side meet without a seam. Where a block
// ends in the open, or steps down onto a lower tile, its face is outlined
// from the picture's own geometry (its drawn size and place and the height
// of the tile's top line): a free end from the top line down to the foot, a
// step from the upper top line down to the lower one. Flush tiles, and an
// end that another shape's picture continues (a ramp, a plank, a hill: the
// sheet names it as joined), get none. Only upright pictures are outlined.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"

namespace lvl {

// The block tile's top line as a fraction of the picture's height, or a
// negative number for a picture that is no block tile.
double blockTopLine(const std::string& file);

// Adds the outlines of the tile's free ends and step faces to the tile's
// group, each right after the later of the two pictures it stands between.
// Call once the pictures around it are built.
void outlineBlockEnds(eng::Group& world, const std::shared_ptr<eng::Image>& tile, bool joinedLeft, bool joinedRight);

}  // namespace lvl
