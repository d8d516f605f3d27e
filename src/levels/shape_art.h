// The picture of a terrain shape or block: one image without a body, read
// from the use's parameters under a prefix ("pic" gives picFile, picW, picH,
// picX, picY, picXScale, picYScale, picRotation, picAt) with the shape's own
// defaults, and drawn at its Place of the world build. picAt names the layer:
// "floor" (after the floor rectangles, under the road images), "road" (after
// the road images, under the milestones) or "ground" (after the milestones).
// art false leaves the picture out (a sheet that draws it itself); picCutAtRoad
// true cuts an upright picture drawn over the road off at its top outline.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/display.h"
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

// The road pictures' top outline begins at y 227 in every theme. A picture
// that stands on the road but is drawn over the road pictures (a ramp after
// the milestones) is cut off there, as if the road were drawn over its foot.
constexpr double kRoadArtTop = 227;

// Leaves out the part of an upright picture below the road's top outline;
// false for a turned picture, which is left whole. A milestone drawn before
// the picture that stands behind it is cut there too, so that its foot does
// not show below the picture.
bool cutAtRoad(eng::Image& img);

struct ShapeArt {
  std::string file;
  double w = 0, h = 0, x = 0, y = 0;
  double xScale = 1, yScale = 1, rotation = 0;
  Place at = Place::AfterGround;
  bool on = true;
  bool cut = false;  // cut off at the road's top outline

  // Reads the picture's parameters; the fields hold the shape's defaults.
  void read(Params& p, const std::string& prefix = "pic") {
    on = p.flag(prefix == "pic" ? "art" : prefix + "Art", on);
    file = p.str(prefix + "File", file);
    w = p.numIn(prefix + "W", 0.01, 10000, w);
    h = p.numIn(prefix + "H", 0.01, 10000, h);
    x = p.num(prefix + "X", x);
    y = p.num(prefix + "Y", y);
    xScale = p.num(prefix + "XScale", xScale);
    yScale = p.num(prefix + "YScale", yScale);
    rotation = p.num(prefix + "Rotation", rotation);
    std::string layer = p.str(prefix + "At", at == Place::AfterFloor ? "floor" : at == Place::AfterRoad ? "road" : "ground");
    if (layer == "floor") at = Place::AfterFloor;
    else if (layer == "road") at = Place::AfterRoad;
    else if (layer == "ground") at = Place::AfterGround;
    else p.fail(prefix + "At must be \"floor\", \"road\" or \"ground\"");
    cut = p.flag(prefix + "CutAtRoad", cut);
    if (cut && rotation != 0) p.fail(prefix + "CutAtRoad needs an upright picture");
    if (on && file.empty()) p.fail("parameter '" + prefix + "File' is empty");
  }

  // Draws the picture when the build reaches its Place.
  std::shared_ptr<eng::Image> draw(Visit& v, Place place, const std::string& name) const {
    if (!on || place != at) return nullptr;
    auto img = eng::newImageRect(v.world.get(), file, w, h);
    img->x = x;
    img->y = y;
    img->xScale = xScale;
    img->yScale = yScale;
    img->rotation = rotation;
    img->name = name;
    if (cut) cutAtRoad(*img);
    return img;
  }
};

}  // namespace lvl
