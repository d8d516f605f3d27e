// Physics on Box2D: resting, following static bodies, removal, changes asked
// for from contact callbacks, joints, pause, determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/display.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// The car's three body elements: body outline (one slightly concave corner),
// front and rear lower outlines.
std::vector<BodyPart> carParts() {
  BodyPart outline{50, 0.1, 0.1, {-39.5, 17, -59, -12, -4.5, -27, 17.5, -27.5, 55, -10, 56.5, 13.5, 56, 15.5, 56, 16.5}};
  BodyPart front{50, 0.1, 0.1, {54, 4.5, 57, 10.5, 55.5, 18.5, 51.5, 24, 43, 26.5, 35.5, 25.5, 29, 19.5, 27, 11.5}};
  BodyPart rear{50, 0.1, 0.1, {-11, 12, -12, 18.5, -14.5, 23.5, -20.5, 26.5, -28.5, 27, -35, 25, -38.5, 20, -40.5, 14.5}};
  return {outline, front, rear};
}

const BodyPart kFloor{20, 0.2, 0, {}};
// Box2D keeps polygons apart by their skins: a resting body floats up to
// about one point above what it rests on.
constexpr double kSkin = 1.2;

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    physics::start();
    world = newGroup(&stage());
  }
  // The road: a floor rectangle 10 high with its top at y 230.
  std::shared_ptr<Rect> addFloor(double left = -200, double width = 3000) {
    auto floor = newRect(world.get(), left, 230, width, 10);
    addStatic(floor, kFloor);
    return floor;
  }
  // A static body, or a piece of ground when the test asks for ground.
  void addStatic(const ObjPtr& o, const BodyPart& part) {
    if (asGround) {
      physics::addGround(o, {part});
    } else {
      physics::addBody(o, BodyType::Static, {part});
    }
  }
  bool asGround = false;
  // The road as ground and, above it from x 1000, a deck of ten ground
  // planks 10 wide (a breaking bridge's), returned from the left.
  std::vector<ObjPtr> addRoadAndDeck() {
    asGround = true;
    addFloor();
    std::vector<ObjPtr> planks;
    for (int k = 0; k < 10; ++k) {
      auto p = newRect(world.get(), 1000 + 10 * k, 150, 10, 5);
      physics::addGround(p, {kFloor});
      planks.push_back(p);
    }
    return planks;
  }
  std::shared_ptr<Sprite> addCar(double x = 150, double y = 203) {
    auto car = newSprite(world.get(), {"car-1.png"}, 118, 56);
    car->x = x;
    car->y = y;
    Body* b = physics::addBody(car, BodyType::Dynamic, carParts());
    b->setSleepingAllowed(false);
    return car;
  }
  // Steps 100 ms ticks until the object's x is exactly the same at two
  // ticks in a row (the level's standstill test); returns the time it took.
  static double msUntilStandstill(const DisplayObject& o, double limitMs) {
    double lastX = o.x;
    for (double t = 0; t < limitMs; t += 100) {
      runFor(100);
      if (o.x == lastX) return t + 100;
      lastX = o.x;
    }
    return -1;
  }
  GroupPtr world;
};

TEST_F(PhysicsTest, CarAndBoxComeToRestOnTheRoadAndStopAfterSliding) {
  struct Case {
    const char* name;
    bool car;
  };
  for (Case c : {Case{"car", true}, Case{"box", false}}) {
    SCOPED_TRACE(c.name);
    physics::start();
    world = newGroup(&stage());
    addFloor();
    ObjPtr obj;
    if (c.car) {
      obj = addCar();
    } else {
      auto box = newImageRect(world.get(), "box.png", 31, 31);
      box->x = 150;
      box->y = 203;
      physics::addBody(box, BodyType::Dynamic, {BodyPart{15, 0.1, 0.1, {}}})->setSleepingAllowed(false);
      obj = box;
    }
    runFor(3000);
    // Resting on the road: the lowest point of the shapes is on y 230.
    double bottom = c.car ? obj->y + 27 : obj->y + 15.5;
    EXPECT_NEAR(bottom, 230, kSkin);
    EXPECT_NEAR(obj->x, 150, 0.5);
    EXPECT_NEAR(std::fmod(std::fabs(obj->rotation), 360.0), 0, 1.0);
    double x0 = obj->x;
    runFor(100);
    EXPECT_EQ(obj->x, x0) << "resting body still drifts";
    EXPECT_TRUE(physics::bodyOf(obj.get())->isAwake()) << "a body kept from sleeping sleeps";

    world->removeSelf();
  }
}

