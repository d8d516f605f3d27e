// Big hill: the long climb of level 43, all its values fixed. One terrain
// strip from the road at (220, 230), 30 thick, friction 0.4, bounce 0: 11
// steps of 125 (x = 220 + 5 i), top y 155 + 75 cos i while i < 250 and 122
// from i 250 on, so it climbs (steepest from 595 to 720, about 14.5 degrees)
// to its crest (1095, 80.29), comes down to (1470, 122) and runs flat to
// 1595, 5 into the plateau that the sheet lays as a raised block (top 123
// from x 1590): a 1-point step down and no gap. The road floor must reach
// under the foot. Pictures without bodies: "slop_43.png" 1380 x 190 at
// (1140, 160) drawn 0.8 high and "slope_no_32.png" 730 x 120 at (1830, 180)
// and mirrored at (2560, 180), after the floor rectangles; the foot
// "slope.png" 182 x 56 at (400, 215), mirrored and 1.9 wide, after the
// milestones, cut off at the road's top outline. The plateau's cliff end is
// outlined, its join with the hill not. CollisionSound once at 980.
#include <cmath>
#include <numbers>

#include "level/item.h"
#include "level/visit.h"
#include "levels/block_edges.h"
#include "levels/fixed_strips.h"
#include "levels/shape_art.h"

namespace lvl {

namespace {

constexpr double kHillX = 1140;

}  // namespace

FixedStrip bigHillStrip() {
  return {{220, 230, 75, 30, 0.2, 280, 0.4, 0},
          {75, [](double i, double) { return i < 250 ? 75 * std::cos(i * std::numbers::pi / 180.0) : -33.0; }}};
}

namespace {

class BigHill : public Item {
 public:
  Place defaultPlace() const override { return Place::BeforeGround; }

  void configure(Visit& v) override {
    v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, kHillX, 160));
  }
  void build(Visit& v) override {
    FixedStrip s = bigHillStrip();
    terrain::buildStrip(v.world.get(), s.params, s.profile);
  }
  void buildPart(Visit& v, Place at) override {
    if (at == Place::AfterFloor) {
      picture(v, "slop_43.png", 1380, 190, kHillX, 160, 1, 0.8, "bigHill");
      plateau_[0] = picture(v, "slope_no_32.png", 730, 120, 1830, 180, 1, 1, "bigHillPlateau");
      plateau_[1] = picture(v, "slope_no_32.png", 730, 120, 1830 + 730, 180, -1, 1, "bigHillPlateau");
    } else if (at == Place::AfterGround) {
      cutAtRoad(*picture(v, "slope.png", 182, 56, 400, 215, -1.9, 1, "bigHillFoot"));
    }
  }
  // The hill runs on into the plateau's left end; its right end is the
  // plateau's cliff.
  void assemble(Visit& v) override {
    outlineBlockEnds(*v.world, plateau_[0], true, false);
    outlineBlockEnds(*v.world, plateau_[1], false, false);
  }

 private:
  static std::shared_ptr<eng::Image> picture(Visit& v, const char* file, double w, double h, double x, double y,
                                             double xs, double ys, const char* name) {
    auto img = eng::newImageRect(v.world.get(), file, w, h);
    img->x = x;
    img->y = y;
    img->xScale = xs;
    img->yScale = ys;
    img->name = name;
    return img;
  }

  std::shared_ptr<eng::Image> plateau_[2];
};

}  // namespace

void registerBigHill() {
  registerItem("big_hill", [](Params&) { return std::make_unique<BigHill>(); });
}

}  // namespace lvl
