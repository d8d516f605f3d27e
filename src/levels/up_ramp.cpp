// Up ramp: a straight ramp rising to the right in equal steps of 5 (one
// terrain strip, A 25, T 30, friction 0.1, bounce 0.01). Its foot is at
// (X0, B - 25): with B 260, 5 below the road surface, so the first segment
// comes out of the road and meets it at X0 + 25 / D. The car leaves the top
// end at speed over the last segment's vertical face. The picture has no
// body and goes in before the road images, which cover its lower edge:
// "slope.png" 182 x 56 mirrored ("slope-4.png" in the skin levels) at
// (X0 + 67, B - 45); a taller ramp gives its own size and place.
// CollisionSound once at the picture's x - 60.
#include "level/item.h"
#include "level/visit.h"
#include "levels/terrain_strip.h"
#include "services/themes.h"

namespace lvl {

namespace {
class UpRamp : public Item {
 public:
  explicit UpRamp(Params& p)
      : x0_(p.num("x0")),
        b_(p.numIn("b", -1000, 1000, 260)),
        d_(p.numIn("d", 0.01, 1000)),
        e_(p.numIn("e", 0, 100000)),
        art_(p.flag("art", true)),
        file_(p.str("picFile", isSkinLevel(p.level()) ? "slope-4.png" : "slope.png")),
        picW_(p.numIn("picW", 0.01, 10000, 182)),
        picH_(p.numIn("picH", 0.01, 10000, 56)),
        picX_(p.num("picX", x0_ + 67)),
        picY_(p.num("picY", b_ - 45)),
        picXScale_(p.num("picXScale", -1)),
        picYScale_(p.num("picYScale", 1)),
        sound_(p.flag("sound", true)),
        soundD_(p.num("soundD", 60)) {}

  Place defaultPlace() const override { return Place::BeforeGround; }

  void configure(Visit& v) override {
    if (sound_) v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, picX_, soundD_));
  }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, b_, 25, 30, d_, e_, 0.1, 0.01}, terrain::straightRising(5));
  }
  // The picture, under the road art.
  void buildPart(Visit& v, Place at) override {
    if (at != Place::AfterFloor || !art_) return;
    auto img = eng::newImageRect(v.world.get(), file_, picW_, picH_);
    img->x = picX_;
    img->y = picY_;
    img->xScale = picXScale_;
    img->yScale = picYScale_;
    img->name = "upRamp";
  }

 private:
  double x0_, b_, d_, e_;
  bool art_;
  std::string file_;
  double picW_, picH_, picX_, picY_, picXScale_, picYScale_;
  bool sound_;
  double soundD_;
};
}  // namespace

void registerUpRamp() {
  registerItem("up_ramp", [](Params& p) { return std::make_unique<UpRamp>(p); });
}

}  // namespace lvl
