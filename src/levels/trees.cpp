// Trees: a band of large tree pictures along the top of a theme-3 world, so
// that the road runs under a canopy. Scenery only: no bodies, no sounds, no
// behaviour; drawn right after the backdrops, under everything else of the
// world. A 1920 world has four trees, a 2880 world six; they meet edge to
// edge (with a gap of 5 between the third and the fourth).
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {

struct Tree {
  bool left;  // "left-tree.png" 342 x 143, else "right-tree.png" 616 x 170
  double x, y;
  bool mirrored;
};

const Tree kTrees[] = {
    {true, 171, 71, false},  {false, 650, 85, false}, {false, 1266, 85, true},
    {true, 1750, 71, true},  {true, 2092, 71, false}, {false, 2571, 85, false},
};

class Trees : public Item {
 public:
  explicit Trees(Params&) {}
  Place defaultPlace() const override { return Place::AfterBackdrops; }

  void build(Visit& v) override {
    int count = v.W >= 2880 ? 6 : 4;
    for (int i = 0; i < count; ++i) {
      const Tree& t = kTrees[i];
      auto img = t.left ? eng::newImageRect(v.world.get(), "left-tree.png", 342, 143)
                        : eng::newImageRect(v.world.get(), "right-tree.png", 616, 170);
      img->x = t.x;
      img->y = t.y;
      if (t.mirrored) img->xScale = -1;
      img->name = "tree";
    }
  }
};

}  // namespace

void registerTrees() {
  registerItem("trees", [](Params& p) { return std::make_unique<Trees>(p); });
}

}  // namespace lvl
