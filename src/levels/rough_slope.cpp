// Rough slope: a long rippled climb, one terrain strip (A 6, T 10, D 3.2:
// 7.8125 per step) whose offset is a cosine ripple of 6 over a trend of 1.5
// per step, starting at offset 6. The climbing form (form "climb": x0 495,
// b 250, e 900, friction 0.1) rises out of the road to a crest at (776.25,
// 184); the descending form ("descend": x0 355, b 140, e 1550, friction 0.3,
// the mirrored profile) runs down from a raised platform to 229.05. Bounce
// 0.1. Picture: climbing "slope_33.png" 469 x 101 mirrored at (550, 235);
// descending "slope_33-4.png" 489 x 111 at (590, 180); after the floor
// rectangles, under the road images. earthFill true draws brown lines under
// each step before its segment (level 35). Sounds are the sheet's.
#include <functional>

#include "levels/shape_art.h"
#include "levels/terrain_strip.h"

namespace lvl {

namespace {
class RoughSlope : public Item {
 public:
  explicit RoughSlope(Params& p) {
    std::string form = p.str("form", "climb");
    if (form != "climb" && form != "descend") p.fail("form must be \"climb\" or \"descend\"");
    bool climb = form == "climb";
    sign_ = climb ? 1 : -1;
    s_.X0 = p.num("x0", climb ? 495 : 355);
    s_.B = p.numIn("b", -1000, 1000, climb ? 250 : 140);
    s_.A = 6;
    s_.T = 10;
    s_.D = 3.2;
    s_.E = p.numIn("e", 0, 100000, climb ? 900 : 1550);
    s_.friction = p.numIn("friction", 0, 100, climb ? 0.1 : 0.3);
    s_.bounce = 0.1;
    art_.file = climb ? "slope_33.png" : "slope_33-4.png";
    art_.w = climb ? 469 : 489;
    art_.h = climb ? 101 : 111;
    art_.x = climb ? 550 : 590;
    art_.y = climb ? 235 : 180;
    art_.xScale = climb ? -1 : 1;
    art_.at = Place::AfterFloor;
    art_.read(p);
    earthFill_ = p.flag("earthFill", false);
  }
  Place defaultPlace() const override { return Place::BeforeGround; }
  void build(Visit& v) override {
    eng::Group* world = v.world.get();
    std::function<void(double, const terrain::Point&)> fill;
    if (earthFill_) fill = [this, world](double i, const terrain::Point& top) { drawEarth(world, i, top); };
    terrain::buildStrip(world, s_, terrain::rippled(6, 1.5, sign_, 6), fill);
  }
  // The earth fill of one step: 26 brown lines from just under the step's
  // level down to the stage's bottom (320), each 0.2 higher than the one
  // before, drawn at half scale.
  void drawEarth(eng::Group* world, double i, const terrain::Point& top) const {
    double running = top.y - (s_.B - s_.A) + 5;
    for (double j = i - 25; j <= i; j += 1) {
      running -= 0.2;
      double x = s_.X0 + j / s_.D;
      auto line = eng::newLine(world, x, s_.B - s_.A + running, x, 320);
      line->color = {119, 73, 49, 1};
      line->lineWidth = 3;
      line->xScale = line->yScale = 0.5;
      line->name = "earthFill";
    }
  }
  void buildPart(Visit& v, Place at) override { art_.draw(v, at, "roughSlope"); }

 private:
  double sign_ = 1;
  bool earthFill_ = false;
  terrain::StripParams s_;
  ShapeArt art_;
};
}  // namespace

void registerRoughSlope() {
  registerItem("rough_slope", [](Params& p) { return std::make_unique<RoughSlope>(p); });
}

}  // namespace lvl
