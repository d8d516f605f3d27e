// Big hump: a broad smooth hump across the road, one cosine terrain strip
// (B 240, A 25, T 30, D 0.8, E 360: 14 segments, 437.5 long) with friction
// 0.3 and bounce 0.1. Its ends lie 10 below the road surface; its top rises
// through the road at about X0 + 66 to y 190.10 at X0 + 218.75 (40 above the
// road) and goes back under it at about X0 + 385. A car too slow for the
// crest rolls back. Picture "speedBreaker02.png" 345 x 51 ("-4" 339 x 45 in
// the skin levels) at (X0 + 230, 210), over the road art; CollisionSound once
// at the picture's x - d.
#include "level/item.h"
#include "level/visit.h"
#include "levels/terrain_strip.h"
#include "services/themes.h"

namespace lvl {

namespace {
class BigHump : public Item {
 public:
  explicit BigHump(Params& p)
      : x0_(p.num("x0")), d_(p.num("d", 60)), sound_(p.flag("sound", true)), skin_(isSkinLevel(p.level())) {}

  Place defaultPlace() const override { return Place::BeforeGround; }

  void configure(Visit& v) override {
    if (sound_) v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, x0_ + 230, d_));
  }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), {x0_, 240, 25, 30, 0.8, 360, 0.3, 0.1}, terrain::cosine(25));
  }
  void buildPart(Visit& v, Place at) override {
    if (at != Place::AfterGround) return;
    auto img = skin_ ? eng::newImageRect(v.world.get(), "speedBreaker02-4.png", 339, 45)
                     : eng::newImageRect(v.world.get(), "speedBreaker02.png", 345, 51);
    img->x = x0_ + 230;
    img->y = 210;
    img->name = "bigHump";
  }

 private:
  double x0_, d_;
  bool sound_, skin_;
};
}  // namespace

void registerBigHump() {
  registerItem("big_hump", [](Params& p) { return std::make_unique<BigHump>(p); });
}

}  // namespace lvl
