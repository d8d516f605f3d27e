// Rough base: a stretch of uneven ground lying on the road before a zone
// (level 42), all its values fixed. Two terrain strips over the floor piece,
// friction 0.3, bounce 0.1, 10 thick:
//   the plate, from (2090, 232): 13 steps of 25 to x 2415, top y 226 + 6 cos i,
//     held at the previous step's value for 100 < i < 180 and 275 < i < 340,
//     so it runs level at 224.96 (2190 .. 2265), crests at 220.36 (2290) and
//     runs level again at 226.52 (2365 .. 2415);
//   the bump, from (2383, 237): 14 steps of 5 to x 2453, top y 230 + 7 cos i,
//     rising above the plate's tail at 2407 to 223.03 at 2418 and back under
//     the road at 2437.
// Both strips start below the road surface, so the car meets them only where
// they rise above it. The art "speedBreaker04.png" 345 x 25 at (2300, 225)
// goes in after the milestones; CollisionSound once at 2200 and once at 2360.
#include <cmath>
#include <numbers>

#include "level/item.h"
#include "level/visit.h"
#include "levels/fixed_strips.h"

namespace lvl {

namespace {

constexpr double kArtX = 2300;

double cosDeg(double deg) { return std::cos(deg * std::numbers::pi / 180.0); }

}  // namespace

FixedStrip roughBasePlate() {
  return {{2090, 232, 6, 10, 1, 340, 0.3, 0.1}, {6, [](double i, double previous) {
                                                   bool held = (i > 100 && i < 180) || (i > 275 && i < 340);
                                                   return held ? previous : 6 * cosDeg(i);
                                                 }}};
}

FixedStrip roughBaseBump() { return {{2383, 237, 7, 10, 5, 360, 0.3, 0.1}, terrain::cosine(7)}; }

namespace {

class RoughBase : public Item {
 public:
  Place defaultPlace() const override { return Place::BeforeGround; }

  void configure(Visit& v) override {
    v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, kArtX, 100));
    v.proximity.push_back(ProximitySound::at(&RunState::CollisionSound, kArtX, 60, true));
  }
  void build(Visit& v) override {
    for (const FixedStrip& s : {roughBasePlate(), roughBaseBump()}) terrain::buildStrip(v.world.get(), s.params, s.profile);
  }
  void buildPart(Visit& v, Place at) override {
    if (at != Place::AfterGround) return;
    auto img = eng::newImageRect(v.world.get(), "speedBreaker04.png", 345, 25);
    img->x = kArtX;
    img->y = 225;
    img->name = "roughBase";
  }
};

}  // namespace

void registerRoughBase() {
  registerItem("rough_base", [](Params&) { return std::make_unique<RoughBase>(); });
}

}  // namespace lvl
