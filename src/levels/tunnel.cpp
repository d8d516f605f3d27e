// Tunnel: a stretch of road the car drives through, drawn as a back wall
// behind the car and a front wall in front of it, which hides the car while
// it is inside. No bodies, sound, trigger or motion: the item only decides
// how the world group is layered, and no handler changes it.
//
// (x, y) is the back image's centre, 35 above the top of the flat surface
// under it (y 195 on the road). The back image "tunnel_back.png" 411 x 130
// goes in right after the floor rectangles (and the raised blocks before it
// in the sheet), under the road images; the front image "tunnel_front.png"
// 306 x 81 at (x + 14, y + 15) goes in at the item's own place (after the
// milestones and the obstacle art, before the poles) and, once the car is
// built, is brought to the front of the world group.
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {

class Tunnel : public Item {
 public:
  explicit Tunnel(Params& p) : x_(p.num("x")), y_(p.num("y", 195)) {}

  void buildPart(Visit& v, Place place) override {
    if (place != Place::AfterFloor) return;
    auto back = eng::newImageRect(v.world.get(), "tunnel_back.png", 411, 130);
    back->x = x_;
    back->y = y_;
    back->name = "tunnelBack";
  }

  void build(Visit& v) override {
    front_ = eng::newImageRect(v.world.get(), "tunnel_front.png", 306, 81);
    front_->x = x_ + 14;
    front_->y = y_ + 15;
    front_->name = "tunnelFront";
  }

  // The car is in the world group by now.
  void assemble(Visit&) override {
    if (front_ && !front_->removed()) front_->toFront();
  }

 private:
  double x_, y_;
  std::shared_ptr<eng::Image> front_;
};

}  // namespace

void registerTunnel() {
  registerItem("tunnel", [](Params& p) { return std::make_unique<Tunnel>(p); });
}

}  // namespace lvl
