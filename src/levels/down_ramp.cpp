// Down ramp: a straight slope falling 5 per step to the right (one terrain
// strip, A 30, T 30, friction 0.1, bounce 0.01, offsets 0, 5, 10 ...). Its
// top starts at (x0, b - 30) and ends at b - 30 + 5 floor(e / 25), below the
// road top, where the road floor takes the car on. d 1.5 with e 250 (10
// steps, 166.67 long, from b 215.5: y 185.5 to 235.5) or d 2 with e 350 (14
// steps, 175 long). Picture "slope.png" 182 x 56, not mirrored, at (picX
// x0 + 80, picY 210), after the floor rectangles, under the road images. No
// sound, timer or state of its own.
#include "levels/shape_art.h"
#include "levels/terrain_strip.h"

namespace lvl {

namespace {
class DownRamp : public Item {
 public:
  explicit DownRamp(Params& p)
      : x0_(p.num("x0")),
        b_(p.numIn("b", -1000, 1000, 215.5)),
        d_(p.numIn("d", 0.01, 1000, 1.5)),
        e_(p.numIn("e", 0, 100000, 250)) {
    art_.file = "slope.png";
    art_.w = 182;
    art_.h = 56;
    art_.x = x0_ + 80;
    art_.y = 210;
    art_.at = Place::AfterFloor;
    art_.read(p);
  }
  Place defaultPlace() const override { return Place::BeforeGround; }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, b_, 30, 30, d_, e_, 0.1, 0.01}, terrain::straightRising(-5));
  }
  void buildPart(Visit& v, Place at) override { art_.draw(v, at, "downRamp"); }

 private:
  double x0_, b_, d_, e_;
  ShapeArt art_;
};
}  // namespace

void registerDownRamp() {
  registerItem("down_ramp", [](Params& p) { return std::make_unique<DownRamp>(p); });
}

}  // namespace lvl
