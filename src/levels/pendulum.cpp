// Pendulum: a heavy bob hung from a fixed point high above the road, given
// one angular impulse at the build and from then on left to the physics: it
// can strike the car and the car can push it. No trigger, timer, tween, frame
// step or sound of its own; pause and suspend hold it with the physics, and
// it swings on from the same angle and speed when the physics starts again.
// After the result it keeps moving behind the panels.
//
// The anchor is an invisible static 5 x 5 square (density 10, friction 0.1,
// bounce 0.1) with its top-left corner at (ax, ay); its reference point is
// then moved to its bottom centre, the pivot P = (ax + 2.5, ay + 5). The bob
// (density 100, friction 0.1, bounce 0.1, its picture's rectangle) hangs with
// its centre `offset` below P, joined to the anchor by a pivot joint at P
// with no limit and no motor. The impulse is in Box2D's own unit (kg m^2/s,
// masses from density x area at 60 points a metre); positive turns clockwise.
//
// Parameters: ax, ay, offset, impulse; file, w, h ("pendulum.png" 40 x 150,
// in the skin levels "pendulum-4.png" 30 x 100).
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/skin_4.h"

namespace lvl {

namespace {

class Pendulum : public Item {
 public:
  explicit Pendulum(Params& p)
      : ax_(p.num("ax")),
        ay_(p.num("ay")),
        offset_(p.num("offset")),
        impulse_(p.numIn("impulse", -1e7, 1e7)),
        file_(p.str("file", "")),
        w_(p.numIn("w", 0.01, 2000, 0)),
        h_(p.numIn("h", 0.01, 2000, 0)) {
    if (file_.empty() != (w_ == 0) || file_.empty() != (h_ == 0))
      p.fail("parameters 'file', 'w' and 'h' go together");
  }

  void build(Visit& v) override {
    anchor_ = eng::newRect(v.world.get(), ax_, ay_, 5, 5);
    anchor_->fill = eng::Color{255, 255, 255, 0};
    anchor_->name = "pendulumAnchor";
    eng::physics::addBody(anchor_, eng::BodyType::Static, {eng::BodyPart{10, 0.1, 0.1, {}, 0, false}});
    anchor_->setReferencePoint(eng::RefPoint::BottomCenter);

    bool skin = usesSkin4(v);
    std::string file = !file_.empty() ? file_ : skin ? "pendulum-4.png" : "pendulum.png";
    double w = w_ > 0 ? w_ : skin ? 30 : 40, h = h_ > 0 ? h_ : skin ? 100 : 150;
    bob_ = eng::newImageRect(v.world.get(), file, w, h);
    bob_->x = anchor_->x;
    bob_->y = anchor_->y + offset_;
    bob_->name = "pendulumBob";
    auto* body = eng::physics::addBody(bob_, eng::BodyType::Dynamic, {eng::BodyPart{100, 0.1, 0.1, {}, 0, false}});
    joint_ = eng::physics::newPivotJoint(anchor_, bob_, anchor_->x, anchor_->y);
    if (body) body->applyAngularImpulse(impulse_);
  }

 private:
  double ax_, ay_, offset_, impulse_;
  std::string file_;
  double w_, h_;
  std::shared_ptr<eng::Rect> anchor_;
  std::shared_ptr<eng::Image> bob_;
  // The joint lives with this visit; it goes with the bodies when the scene is left.
  std::shared_ptr<eng::Joint> joint_;
};

}  // namespace

void registerPendulum() {
  registerItem("pendulum", [](Params& p) { return std::make_unique<Pendulum>(p); });
}

}  // namespace lvl
