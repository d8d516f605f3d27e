// Level 34: the car starts high on a hill at the left end, drives down it,
// through a mud patch, under the turning windmill at x 1250, up a ramp that
// ends 40 above the road, through a pyramid of three boxes, and must stop
// between the poles at 2350 and 2600 standing upright. Go and every resume
// play the tap sound; a retry takes the level off the screen at once.
#include <cmath>

#include "engine/audio.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/sheets.h"
#include "services/anim.h"

namespace lvl {

// The car's angle reduced to one turn, in (-180, 180].
double uprightAngle(double rotation) {
  double r = std::fmod(rotation, 360.0);
  if (r > 180) r -= 360;
  else if (r <= -180) r += 360;
  return r;
}

namespace {

// The upright check and the level's own steps. The pole test passes only
// when the car's angle, reduced to one turn, lies strictly between -10 and
// 10 degrees: a car that turned over and landed on its wheels stands upright.
class Level34Rules : public Item {
 public:
  bool successCondition(Visit& v) override {
    if (!v.car || v.car->removed()) return false;
    double r = uprightAngle(v.car->rotation);
    return r > -10 && r < 10;
  }
  void resume(Visit&) override { anim::playSound(runState().tapSound, 0); }
  // The last step before the switch: the level vanishes at once, so the fade
  // shows no level.
  void retry(Visit& v) override {
    if (v.root && !v.root->removed()) v.root->removeSelf();
  }
};

}  // namespace

Sheet level34Sheet() {
  Sheet s;
  s.number = 34;
  s.worldWidth = 2880;
  s.theme = 2;
  s.floor = {{0, 885}, {1035, 2400}};  // the gap 885 .. 1035 holds the mud
  s.poles = {2350, 2600, 210};         // success when 2385 < car x < 2545, upright
  s.goTapSound = true;
  s.items = {
      // The car drops about 9 onto the start hill's flat top (y 159).
      ItemUse::of("raised_start", {{"x", 150}, {"y", 123}}),
      // The start hill: flat at y 159 from 125 to 250, falling smoothly to
      // the road at x 450.
      ItemUse::of("terrain_strip", {{"x0", 100}, {"b", 230}, {"a", 35}, {"t", 30}, {"d", 1}, {"e", 360},
                                    {"friction", 0.5}, {"bounce", 0}, {"profile", "startHill"}}),
      // From (1630, 235) to (1780, 190), 40 above the road; its sound at 1637.
      ItemUse::of("up_ramp", {{"x0", 1630}, {"d", 1.5}, {"e", 230}, {"art", false}, {"picX", 1697}}),
      ItemUse::of("picture", {{"file", "slope_36_1.png"}, {"w", 380}, {"h", 80}, {"x", 300}, {"y", 195}},
                  Place::AfterRoad),
      ItemUse::of("windmill", {{"x", 1250}, {"y", 165}}),  // hub at (1250, 90)
      ItemUse::of("mud_patch", {{"x", 960}}),
      ItemUse::of("picture", {{"file", "slope.png"}, {"w", 182}, {"h", 56}, {"x", 1697}, {"y", 215},
                              {"xScale", -1}, {"cutAtRoad", true}}),
      // BoxHitSound at 1940 and 1988, where the lower boxes stood.
      ItemUse::of("wooden_boxes", {{"preset", "big"},
                                   {"at", {2000, 213, 2048, 213, 2024, 181}},
                                   {"sounds", {1, -60, 2, -60}}}),
      ItemUse::local("level34_rules", [] { return std::make_unique<Level34Rules>(); }),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 960, 100)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(34, level34Sheet);
}  // namespace

}  // namespace lvl