TEST_F(PhysicsTest, PushedCarStandsStillOnRoadOnSandAndAgainstAnObstacle) {
  struct Case {
    const char* name;
    double speed;
    double minX, maxX;  // where it stops
  };
  const Case cases[] = {{"road", 400, 900, 1400}, {"sand", 500, 250, 450}, {"wall", 500, 300, 440}, {"boxes", 500, 600, 3000}};
  for (int ground = 0; ground < 2; ++ground) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (ground ? " on ground pieces" : " on static bodies"));
      asGround = ground == 1;
      physics::start();
      world = newGroup(&stage());
      addFloor();
      std::string what = c.name;
      if (what == "sand") {
        auto sand = newRect(world.get(), 400, 221, 300, 18);
        addStatic(sand, BodyPart{20, 5.3, 0.1, {}});
      } else if (what == "wall") {
        auto wall = newRect(world.get(), 500, 150, 20, 80);
        addStatic(wall, kFloor);
      } else if (what == "boxes") {
        for (int i = 0; i < 3; ++i) {
          auto b = newRect(world.get(), 450, 199 - 31 * i, 31, 31);
          physics::addBody(b, BodyType::Dynamic, {BodyPart{15, 0.1, 0.1, {-15.5, -15.5, 15.5, -15.5, 15.5, 15.5, -15.5, 15.5}}});
        }
      }
      auto car = addCar();
      runFor(1000);
      physics::bodyOf(car.get())->setLinearVelocity(c.speed, 0);
      runFor(300);
      EXPECT_GT(car->x, 200);
      EXPECT_GT(msUntilStandstill(*car, 15000), 0) << "never stood still";
      EXPECT_GT(car->x, c.minX);
      EXPECT_LT(car->x, c.maxX);
      world->removeSelf();
    }
  }
}

TEST_F(PhysicsTest, StaticBodyFollowsItsTweenedObjectAndWakesWhatRestsOnIt) {
  // A sleeping box on a platform that a tween lifts by 60 points.
  auto platform = newRect(world.get(), 100, 200, 200, 10);
  physics::addBody(platform, BodyType::Static, {kFloor});
  auto box = newRect(world.get(), 185, 160, 30, 30);
  Body* boxBody = physics::addBody(box, BodyType::Dynamic, {BodyPart{15, 0.3, 0, {}}});
  runFor(2000);
  EXPECT_NEAR(box->y, 185, kSkin);
  EXPECT_FALSE(boxBody->isAwake());

  TweenParams p;
  p.time = 1000;
  p.y = platform->y - 60;
  tweenTo(platform, p);
  runFor(1500);
  EXPECT_NEAR(box->y, 125, kSkin + 0.5) << "the box did not ride up with the platform";

  // The platform's body is where its object is: a box dropped beside the old
  // place falls through, one dropped over the new place lands on it.
  auto ball = newCircle(world.get(), 200, 20, 5);
  physics::addBody(ball, BodyType::Dynamic, {BodyPart{20, 0.2, 0, {}, 5}});
  runFor(1500);
  EXPECT_NEAR(ball->y, 125 - 15 - 5, 2 * kSkin);
}

TEST_F(PhysicsTest, StaticWallMovedIntoARestingCarPushesIt) {
  addFloor();
  auto car = addCar();
  auto wall = newRect(world.get(), 300, 150, 20, 78);
  physics::addBody(wall, BodyType::Static, {kFloor});
  runFor(2000);  // the car has come to rest
  double x0 = car->x;
  TweenParams p;
  p.time = 1000;
  p.x = wall->x - 100;
  tweenTo(wall, p);
  runFor(1500);
  // The car's front (57 right of its centre) stays left of the wall's face.
  EXPECT_LT(car->x, x0 - 5);
  EXPECT_LE(car->x + 57, wall->x - 10 + kSkin);
}

