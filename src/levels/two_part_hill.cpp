// Two-part hill: a hill of two terrain strips meeting at a crest 60 above the
// road. The rising strip (from X0: B 240, A 30, T 30, D 0.9, E 200, friction
// 0.5) follows a cosine that turns into a straight climb of 7 per step after
// i 150; the falling strip (from X0 + 220: B 240, A 35, T 30, D 0.6, E 180,
// friction 0.2) is an inverted cosine from the crest at y 170 down to the
// road. Both bounce 0.1. Picture "speedBreaker05.png" 386 x 68 at
// (X0 + 260, 200), over the road art; CollisionSound once at the picture's
// x - d.
#include "level/item.h"
#include "level/visit.h"
#include "levels/terrain_strip.h"

namespace lvl {

namespace {
class TwoPartHill : public Item {
 public:
  explicit TwoPartHill(Params& p) : x0_(p.num("x0")), d_(p.num("d", 100)), sound_(p.flag("sound", true)) {}

  Place defaultPlace() const override { return Place::BeforeGround; }

  void configure(Visit& v) override {
    if (sound_) v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, x0_ + 260, d_));
  }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, 240, 30, 30, 0.9, 200, 0.5, 0.1}, terrain::cosineThenRising(30, 150, 7));
    terrain::buildStrip(v.world.get(), {x0_ + 220, 240, 35, 30, 0.6, 180, 0.2, 0.1}, terrain::invertedCosine(35));
  }
  void buildPart(Visit& v, Place at) override {
    if (at != Place::AfterGround) return;
    auto img = eng::newImageRect(v.world.get(), "speedBreaker05.png", 386, 68);
    img->x = x0_ + 260;
    img->y = 200;
    img->name = "twoPartHill";
  }

 private:
  double x0_, d_;
  bool sound_;
};
}  // namespace

void registerTwoPartHill() {
  registerItem("two_part_hill", [](Params& p) { return std::make_unique<TwoPartHill>(p); });
}

}  // namespace lvl
