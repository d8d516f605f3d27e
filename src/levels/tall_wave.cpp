// Tall wave: a stretch of road shaped as a cosine wave, each period one smooth
// hump 70 high from the road (y 230) to a crest at y 160 and back. One
// terrain strip: B 230, A 35, T 30, profile 35 cos(i), starting on the road
// at (x0, 230), friction 0.4, bounce 0. Each hump is 360 / d long; e (not
// necessarily a multiple of 25) ends the strip, so its last point may stand
// a little above the road, where the floor rectangle carries the car on.
// The pieces are 30 thick: under a crest there is open space between their
// bottoms and the road.
//
// Parameters: x0, d, e; up to two pictures without bodies, "pic" and, when
// pic2File is given, "pic2" (levels/shape_art.h; picAt "ground" by default).
// Its sounds are the sheet's proximity sounds.
#include "levels/shape_art.h"
#include "levels/terrain_strip.h"

namespace lvl {

namespace {
class TallWave : public Item {
 public:
  explicit TallWave(Params& p)
      : x0_(p.num("x0")), d_(p.numIn("d", 0.01, 1000)), e_(p.numIn("e", 0, 100000)) {
    art_[1].on = p.has("pic2File");
    art_[0].read(p, "pic");
    art_[1].read(p, "pic2");
  }
  Place defaultPlace() const override { return Place::BeforeGround; }

  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, 230, 35, 30, d_, e_, 0.4, 0}, terrain::cosine(35));
  }
  void buildPart(Visit& v, Place at) override {
    art_[0].draw(v, at, "tallWave");
    art_[1].draw(v, at, "tallWave");
  }

 private:
  double x0_, d_, e_;
  ShapeArt art_[2];
};
}  // namespace

void registerTallWave() {
  registerItem("tall_wave", [](Params& p) { return std::make_unique<TallWave>(p); });
}

}  // namespace lvl