TEST_F(PhysicsTest, RemovingAnObjectRemovesItsBody) {
  addFloor();
  auto ledge = newRect(world.get(), 130, 150, 40, 10);
  physics::addBody(ledge, BodyType::Static, {kFloor});
  auto box = newRect(world.get(), 140, 120, 20, 20);
  physics::addBody(box, BodyType::Dynamic, {BodyPart{15, 0.3, 0, {}}});
  runFor(1000);
  EXPECT_NEAR(box->y, 140, kSkin);

  ledge->removeSelf();
  EXPECT_EQ(physics::bodyOf(ledge.get()), nullptr);
  EXPECT_EQ(ledge->physicsBody, nullptr);
  runFor(1500);
  EXPECT_NEAR(box->y, 220, kSkin) << "the box should have fallen to the road";

  // Removing a group removes the bodies inside it.
  world->removeSelf();
  EXPECT_EQ(physics::bodyOf(box.get()), nullptr);
  stepFrame();
}

TEST_F(PhysicsTest, ChangesAskedForInAContactCallbackWaitForTheEndOfTheStep) {
  auto floor = addFloor();
  auto box = newRect(world.get(), 140, 100, 20, 20);
  Body* boxBody = physics::addBody(box, BodyType::Dynamic, {BodyPart{15, 0.3, 0, {}}});
  auto other = newRect(world.get(), 400, 100, 20, 20);
  Body* otherBody = physics::addBody(other, BodyType::Dynamic, {BodyPart{15, 0.3, 0, {}}});
  otherBody->setGravityScale(0);
  auto spawned = newCircle(world.get(), 600, 100, 5);

  int calls = 0;
  double vxInside = -1;
  Body* added = nullptr;
  boxBody->onContact([&](const Contact& c) {
    if (c.phase != Contact::Began) return;
    ++calls;
    EXPECT_EQ(c.self, box.get());
    EXPECT_EQ(c.other, floor.get());
    otherBody->setLinearVelocity(300, 0);
    double vy;
    otherBody->linearVelocity(vxInside, vy);
    added = physics::addBody(spawned, BodyType::Dynamic, {BodyPart{20, 0.2, 0, {}, 5}});
    box->removeSelf();
  });
  for (int i = 0; i < 120 && calls == 0; ++i) stepFrame();
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(vxInside, 0) << "the velocity changed while the world stepped";
  double vx, vy;
  otherBody->linearVelocity(vx, vy);
  EXPECT_NEAR(vx, 300, 1e-3);
  EXPECT_EQ(physics::bodyOf(box.get()), nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(physics::bodyOf(spawned.get()), added);
  runFor(200);
  EXPECT_GT(spawned->y, 100) << "the body added in the callback does not fall";
  EXPECT_EQ(calls, 1);
}

TEST_F(PhysicsTest, PivotJointPauseAndResume) {
  // A pendulum: invisible anchor square, bob hanging 30 below the pivot.
  auto anchor = newRect(world.get(), 600, 20, 5, 5);
  physics::addBody(anchor, BodyType::Static, {BodyPart{10, 0.1, 0.1, {}}});
  anchor->setReferencePoint(RefPoint::BottomCenter);
  EXPECT_DOUBLE_EQ(anchor->y, 25);
  auto bob = newImageRect(world.get(), "pendulum.png", 30, 100);
  bob->x = anchor->x;
  bob->y = anchor->y + 30;
  Body* bobBody = physics::addBody(bob, BodyType::Dynamic, {BodyPart{100, 0.1, 0.1, {}}});
  auto joint = physics::newPivotJoint(anchor, bob, anchor->x, anchor->y);
  ASSERT_NE(joint, nullptr);
  bobBody->applyAngularImpulse(300);
  double maxTurn = 0;
  for (int i = 0; i < 120; ++i) {
    stepFrame();
    maxTurn = std::max(maxTurn, std::fabs(bob->rotation));
    // The bob's pivot point stays on the anchor.
    double r = bob->rotation * M_PI / 180;
    double px = bob->x + 30 * std::sin(r), py = bob->y - 30 * std::cos(r);
    ASSERT_NEAR(px, 602.5, 0.3);
    ASSERT_NEAR(py, 25, 0.3);
  }
  EXPECT_GT(maxTurn, 5);

  physics::pause();
  double x = bob->x, rot = bob->rotation, w = bobBody->angularVelocity();
  runFor(500);
  EXPECT_EQ(bob->x, x);
  EXPECT_EQ(bob->rotation, rot);
  physics::resume();
  EXPECT_EQ(bobBody->angularVelocity(), w);
  stepFrame();
  EXPECT_NE(bob->rotation, rot);

  // Leaving the level: the joint handle outlives its world harmlessly.
  physics::stop();
  EXPECT_EQ(physics::bodyOf(bob.get()), nullptr);
  joint->remove();
  stepFrame();
}

TEST_F(PhysicsTest, ConcavePolygonKeepsItsNotch) {
  // A static U: a ball dropped into the notch falls to its bottom (a convex
  // hull would hold it at the rim).
  auto cup = newRect(world.get(), 100, 100, 100, 60);
  physics::addBody(cup, BodyType::Static,
                   {BodyPart{20, 0.2, 0, {-50, -30, -30, -30, -30, 10, 30, 10, 30, -30, 50, -30, 50, 30, -50, 30}}});
  auto ball = newCircle(world.get(), 150, 40, 8);
  physics::addBody(ball, BodyType::Dynamic, {BodyPart{20, 0.2, 0, {}, 8}});
  runFor(1500);
  EXPECT_NEAR(ball->y, 140 - 8, kSkin);
}

TEST_F(PhysicsTest, SameInputsGiveBitIdenticalRuns) {
  auto run = [this] {
    physics::start();
    world = newGroup(&stage());
    addFloor();
    auto car = addCar();
    std::vector<ObjPtr> boxes;
    for (int i = 0; i < 4; ++i) {
      auto b = newRect(world.get(), 400 + i * 3, 100 - i * 35, 31, 31);
      physics::addBody(b, BodyType::Dynamic, {BodyPart{15, 0.1, 0.1, {-15.5, -15.5, 15.5, -15.5, 15.5, 15.5, -15.5, 15.5}}});
      boxes.push_back(b);
    }
    runFor(500);
    physics::bodyOf(car.get())->setLinearVelocity(520, 0);
    runFor(4000);
    std::vector<double> out{car->x, car->y, car->rotation};
    for (auto& b : boxes) {
      out.push_back(b->x);
      out.push_back(b->y);
      out.push_back(b->rotation);
    }
    world->removeSelf();
    physics::stop();
    return out;
  };
  auto a = run();
  auto b = run();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
  EXPECT_GT(a[0], 300) << "the car should have hit and moved past the start";
}

// Ground pieces laid flush (the road in two pieces; a patch in a gap of the
// road, overlapping both sides by 5): a car driven across the joins runs level
// over them at every speed. As separate static bodies, the car's polygons hit
// the next piece's corner at some speeds and are thrown up (60 to 85 points
// per second).
TEST_F(PhysicsTest, CarCrossesJoinsOfFlushGroundPiecesWithoutBeingThrownUp) {
  struct Rect {
    double left, top, w, h;
  };
  struct Case {
    const char* name;
    std::vector<Rect> pieces;
    double joinX;
  };
  const Case cases[] = {
      {"two floor pieces", {{-200, 230, 600, 10}, {400, 230, 2600, 10}}, 400},
      {"patch in a gap", {{-200, 230, 525, 10}, {475, 230, 2600, 10}, {320, 230, 160, 18}}, 320},
  };
  for (const Case& c : cases) {
    for (double speed = 440; speed <= 620; speed += 6) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << speed);
      physics::start();
      world = newGroup(&stage());
      for (const Rect& r : c.pieces) physics::addGround(newRect(world.get(), r.left, r.top, r.w, r.h), {kFloor});
      auto car = addCar();
      runFor(1000);
      Body* body = physics::bodyOf(car.get());
      body->setLinearVelocity(speed, 0);
      double maxUp = 0, y0 = car->y;
      // From the car's front (57 right of its centre) reaching the join to its
      // rear (40 left of it) leaving it.
      for (int frame = 0; car->x - 45 < c.joinX; ++frame) {
        ASSERT_LT(frame, 120) << "the car did not get over the join";
        stepFrame();
        double vx, vy;
        body->linearVelocity(vx, vy);
        if (car->x + 57 > c.joinX - 20) maxUp = std::max(maxUp, -vy);
      }
      EXPECT_LT(maxUp, 3) << "thrown up at the join (points per second)";
      EXPECT_NEAR(car->y, y0, 1);
      world->removeSelf();
    }
  }
}

