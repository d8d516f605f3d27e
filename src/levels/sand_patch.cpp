// Sand patch: a floor patch of sand lying in a 150-wide gap of the road, its
// top flush with the road surface, overlapping each floor rectangle by 5. It
// brakes the car hard. Its proximity sound (MudSandSound at x - 60) is listed
// in the sheet's proximity sounds with the level's other sounds.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {
class SandPatch : public Item {
 public:
  explicit SandPatch(Params& p)
      : x_(p.num("x")), y_(p.numIn("y", -1000, 1000, 239)), h_(p.numIn("h", 1, 400, 18)) {}

  void build(Visit& v) override {
    auto img = eng::newImageRect(v.world.get(), "sand.png", 160, h_);
    img->x = x_;
    img->y = y_;
    img->name = "sandPatch";
    eng::BodyPart sand{20, 5.3, 0.1, {}, 0, false};
    if (v.presets.count(13)) sand = v.presets.at(13).bodyPart();
    eng::physics::addGround(img, {sand});
  }

 private:
  double x_, y_, h_;
};
}  // namespace

void registerSandPatch() {
  registerItem("sand_patch", [](Params& p) { return std::make_unique<SandPatch>(p); });
}

}  // namespace lvl
