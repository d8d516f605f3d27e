// Gap backdrop: the picture of a floor gap, drawn over the continuous road
// images where no floor rectangle lies. No body. Its left edge stands at x
// (centre-left reference point) and it covers y 220 to 320. It goes in after
// the road images and the milestones and before the props, poles and car,
// which are all drawn in front of it. The milestone over the gap is left out
// by the sheet (Sheet::omitMilestones).
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {
class GapBackdrop : public Item {
 public:
  explicit GapBackdrop(Params& p) : x_(p.num("x")), w_(p.numIn("w", 1, 3000)) {}

  void build(Visit& v) override {
    auto img = eng::newImageRect(v.world.get(), "Bridge_bg.png", w_, 100);
    img->setReferencePoint(eng::RefPoint::CenterLeft);
    img->x = x_;
    img->y = 270;
    img->name = "gapBackdrop";
  }

 private:
  double x_, w_;
};
}  // namespace

void registerGapBackdrop() {
  registerItem("gap_backdrop", [](Params& p) { return std::make_unique<GapBackdrop>(p); });
}

}  // namespace lvl