TEST_F(PhysicsTest, GroundPiecesKeepTheirNamesInContactsAndTheirStepsAndGoWhenRemoved) {
  // Two road pieces of different friction (so their tops stay two edges).
  auto left = newRect(world.get(), -200, 230, 400, 10);
  physics::addGround(left, {BodyPart{20, 0.3, 0, {}}});
  auto right = newRect(world.get(), 200, 230, 2000, 10);
  physics::addGround(right, {kFloor});
  // A step standing on the road stays a step: a box slid into it stops.
  auto step = newRect(world.get(), 400, 224, 200, 10);
  physics::addGround(step, {kFloor});
  auto box = newRect(world.get(), 150, 100, 20, 20);
  Body* boxBody = physics::addBody(box, BodyType::Dynamic, {BodyPart{15, 0.0, 0, {}}});
  boxBody->setSleepingAllowed(false);
  DisplayObject* touched = nullptr;
  boxBody->onContact([&](const Contact& c) {
    if (c.phase == Contact::Began && !touched) touched = c.other;
  });
  runFor(1000);
  EXPECT_EQ(touched, left.get());
  EXPECT_NEAR(box->y, 220, kSkin);
  boxBody->setLinearVelocity(200, 0);
  double maxX = box->x;
  for (int i = 0; i < 120; ++i) {
    stepFrame();
    maxX = std::max(maxX, box->x);
  }
  EXPECT_GT(maxX, 390 - kSkin);
  EXPECT_LT(maxX, 396) << "the step was smoothed away";
  EXPECT_NEAR(box->y, 220, kSkin);

  // Taking the road away lays the outline anew: the box falls where it was.
  left->removeSelf();
  right->removeSelf();
  runFor(1000);
  EXPECT_GT(box->y, 300);
}

