// Mud patch: a floor patch of mud lying in a 150-wide gap of the road, built
// like the sand patch with its own picture and the mud material (friction
// 10.1): its top flush with the road surface, overlapping each floor
// rectangle by 5 at width 160. A car that runs into it is held hard. Its
// MudSandSound (at x - 60) is one of the sheet's proximity sounds. No timer,
// tween or listener: pause, resume, retry and the result leave it alone.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {
class MudPatch : public Item {
 public:
  explicit MudPatch(Params& p)
      : x_(p.num("x")),
        y_(p.numIn("y", -1000, 1000, 239)),
        w_(p.numIn("w", 1, 2000, 160)),
        h_(p.numIn("h", 1, 400, 18)) {}

  void build(Visit& v) override {
    auto img = eng::newImageRect(v.world.get(), "mud.png", w_, h_);
    img->x = x_;
    img->y = y_;
    img->name = "mudPatch";
    eng::BodyPart mud{50, 10.1, 0.1, {}, 0, false};
    if (v.presets.count(12)) mud = v.presets.at(12).bodyPart();
    eng::physics::addGround(img, {mud});
  }

 private:
  double x_, y_, w_, h_;
};
}  // namespace

void registerMudPatch() {
  registerItem("mud_patch", [](Params& p) { return std::make_unique<MudPatch>(p); });
}

}  // namespace lvl
