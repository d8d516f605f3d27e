// Lowering gate: a barrier hanging on a rope above the road. A fixed time
// after the scene is built it is lowered, and once down it closes the road:
// the car has to pass under it before that. Rope and gate move down by the
// same distance, so the gate always hangs from the rope; the gate's body
// reaches 5 points into the road floor when it is down (10 into a deck).
//
// The lowering keeps its times in active play time (timed_obstacle.h). Its
// sound, BoxHitSound, plays once in the camera handler when the car comes
// within 100 points of a gate that is down, or at the moment the gate comes
// down if the car is already past that point.
#include "engine/physics.h"
#include "level/item.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "levels/timed_obstacle.h"
#include "services/run_state.h"

namespace lvl {

namespace {

// The gate's body: 85 wide and 80 high, 40 left and 45 right of its centre.
const std::vector<double> kGateShape = {-40, 40, -40, -40, 45, -40, 45, 40};

class LoweringGate : public TimedObstacleItem {
 public:
  explicit LoweringGate(Params& p)
      : TimedObstacleItem(p.numIn("startDelay", 0, 600000), p.numIn("moveTime", 0, 600000)),
        x_(p.num("x")),
        ropeEndY_(p.num("ropeEndY", 80)),
        gateEndY_(p.num("gateEndY", 195)) {}

  Place defaultPlace() const override { return Place::AfterPoles; }

  // The gate sound is one of the camera handler's proximity sounds, heard
  // only once the gate is down.
  void configure(Visit& v) override {
    ProximitySound s = ProximitySound::at(&RunState::BoxHitSound, x_, 100);
    s.when = [this](const Visit&) { return soundArmed_; };
    v.proximity.push_back(std::move(s));
  }

  void build(Visit& v) override {
    eng::BodyPart part{20, 0, 0, {}, 0, false};
    rope_ = eng::newImageRect(v.world.get(), "rope.png", 9, 165);
    rope_->x = x_;
    rope_->y = -100;
    rope_->name = "gateRope";
    eng::physics::addBody(rope_, eng::BodyType::Static, {part});
    gate_ = eng::newImageRect(v.world.get(), "fatak.png", 97, 81);
    gate_->x = x_;
    gate_->y = 15;
    gate_->name = "gate";
    v.module.fatakShape = kGateShape;
    part.shape = v.module.fatakShape;
    eng::physics::addBody(gate_, eng::BodyType::Static, {part});
    timing.arm(v, [this, &v]() { startStep(v); });
  }

  void startStep(Visit& v) {
    auto down = [this]() { soundArmed_ = true; };
    timing.start(v, {{rope_, std::nullopt, ropeEndY_, std::nullopt, nullptr},
                     {gate_, std::nullopt, gateEndY_, std::nullopt, down}});
  }

 private:
  double x_, ropeEndY_, gateEndY_;
  std::shared_ptr<eng::Image> rope_, gate_;
  bool soundArmed_ = false;  // the proximity mark keeps it from playing twice
};

}  // namespace

void registerLoweringGate() {
  registerItem("lowering_gate", [](Params& p) { return std::make_unique<LoweringGate>(p); });
}

}  // namespace lvl
