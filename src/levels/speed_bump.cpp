// Speed bump: a small low bump across the road that costs the car speed and
// jolts it. One cosine terrain strip (A 6, T 10, D 4.2, E 360: 14 segments,
// 83.33 long, crest corner 13.98 above the road for B 228) with friction and
// bounce 0.1, a picture without a body drawn over the road art, and usually a
// one-shot CollisionSound 60 before the picture's centre. Pairs and triples
// are separate uses whose strips overlap into one ridge.
#include "levels/speed_bump.h"

#include "level/item.h"
#include "level/visit.h"
#include "services/themes.h"

namespace lvl {

terrain::StripParams speedBumpStrip(double x0, double b) {
  return {x0, b, kSpeedBumpA, 10, 4.2, 360, 0.1, 0.1};
}

namespace {
class SpeedBump : public Item {
 public:
  explicit SpeedBump(Params& p)
      : x0_(p.num("x0")),
        b_(p.numIn("b", -1000, 1000, 228)),
        skin_(isSkinLevel(p.level())),
        picY_(p.numIn("picY", -1000, 1000, skin_ ? b_ - 3 : b_ - 7)),
        sound_(p.flag("sound", true)) {}

  Place defaultPlace() const override { return Place::BeforeGround; }
  double picX() const { return skin_ ? x0_ + 40 : x0_ + 45; }

  void configure(Visit& v) override {
    if (sound_) v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, picX(), 60));
  }
  void build(Visit& v) override {
    terrain::buildStrip(v.world.get(), speedBumpStrip(x0_, b_), terrain::cosine(kSpeedBumpA));
  }
  // The picture, over the road art.
  void buildPart(Visit& v, Place at) override {
    if (at != Place::AfterGround) return;
    auto img = skin_ ? eng::newImageRect(v.world.get(), "speedBreaker01-4.png", 65, 18)
                     : eng::newImageRect(v.world.get(), "speedBreaker01.png", 62, 18);
    img->x = picX();
    img->y = picY_;
    img->name = "speedBump";
  }

 private:
  double x0_, b_;
  bool skin_;
  double picY_;
  bool sound_;
};
}  // namespace

void registerSpeedBump() {
  registerItem("speed_bump", [](Params& p) { return std::make_unique<SpeedBump>(p); });
}

}  // namespace lvl