// Ground pieces going one by one (a breaking bridge) lay the outline anew
// each time: a car resting on the road meanwhile stays exactly where it is.
TEST_F(PhysicsTest, CarAtRestStaysPutWhileGroundPiecesGo) {
  auto planks = addRoadAndDeck();
  auto car = addCar();
  runFor(1000);
  double x = car->x, y = car->y;
  for (auto& p : planks) {
    p->removeSelf();
    runFor(150);
    EXPECT_EQ(car->x, x);
    EXPECT_EQ(car->y, y);
  }
}

// Laying the outline anew where a piece went leaves the rest alone: what
// rests on edges that stay keeps its contacts (no contact ends or begins),
// and a sleeping body on a piece that goes wakes and falls.
TEST_F(PhysicsTest, GroundPieceGoingLeavesContactsElsewhereAndWakesWhatRestedOnIt) {
  auto planks = addRoadAndDeck();
  auto box = newRect(world.get(), 300, 200, 20, 20);
  Body* boxBody = physics::addBody(box, BodyType::Dynamic, {BodyPart{15, 0.5, 0, {}}});
  boxBody->setSleepingAllowed(false);
  int began = 0, ended = 0;
  boxBody->onContact([&](const Contact& c) { (c.phase == Contact::Began ? began : ended)++; });
  auto sleeper = newRect(world.get(), 1081, 130, 8, 8);
  Body* sleeperBody = physics::addBody(sleeper, BodyType::Dynamic, {BodyPart{15, 0.5, 0, {}}});
  runFor(3000);
  ASSERT_EQ(began, 1);
  ASSERT_FALSE(sleeperBody->isAwake()) << "the small box should be asleep on its plank";
  double y = sleeper->y;
  for (int k = 0; k < 8; ++k) {
    planks[static_cast<size_t>(k)]->removeSelf();
    runFor(150);
  }
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 0);
  planks[8]->removeSelf();
  runFor(1000);
  EXPECT_GT(sleeper->y, y + 50) << "the plank under it went";
}

}  // namespace
