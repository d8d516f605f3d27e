// Rigid-body physics on Box2D 2.4.
//
// Units: 60 points per metre, y down, angles in degrees clockwise. Box2D's own
// frame is used with y down too (gravity (0, +9.8)), so a Box2D angle in
// radians turned into degrees is the display rotation as it stands.
//
// A body's origin is its object's centre (a group's origin for groups), so the
// shapes given relative to the centre go into Box2D unchanged, and moving the
// object's reference point later never moves its body.
//
// One b2World::Step of 1/60 s per frame with 8 velocity and 3 position
// iterations.
//
// Concave polygons and polygons of more than 8 vertices are split into convex
// pieces (ear clipping, then neighbouring triangles merged while the result
// stays convex and within Box2D's 8 vertices); a polygon that cannot be
// triangulated (self-crossing) falls back to its convex hull.
//
// Resting bodies that may not sleep: Box2D keeps such a body awake, and its
// resting contact leaves it trembling by a few millionths of a point every
// step, so its position never stands exactly still. Such a body is held: once
// it has been slower than Box2D's own sleep tolerances for Box2D's sleep time,
// its transform is kept exactly where it came to rest until something moves it
// faster again (a push, a hit, a velocity or a position set by the game). It
// stays awake all the while, so anything moving into it still meets it.
#include "physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "ground_outline.h"
#include "runtime.h"

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kTimeStep = 1.0f / 60.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A held body that a step moved farther than this was pushed, not trembling.
constexpr float kHoldPush = 0.1f * b2_linearSlop;  // metres
constexpr float kHoldTurn = 0.001f;               // radians

double toRad(double deg) { return deg * kPi / 180.0; }
double toDeg(double rad) { return rad * 180.0 / kPi; }

class BodyImpl;
class JointImpl;

// An edge of the ground outline as Box2D holds it: which body part it comes
// from and its four vertices in metres.
struct GroundEdge {
  std::uint64_t body;  // the serial of the ground body
  size_t part;
  b2Vec2 v[4];
  b2Fixture* fixture = nullptr;
  bool operator==(const GroundEdge& o) const {
    return body == o.body && part == o.part && std::memcmp(v, o.v, sizeof v) == 0;
  }
};
struct GroundEdgeHash {
  size_t operator()(const GroundEdge& e) const {
    std::uint64_t h = e.body * 0x9E3779B97F4A7C15ull ^ e.part;
    for (const b2Vec2& p : e.v) {
      h = (h ^ std::bit_cast<std::uint32_t>(p.x)) * 0x100000001B3ull;
      h = (h ^ std::bit_cast<std::uint32_t>(p.y)) * 0x100000001B3ull;
    }
    return static_cast<size_t>(h ^ (h >> 31));
  }
};

struct World {
  b2Body* ground = nullptr;  // the ground bodies' merged outline
  bool groundDirty = false;  // a ground body came, went, moved or changed
  ground::Outline outline;   // kept between changes: only faces near a change are cut anew
  std::vector<ground::Piece> groundPieces;  // the last outline's pieces, their room used again
  std::vector<GroundEdge> groundEdges;  // the fixtures of `ground`
  std::unique_ptr<b2World> w;
  std::uint64_t generation = 0;
  bool paused = false;
  bool stepping = false;
  bool destroying = false;  // inside DestroyBody: no contact callbacks
  bool debugDraw = false;
  std::vector<std::unique_ptr<BodyImpl>> bodies;  // creation order
  // The bodies that are not static, in creation order: the only ones whose
  // objects follow them and that can be held at rest. Made again from
  // `bodies` when a body came, went or changed its type.
  std::vector<BodyImpl*> moving;
  bool movingStale = true;
  std::unordered_map<const DisplayObject*, BodyImpl*> byObject;
  std::vector<std::shared_ptr<JointImpl>> joints;
  std::vector<std::function<void()>> deferred;
};

std::unique_ptr<World> g_world;
std::uint64_t g_generation = 0;
// Bodies of finished worlds stay valid (and inert) until the next start, so a
// stale Body* held by a scene never points at freed memory.
std::vector<std::unique_ptr<BodyImpl>> g_oldBodies;
std::vector<std::unique_ptr<BodyImpl>> g_inertBodies;

bool stepping() { return g_world && g_world->stepping; }

// Runs fn now, or after the step when Box2D is stepping.
void whenSafe(std::function<void()> fn) {
  if (stepping()) {
    g_world->deferred.push_back(std::move(fn));
  } else {
    fn();
  }
}

// ---- object <-> body transforms ------------------------------------------

// The object's point that carries the body, in its local content coordinates.
void anchorOf(const DisplayObject& o, double& ax, double& ay) {
  if (o.kind() == Kind::Group) {
    ax = 0;
    ay = 0;
  } else if (o.kind() == Kind::Line) {
    Bounds b = o.contentBounds();
    ax = (b.xMin + b.xMax) / 2;
    ay = (b.yMin + b.yMax) / 2;
  } else {
    ax = o.width() / 2;
    ay = o.height() / 2;
  }
}

