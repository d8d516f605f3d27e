// Level 31: the car starts high on a start platform, drives down a tilted
// plank onto a low foot block and the road, crosses a floor gap on a
// drawbridge and pushes a rolling ball ahead of it. The bridge opens 10 s
// after the build, or at once when the car passes x 450. When the ball (not
// the car) passes x 2400 the trapdoor ahead opens; the car must drop through
// it and come to rest between the poles on the pit floor below the road.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/sheets.h"

namespace lvl {

namespace {

// The rolling ball: a 40-point ball lying on the road, a dynamic circle
// (radius 20, density 5, friction 0.1, bounce 0.1) that may sleep, moved by
// physics alone; the trapdoor pit watches it by its name.
class RollingBall : public Item {
 public:
  void build(Visit& v) override {
    auto ball = eng::newImageRect(v.world.get(), "Rolling_ball.png", 40, 40);
    ball->x = 2000;
    ball->y = 210;
    ball->name = "rollingBall";
    eng::physics::addBody(ball, eng::BodyType::Dynamic, {eng::BodyPart{5, 0.1, 0.1, {}, 20, false}});
  }
};

}  // namespace

Sheet level31Sheet() {
  Sheet s;
  s.number = 31;
  s.worldWidth = 2880;
  s.theme = 1;
  // Gaps: 1300 .. 1570 under the drawbridge, 2220 .. 2420 under the trapdoor.
  s.floor = {{0, 1300}, {1570, 650}, {2420, 800}};
  s.omitMilestones = {3};           // x 1360 would stand over the bridge's gap
  s.poles = {2060, 2290, 280};      // down in the pit: 2095 < car x < 2235, car y > 250
  s.introPicture = Picture{"20rolling-balls.png", 157, 80, 2050, 130};
  s.items = {
      // The car's lowest points 20 above the start platform's top (150).
      ItemUse::of("raised_start", {{"x", 150}, {"y", 103}}),
      ItemUse::of("raised_block", {{"left", 100}, {"top", 150}, {"w", 300}, {"h", 10}}),  // start platform
      // From the platform's right end (400, 150) down to about (689, 227.5).
      ItemUse::of("tilted_plank", {{"left", 393}, {"art", false}}),
      ItemUse::of("raised_block", {{"left", 550}, {"top", 200}, {"w", 200}, {"h", 30}}),  // foot block
      ItemUse::of("trapdoor_pit", {{"triggerX", 2400},
                                   {"watch", "rollingBall"},
                                   {"pieceLeft", 2220},
                                   {"pieceWidth", 200},
                                   {"pieceHeight", 1},
                                   {"artX", 2230},
                                   {"pitLeft", 1940},
                                   {"pitWidth", 360},
                                   {"slantLeft", 2270}}),
      ItemUse::of("picture", {{"file", "slope_no_32.png"}, {"w", 300}, {"h", 90}, {"x", 250}, {"y", 190},
                              {"joinRight", true}},  // the plank leads on from its right end
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope19.png"}, {"w", 182}, {"h", 56}, {"x", 540}, {"y", 190},
                              {"xScale", 1.7}, {"yScale", 2.1}, {"rotation", -5}},
                  Place::AfterFloor),
      ItemUse::of("picture", {{"file", "slope_rect.png"}, {"w", 200}, {"h", 35}, {"x", 650}, {"y", 215},
                              {"joinLeft", true}},  // its left end lies in the plank's picture
                  Place::AfterFloor),
      ItemUse::of("gap_backdrop", {{"x", 1280}, {"w", 323}}),  // 1280 .. 1603
      ItemUse::local("rolling_ball", [] { return std::make_unique<RollingBall>(); }),
      ItemUse::of("drawbridge", {{"l", 1280}, {"startDelay", 10000}, {"moveTime", 10000},
                                 {"triggerX", 450}, {"triggerY", 100}}),
      ItemUse::of("sunken_zone"),
  };
  s.proximity = {ProximitySound::at(&RunState::CollisionSound, 650, 60),   // the foot block's picture
                 ProximitySound::at(&RunState::MudSandSound, 1280, 60),    // the gap backdrop
                 ProximitySound::at(&RunState::BoxHitSound, 2000, 60)};    // the ball where it lies
  return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = registerSheet(31, level31Sheet);
}  // namespace

}  // namespace lvl
