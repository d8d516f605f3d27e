// Tilted plank: a straight slope from a raised block down to the road, a
// static rectangle (left, top 188.5, 300 x 10) with the floor material,
// turned 15 degrees clockwise about its centre before its body is added, and
// invisible. A 300 x 10 plank at 15 degrees has its upper-left corner at
// (left + 6.41, 149.85), level with a block top at 150, and its upper-right
// corner at (left + 296.18, 227.49), 2.51 above the road top. Picture
// "slope.png" 182 x 56 scaled (1.7, 2.1), turned -5, at (left + 135, 190),
// after it; the sheet may give its own. No sound, timer or state.
#include "engine/physics.h"
#include "levels/shape_art.h"

namespace lvl {

namespace {
class TiltedPlank : public Item {
 public:
  explicit TiltedPlank(Params& p)
      : left_(p.num("left")),
        top_(p.num("top", 188.5)),
        w_(p.numIn("w", 0.01, 100000, 300)),
        h_(p.numIn("h", 0.01, 100000, 10)),
        rotation_(p.numIn("rotation", -90, 90, 15)) {
    art_.file = "slope.png";
    art_.w = 182;
    art_.h = 56;
    art_.x = left_ + 135;
    art_.y = 190;
    art_.xScale = 1.7;
    art_.yScale = 2.1;
    art_.rotation = -5;
    art_.at = Place::AfterFloor;
    art_.read(p);
  }
  Place defaultPlace() const override { return Place::AfterFloor; }
  void build(Visit& v) override {
    auto r = eng::newRect(v.world.get(), left_, top_, w_, h_);
    r->fill = {0, 0, 0, 0};
    r->rotation = rotation_;
    r->name = "tiltedPlank";
    auto floor = v.presets.count(8) ? v.presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
    eng::physics::addGround(r, {floor});
  }
  void buildPart(Visit& v, Place at) override { art_.draw(v, at, "tiltedPlankArt"); }

 private:
  double left_, top_, w_, h_, rotation_;
  ShapeArt art_;
};
}  // namespace

void registerTiltedPlank() {
  registerItem("tilted_plank", [](Params& p) { return std::make_unique<TiltedPlank>(p); });
}

}  // namespace lvl
