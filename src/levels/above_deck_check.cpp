// Above-deck check: the pole test also needs the car's centre above the line
// y 200, so only a car standing on a raised road (a car on a surface at y 160
// has its centre at 133) can pass; one on the road below (centre 203) fails.
// No parameters.
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {
constexpr double kDeckLineY = 200;

class AboveDeckCheck : public Item {
 public:
  bool successCondition(Visit& v) override { return v.carY() < kDeckLineY; }
};
}  // namespace

void registerAboveDeckCheck() {
  registerItem("above_deck_check", [](Params&) { return std::make_unique<AboveDeckCheck>(); });
}

}  // namespace lvl
