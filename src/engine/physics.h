// Rigid-body physics on Box2D: 60 points per metre, y down, angles in degrees
// clockwise, gravity 9.8 m/s^2 downwards, one step per frame.
//
// Bodies belong to display objects. A body's position is its object's x/y in
// the object's parent group (all bodies of a world live in one group), its
// angle the object's rotation; shapes are given relative to the object's
// centre. Dynamic bodies move their objects after each step; static and
// kinematic bodies follow their objects (moved by a tween or per frame)
// before each step. Removing the object removes its body.
//
// Nothing changes the Box2D world while it steps: calls made from contact
// callbacks are queued and applied after the step.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "display.h"

namespace eng {

constexpr double kPointsPerMetre = 60.0;

enum class BodyType { Static, Dynamic, Kinematic };

// One element of a body: a polygon (x1, y1, x2, y2, ... around the object's
// centre), a circle of the given radius, or (neither) the object's own
// rectangle.
struct BodyPart {
  double density = 1, friction = 0.3, bounce = 0;
  std::vector<double> shape;
  double radius = 0;
  bool isSensor = false;
};

class Body;

struct Contact {
  enum Phase { Began, Ended } phase = Began;
  DisplayObject* self = nullptr;
  DisplayObject* other = nullptr;
};

class Body {
 public:
  virtual ~Body() = default;
  virtual BodyType type() const = 0;
  virtual void setLinearVelocity(double vx, double vy) = 0;  // points per second
  virtual void linearVelocity(double& vx, double& vy) const = 0;
  virtual void setAngularVelocity(double degPerSec) = 0;
  virtual double angularVelocity() const = 0;  // degrees per second
  // Box2D's own units (kg m^2/s, masses from density x area in square metres);
  // positive turns clockwise on screen.
  virtual void applyAngularImpulse(double impulse) = 0;
  // Impulse in kg m/s at the point (px, py) of the body's group (points).
  virtual void applyLinearImpulse(double ix, double iy, double px, double py) = 0;
  // A body kept from sleeping stays awake; once it has rested for half a
  // second its position is held exactly until something moves it again.
  virtual void setSleepingAllowed(bool allowed) = 0;
  virtual bool isAwake() const = 0;
  virtual void setAwake(bool awake) = 0;
  virtual void setType(BodyType t) = 0;
  virtual void setActive(bool active) = 0;
  virtual void setFixedRotation(bool fixed) = 0;
  virtual void setGravityScale(double s) = 0;
  // Contact callbacks for this body (begin and end).
  virtual void onContact(std::function<void(const Contact&)> fn) = 0;
  virtual DisplayObject* object() const = 0;
};

class Joint {
 public:
  virtual ~Joint() = default;
  virtual void remove() = 0;
};

namespace physics {
// A new world for every level visit.
void start();
void pause();
void resume();  // start again after pause
void stop();    // destroys the world and every body
bool running();
bool paused();
void setGravity(double gx, double gy);  // m/s^2, y down
void setDrawMode(bool debug);
Body* addBody(const ObjPtr& obj, BodyType type, const std::vector<BodyPart>& parts);
// A piece of ground: a static body that never moves. All ground bodies of a
// world are met as one outline of one-sided edges (laid before the first step
// and again after a ground body came, went, moved or changed type), so a body
// crossing the join of two flush pieces runs on smoothly instead of catching
// on the next piece's corner. Faces inside other pieces or against theirs are
// dropped; each edge keeps its part's friction and bounce, and where two
// pieces' faces lie on each other the later piece's is met. A straight run of
// one friction and bounce is one edge, even over several pieces; a contact
// with an edge names one of the pieces under it. Circles and sensors meet
// others as usual.
Body* addGround(const ObjPtr& obj, const std::vector<BodyPart>& parts);
Body* bodyOf(const DisplayObject* obj);
void removeBody(const DisplayObject* obj);
// A pivot joint between two bodies at an anchor in their common group.
std::shared_ptr<Joint> newPivotJoint(const ObjPtr& a, const ObjPtr& b, double anchorX, double anchorY);
// Called by the frame loop.
void step();
// For benchmarks: the bare Box2D step of the current world.
void bareStep();
}  // namespace physics

}  // namespace eng
