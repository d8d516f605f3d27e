#include "levels/shape_art.h"

namespace lvl {

namespace {

// The drawn left and right of an upright picture in its parent.
void drawnSpan(const eng::Image& img, double& left, double& right) {
  eng::Affine m = img.localTransform();
  double x0, y0, x1, y1;
  m.apply(0, 0, x0, y0);
  m.apply(img.width(), img.height(), x1, y1);
  left = std::min(x0, x1);
  right = std::max(x0, x1);
}

// An upright picture's top and lower edge in its parent, whatever its
// reference point, and how much of its own height lies below the road's top
// outline.
struct Drop {
  double top, bottom, belowRoad;
};
Drop dropOf(const eng::Image& img, double ys) {
  double top = img.y - img.refY() * ys;
  double bottom = img.y + (img.height() - img.refY()) * ys;
  return {top, bottom, std::clamp((bottom - kRoadArtTop) / ys, 0.0, img.height())};
}

}  // namespace

bool cutAtRoad(eng::Image& img) {
  if (img.rotation != 0) return false;
  double ys = std::abs(img.yScale);
  if (ys <= 0) return false;
  const auto [top, bottom, belowRoad] = dropOf(img, ys);
  img.cropBottom = belowRoad;
  // A picture that reaches down to the road hides what stands behind it down
  // to the road's top outline; below that the road shows, so the milestones
  // behind it end there as well.
  eng::Group* parent = img.parent();
  if (!parent || bottom < kRoadArtTop || top >= kRoadArtTop) return true;
  double left, right;
  drawnSpan(img, left, right);
  for (const auto& c : parent->children()) {
    if (c.get() == &img) break;
    if (c->kind() != eng::Kind::Image || c->rotation != 0) continue;
    auto& m = static_cast<eng::Image&>(*c);
    if (m.file() != "mile-stone.png") continue;
    double mLeft, mRight;
    drawnSpan(m, mLeft, mRight);
    if (mRight <= left || right <= mLeft) continue;
    double mys = std::abs(m.yScale);
    if (mys <= 0) continue;
    m.cropBottom = std::max(m.cropBottom, dropOf(m, mys).belowRoad);
  }
  return true;
}

}  // namespace lvl
