// Level 17: a skin-4 level in a 2400 world. The car crosses a mud patch, a
// drawbridge over the floor gap 800 .. 1100, climbs the half curve to its
// flat top 68 up, flies over the half-curve gap where a tower of five boxes
// stands (the top three loose), runs down the falling half and over three
// speed bumps, and must stop in the zone 2150 .. 2350 with the narrow
// margin. The bridge opens 10000 ms after the build, or at once when the car
// passes the hidden star at x 250. On the first play the camera tour shows
// the half curve.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/sheets.h"

namespace lvl {

namespace {

// After the car: the bump pictures, then the tower's static box and its three
// loose boxes, are drawn over it (the drawbridge has brought its front pieces
// forward just before). The picture-only box stays behind.
class FrontOfCar : public Item {
 public:
  void assemble(Visit& v) override {
    std::vector<eng::ObjPtr> bumps, boxes;
    for (auto& c : v.world->children()) {
      if (c->name == "speedBump") bumps.push_back(c);
      if (c->name == "woodBox" && eng::physics::bodyOf(c.get())) boxes.push_back(c);
    }
    for (auto& o : bumps) o->toFront();
    for (auto& o : boxes) o->toFront();
  }
};

}  // namespace

Sheet level17Sheet() {
  Sheet s;
  s.number = 17;
  s.worldWidth = 2400;
  s.theme = 4;
  // The gap 350 .. 500 holds the mud patch, the gap 800 .. 1100 lies under
  // the bridge; the floor runs on under the half curve.
  s.floor = {{0, 350}, {500, 300}, {1100, 1550}};
  s.omitMilestones = {2};       // x 880 lies over the bridge's gap
  s.poles = {2150, 2350, 210};  // narrow margin: success when 2185 < car x < 2305
  s.carX = 150;
  s.carY = 203;
  s.items = {
      // Strips from 2015, 2055 and 2095 on base 232; pictures at 2055, 2095
      // and 2135 (y 229), the first and the third sounding at 1995 and 2075.
      ItemUse::of("speed_bump", {{"x0", 2015}, {"b", 232}, {"sound", false}}),
      ItemUse::of("speed_bump", {{"x0", 2055}, {"b", 232}, {"sound", false}}),
      ItemUse::of("speed_bump", {{"x0", 2095}, {"b", 232}, {"sound", false}}),
      ItemUse::of("picture", {{"file", "12half-curve.png"}, {"w", 172}, {"h", 87}, {"x", 1550}, {"y", 100},
                              {"introOnly", true}}),
      ItemUse::of("gap_backdrop", {{"x", 775}, {"w", 363}}),
      // Rising half from 1440 (flat top at y 162 to 1615), falling half from
      // 1700; pictures at (1535, 195) mirrored and (1785, 195).
      ItemUse::of("half_curve", {{"x0", 1440}, {"friction", 0.3}, {"fallX0", 1700}, {"fallFriction", 0.5}}),
      // The tower at x 1660: a static box, a picture-only box under it, three loose boxes.
      ItemUse::of("wooden_boxes",
                  {{"preset", "small"}, {"at", {1660, 195, 1660, 220, 1660, 172, 1660, 144, 1660, 116}},
                   {"static", {1}}, {"noBody", {2}}}),
      ItemUse::of("mud_patch", {{"x", 425}, {"y", 239.5}}),
      ItemUse::of("drawbridge", {{"l", 800}, {"triggerX", 250}, {"triggerY", 190}}),
      ItemUse::local("front_of_car", [] { return std::make_unique<FrontOfCar>(); }),
      ItemUse::of("camera_tour", {{"f", 1535}, {"k", 140}, {"tourTime", 1000}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  s.proximity = {
      ProximitySound::at(&RunState::BoxHitSound, 1660, 60),
      ProximitySound::at(&RunState::CollisionSound, 1535, 60),
      ProximitySound::at(&RunState::CollisionSound, 2055, 60),
      ProximitySound::at(&RunState::CollisionSound, 2135, 60),
      ProximitySound::at(&RunState::MudSandSound, 775, 150, true),
      ProximitySound::at(&RunState::MudSandSound, 425, 60),
  };
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(17, level17Sheet);
}  // namespace

}  // namespace lvl
