// Level 4: the first skin level. A sand patch in a gap of the road, then two
// stones, the level's new obstacle, before a 300-point zone. Drawn with skin
// 4 and judged with the narrow margin (its sheet is theme 4). On the first
// play the camera tour shows the stones under the intro picture.
#include "levels/sheets.h"

#include "level/item.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "services/anim.h"

namespace lvl {

namespace {
// Level 4 starts a second fireworks burst at the moment a three-star banner
// appears, where other levels start one: the emitters restart with new
// colours and the fireworks sound starts twice at once.
class DoubleFireworks : public Item {
 public:
  void successBanner(Visit& v, eng::TweenParams&) override {
    if (v.outcome.stars == 3)
      if (auto fw = anim::fireWorks()) v.hud->insert(fw);
  }
};

// Level 4 hands the left pole's x to the score directly: its module's
// carStopPart keeps whatever it held before the success.
class PoleXPassedDirectly : public Item {
 public:
  void configure(Visit& v) override { kept_ = v.module.carStopPart; }
  bool resultStep(Visit& v) override {
    v.module.carStopPart = kept_;
    return false;
  }

 private:
  double kept_ = 0;
};
}  // namespace

Sheet level4Sheet() {
  Sheet s;
  s.number = 4;
  s.worldWidth = 1920;
  s.theme = 4;
  s.floor = {{0, 720}, {870, 1150}};  // the gap 720..870 holds the sand
  s.poles = {1325, 1625, 210};        // success when 1360 < car x < 1580
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"3stone.png", 141, 100, 1190, 170};
  s.items = {
      ItemUse::of("sand_patch", {{"x", 795}}),
      ItemUse::of("stones", {{"at", {1200, 232, 1210, 232}}}),
      ItemUse::of("camera_tour", {{"f", 1200}, {"k", 240}, {"tourTime", 600}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
      ItemUse::local("double_fireworks", [] { return std::make_unique<DoubleFireworks>(); }),
      ItemUse::local("pole_x_passed_directly", [] { return std::make_unique<PoleXPassedDirectly>(); }),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 795, 60),
                 ProximitySound::at(&RunState::CollisionSound, 1200, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(4, level4Sheet);
}  // namespace

}  // namespace lvl
