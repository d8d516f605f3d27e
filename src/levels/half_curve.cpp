// Half curve: a steep hill cut in two (terrain strips on top of the road
// floor, base 230, A 35, T 30, D 1, E 180: seven segments each, bounce 0).
// The rising half climbs from (x0, 230) along 35 cos i and is held flat at
// y 162 from the first step whose cosine falls below -28 (i 150): a 25-long
// flat top to x0 + 175, 68 above the road. The falling half (fallX0, when
// given; levels build it 260 after x0) starts at y 160 and comes down along
// -35 cos i to 229.87. Between them lies the 85-wide half-curve gap.
// Pictures: the rising half's mirrored at (x0 + 95, 195), the falling half's
// at (fallX0 + 85, 195); "level-4.png" 156 x 70 by default.
// CollisionSound (sound true) at the rising picture's x - soundD (60).
#include "levels/shape_art.h"
#include "levels/terrain_strip.h"

namespace lvl {

namespace {
class HalfCurve : public Item {
 public:
  explicit HalfCurve(Params& p)
      : x0_(p.num("x0")),
        riseFriction_(p.numIn("friction", 0, 100, 0.3)),
        falling_(p.has("fallX0")),
        fallX0_(p.num("fallX0", x0_ + 260)),
        fallFriction_(p.numIn("fallFriction", 0, 100, 0.5)),
        sound_(p.flag("sound", false)),
        soundD_(p.num("soundD", 60)) {
    rise_.file = fall_.file = "level-4.png";
    rise_.w = fall_.w = 156;
    rise_.h = fall_.h = 70;
    rise_.x = x0_ + 95;
    rise_.xScale = -1;
    fall_.x = fallX0_ + 85;
    rise_.y = fall_.y = 195;
    rise_.read(p);
    fall_.on = falling_;
    fall_.read(p, "fallPic");
  }
  Place defaultPlace() const override { return Place::BeforeGround; }
  void configure(Visit& v) override {
    if (sound_) v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, rise_.x, soundD_));
  }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, 230, 35, 30, 1, 180, riseFriction_, 0},
                        terrain::heldCosine(35, -28, -33));
    if (falling_)
      terrain::buildStrip(v.world.get(), {fallX0_, 230, 35, 30, 1, 180, fallFriction_, 0},
                          terrain::invertedCosine(35));
  }
  void buildPart(Visit& v, Place at) override {
    rise_.draw(v, at, "halfCurveRise");
    fall_.draw(v, at, "halfCurveFall");
  }

 private:
  double x0_, riseFriction_;
  bool falling_;
  double fallX0_, fallFriction_;
  bool sound_;
  double soundD_;
  ShapeArt rise_, fall_;
};
}  // namespace

void registerHalfCurve() {
  registerItem("half_curve", [](Params& p) { return std::make_unique<HalfCurve>(p); });
}

}  // namespace lvl