// The anchor's offset from the reference point, turned and scaled like the object.
void anchorOffset(const DisplayObject& o, double& dx, double& dy) {
  double ax, ay;
  anchorOf(o, ax, ay);
  double lx = (ax - o.refX()) * o.xScale, ly = (ay - o.refY()) * o.yScale;
  if (lx == 0 && ly == 0) {
    dx = dy = 0;
    return;
  }
  double r = toRad(o.rotation), c = std::cos(r), s = std::sin(r);
  dx = c * lx - s * ly;
  dy = s * lx + c * ly;
}

// The body's origin in its group, in points.
void bodyOrigin(const DisplayObject& o, double& x, double& y) {
  double dx, dy;
  anchorOffset(o, dx, dy);
  x = o.x + dx;
  y = o.y + dy;
}

b2Vec2 bodyPositionOf(const DisplayObject& o) {
  double x, y;
  bodyOrigin(o, x, y);
  return b2Vec2(static_cast<float>(x / kPointsPerMetre), static_cast<float>(y / kPointsPerMetre));
}

// ---- polygons -----------------------------------------------------------------

struct P2 {
  double x, y;
};

double cross(const P2& o, const P2& a, const P2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signedArea(const std::vector<P2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const P2& u = p[i];
    const P2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

// Drops repeated and collinear points.
std::vector<P2> cleanPolygon(std::vector<P2> p) {
  const double kWeld = 0.2;  // points; Box2D welds closer vertices itself
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const P2& a = p[(i + p.size() - 1) % p.size()];
      const P2& b = p[i];
      const P2& c = p[(i + 1) % p.size()];
      double dx = b.x - a.x, dy = b.y - a.y;
      bool dup = dx * dx + dy * dy < kWeld * kWeld;
      double len = std::hypot(c.x - a.x, c.y - a.y);
      bool collinear = std::fabs(cross(a, b, c)) <= 1e-9 * (1 + len * len);
      if (dup || collinear) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  if (p.size() < 3) p.clear();
  return p;
}

bool isConvexCCW(const std::vector<P2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-9) return false;
  }
  return true;
}

