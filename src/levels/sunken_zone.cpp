// Sunken zone: the zone lies down in a trapdoor pit, under the road. Both
// poles (and the zone bar with them) stand at y 280, and the pole test also
// needs the car below the road (y > 250): a car that stops on the road above
// the zone fails although its x lies between the poles.
#include "level/item.h"
#include "level/visit.h"

namespace lvl {

namespace {
class SunkenZone : public Item {
 public:
  void configure(Visit& v) override { v.poleY = 280; }
  bool successCondition(Visit& v) override { return v.carY() > 250; }
};
}  // namespace

void registerSunkenZone() {
  registerItem("sunken_zone", [](Params&) { return std::make_unique<SunkenZone>(); });
}

}  // namespace lvl
