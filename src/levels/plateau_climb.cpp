// Plateau climb: a steep cosine climb that levels off into a flat top 83
// above its start (one terrain strip, A 50, T 30, D 0.5: 50 per step,
// friction 0.4, bounce 0). The offset is 50 cos i until it falls below -33
// (i 150) and is held at -33 from then on, so the climb is 300 long and the
// flat top runs from x0 + 300 to x0 + 2 e (rounded down to a step); hold
// false keeps the plain cosine (a kicker). Picture "slope_38.png" 794 x 85
// mirrored at (x0 + 410, 190), after the floor rectangles, under the road
// images (a sheet gives its own size and place). No timer or state.
#include "levels/shape_art.h"
#include "levels/terrain_strip.h"

namespace lvl {

namespace {
class PlateauClimb : public Item {
 public:
  explicit PlateauClimb(Params& p)
      : x0_(p.num("x0")),
        b_(p.numIn("b", -1000, 1000, 231)),
        e_(p.numIn("e", 0, 100000)),
        hold_(p.flag("hold", true)) {
    art_.file = "slope_38.png";
    art_.w = 794;
    art_.h = 85;
    art_.x = x0_ + 410;
    art_.y = 190;
    art_.xScale = -1;
    art_.at = Place::AfterFloor;
    art_.read(p);
  }
  Place defaultPlace() const override { return Place::BeforeGround; }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, b_, 50, 30, 0.5, e_, 0.4, 0},
                        hold_ ? terrain::heldCosine(50, -33, -33) : terrain::cosine(50));
  }
  void buildPart(Visit& v, Place at) override { art_.draw(v, at, "plateauClimb"); }

 private:
  double x0_, b_, e_;
  bool hold_;
  ShapeArt art_;
};
}  // namespace

void registerPlateauClimb() {
  registerItem("plateau_climb", [](Params& p) { return std::make_unique<PlateauClimb>(p); });
}

}  // namespace lvl
