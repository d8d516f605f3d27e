// Raised block: a flat solid piece of ground above the road, a static
// rectangle (left, top, w, h) with the floor material, no rotation. It is
// invisible (fill [0, 0, 0, 0]) unless the sheet gives a tint fill [r, g, b,
// a] with components 0 to 255. Built after the floor rectangles by default;
// its art is the sheet's. No sound, timer or state.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {
class RaisedBlock : public Item {
 public:
  explicit RaisedBlock(Params& p)
      : left_(p.num("left")),
        top_(p.num("top")),
        w_(p.numIn("w", 0.01, 100000)),
        h_(p.numIn("h", 0.01, 100000)) {
    if (p.has("fill")) {
      auto f = p.nums("fill");
      if (f.size() != 4) p.fail("fill needs four components");
      for (double c : f)
        if (!(c >= 0 && c <= 255)) p.fail("fill components lie in 0 .. 255");
      fill_ = {static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]), f[3] / 255.0};
    }
  }
  Place defaultPlace() const override { return Place::AfterFloor; }
  void build(Visit& v) override {
    auto r = eng::newRect(v.world.get(), left_, top_, w_, h_);
    r->fill = fill_;
    r->name = "raisedBlock";
    auto floor = v.presets.count(8) ? v.presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
    eng::physics::addGround(r, {floor});
  }

 private:
  double left_, top_, w_, h_;
  eng::Color fill_{0, 0, 0, 0};
};
}  // namespace

void registerRaisedBlock() {
  registerItem("raised_block", [](Params& p) { return std::make_unique<RaisedBlock>(p); });
}

}  // namespace lvl
