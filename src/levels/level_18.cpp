// Level 18: the first breaking bridge. An up ramp lifts the car onto a deck
// of 48 planks over the floor gap 800 .. 1090; the deck breaks from its left
// end 10000 ms after the build, or at once when the car passes the hidden
// star at x 250, so the car must come fast enough to outrun the break. Then
// the road ditch 1740 .. 2090, and the zone 2650 .. 2850 of a 2880 world.
// On the first play the camera tour shows the bridge.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/sheets.h"

namespace lvl {

namespace {

// The post at the deck's right end: "rope.png" 10 x 50 at (1170, 210) with
// a floor-preset static body, its top flush with the deck (y 185). It stays
// when the deck is gone.
class BridgePost : public Item {
 public:
  void build(Visit& v) override {
    auto post = eng::newImageRect(v.world.get(), "rope.png", 10, 50);
    post->x = 1170;
    post->y = 210;
    post->name = "bridgePost";
    auto part = v.presets.count(8) ? v.presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
    eng::physics::addBody(post, eng::BodyType::Static, {part});
  }
};

}  // namespace

Sheet level18Sheet() {
  Sheet s;
  s.number = 18;
  s.worldWidth = 2880;
  s.theme = 1;
  s.extraScenery = {Picture{"sky.png", 960, 227, 3360, 115, -1}};
  // Gaps: 800 .. 1090 under the bridge, 1740 .. 2090 for the road ditch.
  s.floor = {{0, 800}, {1090, 650}, {2090, 1050}};
  s.omitMilestones = {2};       // x 880 lies over the bridge's gap
  s.poles = {2650, 2850, 210};  // success when 2685 < car x < 2795
  s.carX = 150;
  s.carY = 203;
  s.introPicture = Picture{"13breaking-bridge.png", 196, 99, 950, 120};
  s.items = {
      // Top from (530, 235) to (680, 190); art at (597, 215), its sound at 537.
      ItemUse::of("up_ramp", {{"x0", 530}, {"b", 260}, {"d", 1.5}, {"e", 230}}),
      ItemUse::local("bridge_post", [] { return std::make_unique<BridgePost>(); }, Place::AfterFloor),
      ItemUse::of("picture", {{"file", "floorLine.png"}, {"w", 960}, {"h", 100}, {"x", 3360}, {"y", 270},
                              {"xScale", -1}}),
      ItemUse::of("gap_backdrop", {{"x", 705}, {"w", 453}}),
      ItemUse::of("road_ditch", {{"x0", 1740}, {"b", 272}, {"picX", 1910}}),  // "khado.png" at (1910, 227)
      // Planks from 690 to 1170 at y 185; star at (250, 190).
      ItemUse::of("breaking_bridge", {{"deckX", 690}, {"deckY", 185}, {"triggerX", 250}, {"triggerY", 190}}),
      ItemUse::of("camera_tour", {{"f", 705}, {"k", 40}, {"tourTime", 1500}, {"hold", 2500},
                                  {"backTime", 1500}, {"plainTime", 1000}}),
  };
  s.proximity = {ProximitySound::at(&RunState::MudSandSound, 705, 60)};
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(18, level18Sheet);
}  // namespace

}  // namespace lvl
