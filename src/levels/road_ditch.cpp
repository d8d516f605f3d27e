// Road ditch: a U-shaped trough 350 wide and about 42 deep in place of the
// road floor (the sheet leaves the floor gap from x0 to x0 + 350). One
// inverted cosine terrain strip, A 21, T 30, D 1, E 360 (14 segments),
// friction 0.2, bounce 0.1: top point k at (x0 + 25k, b - 21 - 21 cos 25k),
// lowest at x0 + 175. With b 272 the left rim is level with the road top.
// Picture "khado.png" 350 x 170 centred at (picX, picY 227), after the
// milestones (picAt "road" puts it under them). No sound, timer or state.
#include "levels/shape_art.h"
#include "levels/terrain_strip.h"

namespace lvl {

namespace {
class RoadDitch : public Item {
 public:
  explicit RoadDitch(Params& p) : x0_(p.num("x0")), b_(p.numIn("b", -1000, 1000, 272)) {
    art_.file = "khado.png";
    art_.w = 350;
    art_.h = 170;
    art_.x = x0_ + 175;
    art_.y = 227;
    art_.read(p);
  }
  Place defaultPlace() const override { return Place::BeforeGround; }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, b_, 21, 30, 1, 360, 0.2, 0.1}, terrain::invertedCosine(21));
  }
  void buildPart(Visit& v, Place at) override { art_.draw(v, at, "roadDitch"); }

 private:
  double x0_, b_;
  ShapeArt art_;
};
}  // namespace

void registerRoadDitch() {
  registerItem("road_ditch", [](Params& p) { return std::make_unique<RoadDitch>(p); });
}

}  // namespace lvl