bool insideTriangle(const P2& p, const P2& a, const P2& b, const P2& c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon into index triangles.
bool triangulate(const std::vector<P2>& p, std::vector<std::vector<int>>& tris) {
  std::vector<int> idx(p.size());
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
  while (idx.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      if (cross(p[ia], p[ib], p[ic]) <= 1e-12) continue;  // reflex or flat corner
      bool ear = true;
      for (int j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        if (insideTriangle(p[j], p[ia], p[ib], p[ic])) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      tris.push_back({ia, ib, ic});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) return false;
  }
  tris.push_back(idx);
  return true;
}

// Merges neighbouring convex pieces while the union stays convex and small enough.
void mergePieces(const std::vector<P2>& p, std::vector<std::vector<int>>& polys) {
  auto convex = [&](const std::vector<int>& q) {
    for (size_t i = 0; i < q.size(); ++i) {
      if (cross(p[q[i]], p[q[(i + 1) % q.size()]], p[q[(i + 2) % q.size()]]) < -1e-9) return false;
    }
    return true;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t a = 0; a < polys.size() && !merged; ++a) {
      for (size_t b = a + 1; b < polys.size() && !merged; ++b) {
        const auto& A = polys[a];
        const auto& B = polys[b];
        if (A.size() + B.size() - 2 > static_cast<size_t>(b2_maxPolygonVertices)) continue;
        for (size_t i = 0; i < A.size() && !merged; ++i) {
          int u = A[i], v = A[(i + 1) % A.size()];
          for (size_t j = 0; j < B.size(); ++j) {
            if (B[j] != v || B[(j + 1) % B.size()] != u) continue;
            // A's edge u->v is B's edge v->u: A up to u, then B from u round to v.
            std::vector<int> m;
            for (size_t k = 0; k < A.size(); ++k) m.push_back(A[(i + 1 + k) % A.size()]);  // v .. u
            for (size_t k = 2; k < B.size(); ++k) m.push_back(B[(j + k) % B.size()]);      // after u .. before v
            if (convex(m)) {
              polys[a] = m;
              polys.erase(polys.begin() + static_cast<long>(b));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
}

std::vector<P2> convexHull(std::vector<P2> p) {
  std::sort(p.begin(), p.end(), [](const P2& a, const P2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<P2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// Splits a convex polygon into fans of at most 8 vertices.
void splitConvex(const std::vector<P2>& p, std::vector<std::vector<P2>>& out) {
  const size_t kMax = b2_maxPolygonVertices;
  if (p.size() <= kMax) {
    out.push_back(p);
    return;
  }
  for (size_t start = 1; start + 1 < p.size(); start += kMax - 2) {
    std::vector<P2> piece{p[0]};
    for (size_t i = start; i < p.size() && piece.size() < kMax; ++i) piece.push_back(p[i]);
    if (piece.size() >= 3) out.push_back(piece);
  }
}

// Convex pieces of a polygon given as x1, y1, x2, y2, ... (points).
std::vector<std::vector<P2>> convexPieces(const std::vector<double>& flat) {
  std::vector<P2> pts;
  for (size_t i = 0; i + 1 < flat.size(); i += 2) pts.push_back({flat[i], flat[i + 1]});
  pts = cleanPolygon(pts);
  std::vector<std::vector<P2>> out;
  if (pts.empty()) return out;
  if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  if (isConvexCCW(pts)) {
    splitConvex(pts, out);
    return out;
  }
  std::vector<std::vector<int>> polys;
  if (!triangulate(pts, polys)) {
    splitConvex(convexHull(pts), out);
    return out;
  }
  mergePieces(pts, polys);
  for (const auto& q : polys) {
    std::vector<P2> piece;
    for (int i : q) piece.push_back(pts[i]);
    piece = cleanPolygon(piece);
    // Slivers Box2D cannot hold (below a hundredth of a square point) are left out.
    if (piece.size() >= 3 && std::fabs(signedArea(piece)) > 0.01) out.push_back(piece);
  }
  return out;
}

// ---- bodies -------------------------------------------------------------------

// A solid polygon of a ground body, kept in points around the body's origin
// for the outline.
struct GroundShape {
  std::vector<P2> points;
  size_t part;  // which of the body's parts
  b2Fixture* fixture;
};

std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

class BodyImpl : public Body {
 public:
  BodyImpl(const ObjPtr& o, BodyType t) : obj_(o), raw_(o.get()), type_(t) {}

  const std::uint64_t serial_ = nextSerial();

  BodyType type() const override { return type_; }

  void setLinearVelocity(double vx, double vy) override {
    act([=](b2Body* b) {
      b->SetLinearVelocity(b2Vec2(static_cast<float>(vx / kPointsPerMetre), static_cast<float>(vy / kPointsPerMetre)));
    });
  }
  void linearVelocity(double& vx, double& vy) const override {
    vx = vy = 0;
    if (!b_) return;
    b2Vec2 v = b_->GetLinearVelocity();
    vx = v.x * kPointsPerMetre;
    vy = v.y * kPointsPerMetre;
  }
  void setAngularVelocity(double degPerSec) override {
    act([=](b2Body* b) { b->SetAngularVelocity(static_cast<float>(toRad(degPerSec))); });
  }
  double angularVelocity() const override { return b_ ? toDeg(b_->GetAngularVelocity()) : 0; }
  void applyAngularImpulse(double impulse) override {
    act([=](b2Body* b) { b->ApplyAngularImpulse(static_cast<float>(impulse), true); });
  }
  void applyLinearImpulse(double ix, double iy, double px, double py) override {
    act([=](b2Body* b) {
      b->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)),
                            b2Vec2(static_cast<float>(px / kPointsPerMetre), static_cast<float>(py / kPointsPerMetre)),
                            true);
    });
  }
  void setSleepingAllowed(bool allowed) override {
    act([=, this](b2Body* b) {
      sleepingAllowed_ = allowed;
      b->SetSleepingAllowed(allowed);
      release();
    });
  }
  bool isAwake() const override { return b_ && b_->IsAwake(); }
  void setAwake(bool awake) override {
    act([=](b2Body* b) { b->SetAwake(awake); });
  }
  void setType(BodyType t) override {
    act([=, this](b2Body* b) {
      type_ = t;
      if (g_world) g_world->movingStale = true;
      groundChanged();
      b->SetType(t == BodyType::Static ? b2_staticBody : t == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody);
    });
  }
  void setActive(bool active) override {
    act([=, this](b2Body* b) {
      b->SetEnabled(active);
      groundChanged();
    });
  }
  void setFixedRotation(bool fixed) override {
    act([=](b2Body* b) { b->SetFixedRotation(fixed); });
  }
  void setGravityScale(double s) override {
    act([=](b2Body* b) { b->SetGravityScale(static_cast<float>(s)); });
  }
  void onContact(std::function<void(const Contact&)> fn) override {
    if (fn) listeners_.push_back(std::move(fn));
  }
  DisplayObject* object() const override { return removed_ ? nullptr : raw_; }

  // Changes reach Box2D at once, or after the step while it steps (also while
  // the body itself is still waiting to be created after the step).
  void act(std::function<void(b2Body*)> fn) {
    if (removed_) return;
    if (stepping() || (!b_ && pending_)) {
      g_world->deferred.push_back([this, fn = std::move(fn)] {
        if (b_ && !removed_) {
          fn(b_);
          release();
        }
      });
      return;
    }
    if (!b_) return;
    fn(b_);
    release();
  }

  void groundChanged() {
    if (ground_ && g_world) g_world->groundDirty = true;
  }

  // Ends a hold at rest (something moved the body on purpose).
  void release() {
    held_ = false;
    restTime_ = 0;
  }

  // The body's object while it lives. A check of the object's use count
  // instead of a lock: the frame asks it of every body every step.
  DisplayObject* liveObject() const { return obj_.expired() ? nullptr : raw_; }

  void rememberObjectTransform(const DisplayObject& o) {
    sx_ = o.x;
    sy_ = o.y;
    srot_ = o.rotation;
    srefX_ = o.refX();
    srefY_ = o.refY();
    sxs_ = o.xScale;
    sys_ = o.yScale;
  }
  bool objectMoved(const DisplayObject& o) const {
    return o.x != sx_ || o.y != sy_ || o.rotation != srot_ || o.refX() != srefX_ || o.refY() != srefY_ ||
           o.xScale != sxs_ || o.yScale != sys_;
  }

  std::weak_ptr<DisplayObject> obj_;
  DisplayObject* raw_;
  BodyType type_;
  b2Body* b_ = nullptr;
  bool pending_ = false;  // created during a step, waits for it to end
  bool removed_ = false;
  bool sleepingAllowed_ = true;
  bool held_ = false;
  bool ground_ = false;
  bool inOutline_ = false;  // its polygons meet nothing: the outline stands for them
  // Its polygons in the world, for the place and angle they were worked out at.
  std::vector<ground::Piece> worldPieces_;
  double wpx_ = 0, wpy_ = 0, wprot_ = 0;
  bool wpValid_ = false;
  std::vector<BodyPart> groundParts_;
  std::vector<GroundShape> groundShapes_;
  double restTime_ = 0;
  b2Vec2 heldPos_{0, 0};
  float heldAngle_ = 0;
  std::vector<std::function<void(const Contact&)>> listeners_;
  double sx_ = 0, sy_ = 0, srot_ = 0, srefX_ = 0, srefY_ = 0, sxs_ = 1, sys_ = 1;
};

class JointImpl : public Joint {
 public:
  void remove() override {
    whenSafe([this] {
      if (j_ && g_world && g_world->generation == generation_) {
        b2Joint* j = j_;
        j_ = nullptr;
        g_world->w->DestroyJoint(j);
      }
      removed_ = true;
    });
  }
  b2Joint* j_ = nullptr;
  std::uint64_t generation_ = 0;
  bool removed_ = false;
};

BodyImpl* implOf(b2Body* b) { return reinterpret_cast<BodyImpl*>(b->GetUserData().pointer); }
// An edge of the ground outline stands for the ground body it came from.
BodyImpl* implOf(b2Fixture* f) {
  if (auto* impl = reinterpret_cast<BodyImpl*>(f->GetUserData().pointer)) return impl;
  return implOf(f->GetBody());
}

class Listener : public b2ContactListener, public b2DestructionListener {
 public:
  void BeginContact(b2Contact* c) override { deliver(c, Contact::Began); }
  void EndContact(b2Contact* c) override { deliver(c, Contact::Ended); }
  void SayGoodbye(b2Joint* j) override {
    if (auto* ji = reinterpret_cast<JointImpl*>(j->GetUserData().pointer)) ji->j_ = nullptr;
  }
  void SayGoodbye(b2Fixture*) override {}

 private:
  static void deliver(b2Contact* c, Contact::Phase phase) {
    if (!g_world || g_world->destroying) return;
    BodyImpl* a = implOf(c->GetFixtureA());
    BodyImpl* b = implOf(c->GetFixtureB());
    if (!a || !b) return;
    auto oa = a->obj_.lock();
    auto ob = b->obj_.lock();
    if (!oa || !ob) return;
    for (int side = 0; side < 2; ++side) {
      BodyImpl* self = side == 0 ? a : b;
      BodyImpl* other = side == 0 ? b : a;
      if (self->removed_ || other->removed_ || self->listeners_.empty()) continue;
      Contact ev{phase, self->raw_, other->raw_};
      auto fns = self->listeners_;  // a callback may add listeners
      for (auto& fn : fns) {
        if (self->removed_ || other->removed_) break;
        fn(ev);
      }
    }
  }
};

Listener g_listener;

b2FixtureDef fixtureDef(const BodyPart& p, const b2Shape* shape) {
  b2FixtureDef fd;
  fd.shape = shape;
  fd.density = static_cast<float>(p.density);
  fd.friction = static_cast<float>(p.friction);
  fd.restitution = static_cast<float>(p.bounce);
  fd.isSensor = p.isSensor;
  return fd;
}

// Solid polygons of ground bodies are also kept in `ground`.
void addFixtures(b2Body* b, const DisplayObject& o, const std::vector<BodyPart>& parts,
                 std::vector<GroundShape>* ground) {
  const float m = static_cast<float>(kPointsPerMetre);
  const float minHalf = b2_linearSlop;
  for (size_t k = 0; k < parts.size(); ++k) {
    const BodyPart& p = parts[k];
    auto keep = [&](std::vector<P2> points, b2Fixture* f) {
      if (ground && !p.isSensor) ground->push_back({std::move(points), k, f});
    };
    if (!p.shape.empty()) {
      auto pieces = convexPieces(p.shape);
      if (pieces.empty()) logLine("physics: a body shape without area is left out");
      for (const auto& piece : pieces) {
        b2Vec2 v[b2_maxPolygonVertices];
        int n = 0;
        for (const P2& q : piece) v[n++] = b2Vec2(static_cast<float>(q.x) / m, static_cast<float>(q.y) / m);
        b2PolygonShape poly;
        poly.Set(v, n);
        b2FixtureDef fd = fixtureDef(p, &poly);
        keep(piece, b->CreateFixture(&fd));
      }
    } else if (p.radius > 0) {
      b2CircleShape circle;
      circle.m_radius = static_cast<float>(p.radius) / m;
      b2FixtureDef fd = fixtureDef(p, &circle);
      b->CreateFixture(&fd);
    } else {
      // The object's own rectangle, around the body's origin.
      double ax, ay;
      anchorOf(o, ax, ay);
      Bounds cb = o.kind() == Kind::Group || o.kind() == Kind::Line ? o.contentBounds()
                                                                       : Bounds{0, 0, o.width(), o.height()};
      float hw = std::max(static_cast<float>((cb.xMax - cb.xMin) / 2) / m, minHalf);
      float hh = std::max(static_cast<float>((cb.yMax - cb.yMin) / 2) / m, minHalf);
      b2Vec2 c(static_cast<float>(((cb.xMin + cb.xMax) / 2 - ax)) / m, static_cast<float>(((cb.yMin + cb.yMax) / 2 - ay)) / m);
      b2PolygonShape box;
      box.SetAsBox(hw, hh, c, 0);
      b2FixtureDef fd = fixtureDef(p, &box);
      b2Fixture* f = b->CreateFixture(&fd);
      double cx = (cb.xMin + cb.xMax) / 2 - ax, cy = (cb.yMin + cb.yMax) / 2 - ay;
      double hx = std::max((cb.xMax - cb.xMin) / 2, minHalf * kPointsPerMetre);
      double hy = std::max((cb.yMax - cb.yMin) / 2, minHalf * kPointsPerMetre);
      keep({{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}}, f);
    }
  }
}

void createB2Body(BodyImpl* impl, const std::vector<BodyPart>& parts) {
  auto o = impl->obj_.lock();
  if (!o || impl->removed_ || !g_world) return;
  b2BodyDef bd;
  bd.type = impl->type_ == BodyType::Static ? b2_staticBody
            : impl->type_ == BodyType::Dynamic ? b2_dynamicBody
                                               : b2_kinematicBody;
  bd.position = bodyPositionOf(*o);
  bd.angle = static_cast<float>(toRad(o->rotation));
  bd.userData.pointer = reinterpret_cast<uintptr_t>(impl);
  impl->b_ = g_world->w->CreateBody(&bd);
  impl->pending_ = false;
  addFixtures(impl->b_, *o, parts, impl->ground_ ? &impl->groundShapes_ : nullptr);
  impl->rememberObjectTransform(*o);
  if (impl->ground_) {
    impl->groundParts_ = parts;
    g_world->groundDirty = true;
  }
}

// Wakes the dynamic bodies other than the fixture's own that overlap it.
void wakeOverlapping(b2Fixture* f) {
  struct Query : b2QueryCallback {
    b2Body* self;
    bool ReportFixture(b2Fixture* g) override {
      b2Body* b = g->GetBody();
      if (b != self && b->GetType() == b2_dynamicBody) b->SetAwake(true);
      return true;
    }
  } q;
  q.self = f->GetBody();
  for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, q.self->GetTransform(), i);
    g_world->w->QueryAABB(&q, box);
  }
}

// Wakes the bodies that a static or kinematic body touches or overlaps after
// it was moved, so that they meet it (sleeping bodies ignore static ones).
void wakeAround(b2Body* moved) {
  for (b2ContactEdge* ce = moved->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
  for (b2Fixture* f = moved->GetFixtureList(); f; f = f->GetNext()) wakeOverlapping(f);
}

void destroyImpl(BodyImpl* impl) {
  impl->removed_ = true;
  if (impl->ground_ && g_world) g_world->groundDirty = true;
  if (impl->b_ && g_world) {
    g_world->destroying = true;
    g_world->w->DestroyBody(impl->b_);
    g_world->destroying = false;
  }
  impl->b_ = nullptr;
  if (g_world) {
    auto it = g_world->byObject.find(impl->raw_);
    if (it != g_world->byObject.end() && it->second == impl) g_world->byObject.erase(it);
  }
  if (auto o = impl->obj_.lock()) {
    if (o->physicsBody == impl) o->physicsBody = nullptr;
  }
}

// Removes bodies marked removed from the creation list (memory stays until
// the next start, see g_oldBodies).
void compactBodies() {
  auto& v = g_world->bodies;
  for (auto& p : v) {
    if (p->removed_) g_oldBodies.push_back(std::move(p));
  }
  v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
  g_world->movingStale = true;
}

const std::vector<BodyImpl*>& movingBodies() {
  World& wd = *g_world;
  if (wd.movingStale) {
    wd.moving.clear();
    for (auto& up : wd.bodies)
      if (up->type_ != BodyType::Static) wd.moving.push_back(up.get());
    wd.movingStale = false;
  }
  return wd.moving;
}

void syncBeforeStep() {
  bool anyRemoved = false;
  for (auto& up : g_world->bodies) {
    BodyImpl* impl = up.get();
    if (impl->removed_) continue;
    DisplayObject* o = impl->liveObject();
    if (!o || o->removed()) {
      destroyImpl(impl);
      anyRemoved = true;
      continue;
    }
    if (!impl->b_ || !impl->objectMoved(*o)) continue;
    impl->b_->SetTransform(bodyPositionOf(*o), static_cast<float>(toRad(o->rotation)));
    impl->rememberObjectTransform(*o);
    impl->release();
    impl->groundChanged();
    if (impl->b_->GetType() == b2_dynamicBody) {
      impl->b_->SetAwake(true);
    } else {
      wakeAround(impl->b_);
    }
  }
  if (anyRemoved) compactBodies();
}

void holdResting() {
  for (BodyImpl* impl : movingBodies()) {
    b2Body* b = impl->b_;
    if (impl->removed_ || !b || impl->sleepingAllowed_ || b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
    bool slow = b->GetLinearVelocity().LengthSquared() <= b2_linearSleepTolerance * b2_linearSleepTolerance &&
                std::fabs(b->GetAngularVelocity()) <= b2_angularSleepTolerance;
    if (!slow) {
      impl->release();
      continue;
    }
    if (impl->held_) {
      // Pushed out of the way (a static body moved into it, say): no longer at rest.
      if ((b->GetPosition() - impl->heldPos_).Length() > kHoldPush ||
          std::fabs(b->GetAngle() - impl->heldAngle_) > kHoldTurn) {
        impl->release();
        continue;
      }
      if (b->GetPosition().x != impl->heldPos_.x || b->GetPosition().y != impl->heldPos_.y ||
          b->GetAngle() != impl->heldAngle_) {
        b->SetTransform(impl->heldPos_, impl->heldAngle_);
      }
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
      continue;
    }
    impl->restTime_ += kTimeStep;
    if (impl->restTime_ >= b2_timeToSleep) {
      impl->held_ = true;
      impl->heldPos_ = b->GetPosition();
      impl->heldAngle_ = b->GetAngle();
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
    }
  }
}

void copyToObjects() {
  for (BodyImpl* impl : movingBodies()) {
    if (impl->removed_ || !impl->b_ || impl->type_ == BodyType::Static) continue;
    DisplayObject* o = impl->liveObject();
    if (!o) continue;
    b2Vec2 p = impl->b_->GetPosition();
    o->rotation = toDeg(impl->b_->GetAngle());
    double dx, dy;
    anchorOffset(*o, dx, dy);
    o->x = p.x * kPointsPerMetre - dx;
    o->y = p.y * kPointsPerMetre - dy;
    impl->rememberObjectTransform(*o);
  }
}

void runDeferred() {
  while (g_world && !g_world->deferred.empty()) {
    std::uint64_t gen = g_world->generation;
    auto q = std::move(g_world->deferred);
    g_world->deferred.clear();
    for (auto& fn : q) {
      if (!g_world || g_world->generation != gen) return;  // the world was stopped meanwhile
      fn();
    }
  }
}


// Lays the outline of the ground bodies anew: one static body of one-sided
// edges, each edge with the material of the body part it came from. The
// ground bodies' own polygons then meet nothing; a ground body that is not
// static and enabled any more is left out and meets everything again. Edges
// that stay as they were keep their fixture, so what rests or rolls on them
// goes on undisturbed; bodies near an edge that comes or goes are woken.
void rebuildGround() {
  World& wd = *g_world;
  wd.groundDirty = false;
  struct Material {
    BodyImpl* impl;
    size_t part;
  };
  std::vector<Material> materials;
  std::vector<ground::Piece>& pieces = wd.groundPieces;
  size_t count = 0;
  // Parts alike in friction and bounce are one material of the outline.
  std::vector<std::pair<double, double>> kinds;
  auto kindOf = [&](const BodyPart& p) {
    std::pair<double, double> k{p.friction, p.bounce};
    auto it = std::find(kinds.begin(), kinds.end(), k);
    if (it != kinds.end()) return static_cast<int>(it - kinds.begin());
    kinds.push_back(k);
    return static_cast<int>(kinds.size() - 1);
  };
  b2Filter meetsNothing;
  meetsNothing.maskBits = 0;
  for (auto& up : wd.bodies) {
    BodyImpl* impl = up.get();
    if (!impl->ground_ || impl->removed_ || !impl->b_) continue;
    auto o = impl->obj_.lock();
    bool merged = o && impl->b_->GetType() == b2_staticBody && impl->b_->IsEnabled();
    if (merged != impl->inOutline_) {
      for (auto& sh : impl->groundShapes_) sh.fixture->SetFilterData(merged ? meetsNothing : b2Filter());
      impl->inOutline_ = merged;
    }
    if (!merged) continue;
    double px, py;
    bodyOrigin(*o, px, py);
    if (!impl->wpValid_ || px != impl->wpx_ || py != impl->wpy_ || o->rotation != impl->wprot_) {
      double r = toRad(o->rotation), c = std::cos(r), sn = std::sin(r);
      impl->worldPieces_.clear();
      for (const auto& sh : impl->groundShapes_) {
        ground::Piece piece{{}, static_cast<int>(sh.part), 0};
        for (const P2& q : sh.points) piece.points.push_back({px + c * q.x - sn * q.y, py + sn * q.x + c * q.y});
        impl->worldPieces_.push_back(std::move(piece));
      }
      impl->wpx_ = px;
      impl->wpy_ = py;
      impl->wprot_ = o->rotation;
      impl->wpValid_ = true;
    }
    int first = static_cast<int>(materials.size());
    for (size_t k = 0; k < impl->groundParts_.size(); ++k) materials.push_back({impl, k});
    for (size_t n = 0; n < impl->groundShapes_.size(); ++n) {
      size_t part = impl->groundShapes_[n].part;
      if (count == pieces.size()) pieces.emplace_back();
      ground::Piece& piece = pieces[count++];
      piece.points.assign(impl->worldPieces_[n].points.begin(), impl->worldPieces_[n].points.end());
      piece.tag = first + static_cast<int>(part);
      piece.material = kindOf(impl->groundParts_[part]);
    }
  }
  auto metres = [](ground::Vec v) {
    return b2Vec2(static_cast<float>(v.x / kPointsPerMetre), static_cast<float>(v.y / kPointsPerMetre));
  };
  pieces.resize(count);
  std::vector<GroundEdge> edges;
  std::vector<const Material*> edgeMaterials;
  for (const ground::Edge& e : wd.outline.update(pieces)) {
    const Material& m = materials[static_cast<size_t>(e.tag)];
    edges.push_back({m.impl->serial_, m.part, {metres(e.v0), metres(e.v1), metres(e.v2), metres(e.v3)}});
    edgeMaterials.push_back(&m);
  }
  // The old edges by their key, in an open table twice their number or more.
  size_t slots = 16;
  while (slots < 2 * wd.groundEdges.size()) slots *= 2;
  std::vector<size_t> table(slots, SIZE_MAX);
  GroundEdgeHash hash;
  for (size_t i = 0; i < wd.groundEdges.size(); ++i) {
    size_t h = hash(wd.groundEdges[i]) & (slots - 1);
    while (table[h] != SIZE_MAX) h = (h + 1) & (slots - 1);
    table[h] = i;
  }
  std::vector<bool> stays(wd.groundEdges.size(), false);
  std::vector<size_t> fresh;
  for (size_t i = 0; i < edges.size(); ++i) {
    size_t found = SIZE_MAX;
    for (size_t h = hash(edges[i]) & (slots - 1); table[h] != SIZE_MAX; h = (h + 1) & (slots - 1)) {
      if (!stays[table[h]] && wd.groundEdges[table[h]] == edges[i]) {
        found = table[h];
        break;
      }
    }
    if (found != SIZE_MAX) {
      stays[found] = true;
      edges[i].fixture = wd.groundEdges[found].fixture;
    } else {
      fresh.push_back(i);
    }
  }
  if (!wd.ground && !edges.empty()) {
    b2BodyDef bd;
    wd.ground = wd.w->CreateBody(&bd);
  }
  for (size_t i = 0; i < wd.groundEdges.size(); ++i) {
    if (stays[i]) continue;
    // What touched it (all that it held up) wakes.
    b2Fixture* f = wd.groundEdges[i].fixture;
    for (b2ContactEdge* ce = wd.ground->GetContactList(); ce; ce = ce->next)
      if (ce->contact->GetFixtureA() == f || ce->contact->GetFixtureB() == f) ce->other->SetAwake(true);
    wd.ground->DestroyFixture(f);
  }
  for (size_t i : fresh) {
    GroundEdge& e = edges[i];
    b2EdgeShape edge;
    edge.SetOneSided(e.v[0], e.v[1], e.v[2], e.v[3]);
    const Material& m = *edgeMaterials[i];
    b2FixtureDef fd = fixtureDef(m.impl->groundParts_[m.part], &edge);
    fd.userData.pointer = reinterpret_cast<uintptr_t>(m.impl);
    e.fixture = wd.ground->CreateFixture(&fd);
    wakeOverlapping(e.fixture);  // a sleeping body would not meet it
  }
  wd.groundEdges = std::move(edges);
}

void rawStep() {
  if (g_world->groundDirty) rebuildGround();
  g_world->stepping = true;
  g_world->w->Step(kTimeStep, kVelocityIterations, kPositionIterations);
  g_world->stepping = false;
}

void destroyWorld() {
  if (!g_world) return;
  for (auto& up : g_world->bodies) {
    up->removed_ = true;
    up->b_ = nullptr;
    if (auto o = up->obj_.lock()) {
      if (o->physicsBody == up.get()) o->physicsBody = nullptr;
    }
    g_oldBodies.push_back(std::move(up));
  }
  for (auto& j : g_world->joints) {
    j->j_ = nullptr;
    j->removed_ = true;
  }
  g_world->destroying = true;
  g_world->w.reset();
  g_world.reset();
}

}  // namespace

namespace physics {

void start() {
  if (stepping()) {
    whenSafe([] { start(); });
    return;
  }
  destroyWorld();
  g_oldBodies.clear();
  g_world = std::make_unique<World>();
  g_world->generation = ++g_generation;
  g_world->w = std::make_unique<b2World>(b2Vec2(0.0f, 9.8f));
  g_world->w->SetContactListener(&g_listener);
  g_world->w->SetDestructionListener(&g_listener);
}

void pause() {
  if (g_world) g_world->paused = true;
}

void resume() {
  if (g_world) g_world->paused = false;
}

void stop() {
  if (stepping()) {
    whenSafe([] { stop(); });
    return;
  }
  destroyWorld();
}

bool running() { return g_world != nullptr; }
bool paused() { return g_world && g_world->paused; }

void setGravity(double gx, double gy) {
  whenSafe([=] {
    if (g_world) g_world->w->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
  });
}

void setDrawMode(bool debug) {
  if (g_world) g_world->debugDraw = debug;
}

namespace {
Body* add(const ObjPtr& obj, BodyType type, const std::vector<BodyPart>& parts, bool ground) {
  if (!obj) return nullptr;
  if (!g_world) {
    logLine("physics: a body was added while physics is not started; it stays inert");
    g_inertBodies.push_back(std::make_unique<BodyImpl>(obj, type));
    g_inertBodies.back()->removed_ = true;
    return g_inertBodies.back().get();
  }
  if (auto it = g_world->byObject.find(obj.get()); it != g_world->byObject.end()) {
    BodyImpl* old = it->second;
    g_world->byObject.erase(it);
    whenSafe([old] {
      if (g_world) destroyImpl(old);
    });
    old->removed_ = true;
  }
  g_world->bodies.push_back(std::make_unique<BodyImpl>(obj, type));
  g_world->movingStale = true;
  BodyImpl* impl = g_world->bodies.back().get();
  impl->ground_ = ground;
  g_world->byObject[obj.get()] = impl;
  obj->physicsBody = impl;
  std::uint64_t gen = g_world->generation;
  DisplayObject* raw = obj.get();
  obj->onRemove([gen, raw, impl] {
    if (g_world && g_world->generation == gen && !impl->removed_) {
      auto it = g_world->byObject.find(raw);
      if (it != g_world->byObject.end() && it->second == impl) removeBody(raw);
    }
  });
  if (stepping()) {
    impl->pending_ = true;
    g_world->deferred.push_back([impl, parts] { createB2Body(impl, parts); });
  } else {
    createB2Body(impl, parts);
  }
  return impl;
}
}  // namespace

Body* addBody(const ObjPtr& obj, BodyType type, const std::vector<BodyPart>& parts) {
  return add(obj, type, parts, false);
}

Body* addGround(const ObjPtr& obj, const std::vector<BodyPart>& parts) {
  return add(obj, BodyType::Static, parts, true);
}

Body* bodyOf(const DisplayObject* obj) {
  if (!g_world || !obj) return nullptr;
  auto it = g_world->byObject.find(obj);
  if (it == g_world->byObject.end() || it->second->removed_) return nullptr;
  return it->second;
}

void removeBody(const DisplayObject* obj) {
  if (!g_world || !obj) return;
  auto it = g_world->byObject.find(obj);
  if (it == g_world->byObject.end()) return;
  BodyImpl* impl = it->second;
  g_world->byObject.erase(it);
  if (auto o = impl->obj_.lock()) {
    if (o->physicsBody == impl) o->physicsBody = nullptr;
  }
  if (stepping()) {
    impl->removed_ = true;  // no further callbacks for it in this step
    g_world->deferred.push_back([impl] {
      destroyImpl(impl);
      compactBodies();
    });
  } else {
    destroyImpl(impl);
    compactBodies();
  }
}

std::shared_ptr<Joint> newPivotJoint(const ObjPtr& a, const ObjPtr& b, double anchorX, double anchorY) {
  auto joint = std::make_shared<JointImpl>();
  joint->removed_ = true;
  if (!g_world || !a || !b) return joint;
  joint->removed_ = false;
  joint->generation_ = g_world->generation;
  g_world->joints.push_back(joint);
  JointImpl* ji = joint.get();
  const DisplayObject* ra = a.get();
  const DisplayObject* rb = b.get();
  whenSafe([ji, ra, rb, anchorX, anchorY] {
    auto* ba = static_cast<BodyImpl*>(bodyOf(ra));
    auto* bb = static_cast<BodyImpl*>(bodyOf(rb));
    if (ji->removed_ || !ba || !bb || !ba->b_ || !bb->b_) {
      if (!ji->removed_) logLine("physics: a pivot joint needs two bodies");
      ji->removed_ = true;
      return;
    }
    b2RevoluteJointDef jd;
    jd.Initialize(ba->b_, bb->b_,
                  b2Vec2(static_cast<float>(anchorX / kPointsPerMetre), static_cast<float>(anchorY / kPointsPerMetre)));
    jd.userData.pointer = reinterpret_cast<uintptr_t>(ji);
    ji->j_ = g_world->w->CreateJoint(&jd);
  });
  return joint;
}

void step() {
  if (!g_world || g_world->paused) return;
  syncBeforeStep();
  rawStep();
  holdResting();
  runDeferred();
  if (!g_world) return;
  copyToObjects();
}

void bareStep() {
  if (!g_world) return;
  rawStep();
  runDeferred();
}

}  // namespace physics
}  // namespace eng
