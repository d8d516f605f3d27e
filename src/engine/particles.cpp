// Particle effects: emitters, particle types, rates, one-shot bursts.
//
// Particles are images put into the emitter's parent group just after the
// emitter, so the ordinary renderer draws them. Every random number comes from
// eng::random01(), so a seeded run shows the same effect every time. Units and
// defaults are listed in particles.h.
#include "particles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "runtime.h"

namespace eng::particles {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 9.8 * 60;       // points per second^2 for a weight of 1
constexpr double kSpeedChangeScale = 60;    // speed change is per 1/60 s
constexpr double kMaxStepMs = 100;          // longer gaps between updates are cut
// Absorbs floating-point error in the time comparisons, so a delay or lifetime missed by a
// rounding hair counts as reached in this update and not one frame later.
constexpr double kEpsMs = 1e-6;

// A type's table with every default filled in.
struct Resolved {
  std::string image;
  double w, h;
  double speed, speedVar, speedChange, spread;
  double alpha, alphaVar, fadeIn, fadeOut, fadeOutDelay;
  double scale, scaleVar, scaleIn, scaleOut, scaleOutDelay;
  double rotVar, rotChange, weight, yRef;
  bool faceEmitter, autoOrient, emitterRotation, bounceX, bounceY, killOutside, add;
  double life;
  double dr, dg, db, r, g, b;
};

// The fade-out and scale-out speeds lose their sign here, so -2 and 2 both remove 2 per second. An
// image size of zero or less becomes 16.
Resolved resolve(const TypeProps& p) {
  Resolved r;
  r.image = p.image;
  r.w = p.imageW > 0 ? p.imageW : 16;
  r.h = p.imageH > 0 ? p.imageH : 16;
  r.speed = p.startSpeed.value_or(0);
  r.speedVar = p.speedVariation.value_or(0);
  r.speedChange = p.speedChange.value_or(0);
  r.spread = p.directionVariation.value_or(0);
  r.alpha = p.startAlpha.value_or(1);
  r.alphaVar = p.alphaVariation.value_or(0);
  r.fadeIn = std::fabs(p.fadeInSpeed.value_or(0));
  r.fadeOut = std::fabs(p.fadeOutSpeed.value_or(0));
  r.fadeOutDelay = p.fadeOutDelay.value_or(0);
  r.scale = p.startScale.value_or(1);
  r.scaleVar = p.scaleVariation.value_or(0);
  r.scaleIn = std::fabs(p.scaleInSpeed.value_or(0));
  r.scaleOut = std::fabs(p.scaleOutSpeed.value_or(0));
  r.scaleOutDelay = p.scaleOutDelay.value_or(0);
  r.rotVar = p.rotationVariation.value_or(0);
  r.rotChange = p.rotationChange.value_or(0);
  r.weight = p.weight.value_or(0);
  r.yRef = p.yReference.value_or(0);
  r.faceEmitter = p.faceEmitter.value_or(false);
  r.autoOrient = p.autoOrientation.value_or(false);
  r.emitterRotation = p.emissionRotation.value_or(false);
  r.bounceX = p.bounceX.value_or(false);
  r.bounceY = p.bounceY.value_or(false);
  r.killOutside = p.killOutsideScreen.value_or(false);
  r.add = p.blendAdd.value_or(false);
  r.life = p.lifeTime.value_or(2000);
  r.dr = p.colorChangeR.value_or(0);
  r.dg = p.colorChangeG.value_or(0);
  r.db = p.colorChangeB.value_or(0);
  r.r = p.colorStartR.value_or(255);
  r.g = p.colorStartG.value_or(255);
  r.b = p.colorStartB.value_or(255);
  return r;
}

// One type on one emitter, with its progress. `emitted` counts the particles due so far in the
// current round, and `done` starts true, so a new attachment stays idle until startEmitter() arms
// it.
struct Attachment {
  std::string type;
  double perSecond = 0, durationMs = 0, delayMs = 0;
  double startMs = 0;
  long emitted = 0;
  bool done = true;
};

struct Emitter {
  std::string name;
  ObjPtr marker;
  bool loop = false;
  bool oneShot = false;
  std::vector<Attachment> attached;
};

// The position is not kept here but in the image, which the parent group also holds. `dirX` and
// `dirY` keep the emission direction for a particle whose velocity is zero.
struct Particle {
  std::shared_ptr<Image> img;
  Resolved p;
  double vx = 0, vy = 0, dirX = 0, dirY = -1;
  double age = 0;
  double alpha = 1, scale = 1, rotation = 0, r = 255, g = 255, b = 255;
};

struct State {
  std::vector<Emitter> emitters;  // creation order
  std::map<std::string, TypeProps> types;
  std::vector<Particle> live;
  bool autoUpdate = false;
  double lastMs = 0;
};

State& S() {
  static State s;
  return s;
}

// The pointer goes into the `emitters` vector, so it must not be kept across createEmitter() or
// cleanUp().
Emitter* findEmitter(const std::string& name) {
  for (auto& e : S().emitters) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Only the drawn value is limited; the particle's own colour may run past 0 or 255 and is clamped
// again at each show().
int clampColor(double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 255.0))); }

void show(Particle& q) {
  Image& i = *q.img;
  i.alpha = std::clamp(q.alpha, 0.0, 1.0);
  i.xScale = i.yScale = q.scale;
  i.rotation = q.rotation;
  i.tint.r = clampColor(q.r);
  i.tint.g = clampColor(q.g);
  i.tint.b = clampColor(q.b);
}

void emit(Emitter& e, const TypeProps& props, long count) {
  DisplayObject* marker = e.marker.get();
  Group* parent = marker->parent();
  // Whether the marker is visible plays no part here. The caller counts these particles as emitted
  // even when nothing is made, so they are not caught up once the marker joins a group.
  if (!parent || marker->removed() || count <= 0) return;
  // Each particle carries its own copy of the resolved table, so a change made through
  // particleType() reaches later emissions but not particles already in flight.
  Resolved p = resolve(props);
  for (long n = 0; n < count; ++n) {
    Particle q;
    q.p = p;
    // Five random numbers are drawn per particle in a fixed order, even for variations of 0.
    // Reordering or skipping a draw would change what a seeded run shows.
    double speed = p.speed + random01() * p.speedVar;
    // The spread is centred on the marker's rotation: 40 gives -20 up to just under +20 degrees.
    double dir = marker->rotation + (random01() - 0.5) * p.spread;
    q.alpha = std::clamp(p.alpha + random01() * p.alphaVar, 0.0, 1.0);
    q.scale = std::max(0.0, p.scale + random01() * p.scaleVar);
    q.rotation = random01() * p.rotVar + (p.emitterRotation ? marker->rotation : 0);
    double rad = dir * kPi / 180;
    // Screen y grows downwards, hence the minus on the cosine: 0 degrees gives (0, -1), up, and 90
    // gives (1, 0), right.
    q.dirX = std::sin(rad);
    q.dirY = -std::cos(rad);
    q.vx = q.dirX * speed;
    q.vy = q.dirY * speed;
    if (p.faceEmitter) q.rotation = dir;
    q.r = p.r;
    q.g = p.g;
    q.b = p.b;
    q.img = std::make_shared<Image>(p.image, p.w, p.h);
    q.img->setReferenceOffset(p.w / 2, p.h / 2 + p.yRef);
    q.img->x = marker->x;
    q.img->y = marker->y;
    q.img->blend = p.add ? Blend::Add : Blend::Normal;
    q.img->name = "particle";
    show(q);
    const auto& kids = parent->children();
    int at = 0;
    for (int i = 0; i < static_cast<int>(kids.size()); ++i) {
      if (kids[i].get() == marker) {
        at = i + 1;
        break;
      }
    }
    parent->insert(at, q.img);
    S().live.push_back(std::move(q));
  }
}

// Moves, fades and ages a particle by dt seconds; false when it is gone.
bool advance(Particle& q, double dt) {
  const Resolved& p = q.p;
  q.age += dt * 1000;
  if (q.age >= p.life - kEpsMs) return false;

  if (p.speedChange != 0) {
    double s = std::hypot(q.vx, q.vy);
    // With a speedChange of 2 and a step of 0.016 s the speed grows by 2 * 60 * 0.016 = 1.92.
    // Scaling both velocity parts by s2 / s keeps the heading; at a standstill that would divide
    // by zero, so the emission direction is used.
    double s2 = std::max(0.0, s + p.speedChange * kSpeedChangeScale * dt);
    if (s > 0) {
      q.vx *= s2 / s;
      q.vy *= s2 / s;
    } else {
      q.vx = q.dirX * s2;
      q.vy = q.dirY * s2;
    }
  }
  q.vy += p.weight * kGravity * dt;
  Image& img = *q.img;
  img.x += q.vx * dt;
  img.y += q.vy * dt;

  if (p.bounceX || p.bounceY || p.killOutside) {
    // The stage's edges in the particle's parent coordinates.
    Group* parent = img.parent();
    double x0 = 0, y0 = 0, x1 = kStageWidth, y1 = kStageHeight;
    if (parent) {
      Affine inv = parent->stageTransform().inverse();
      inv.apply(0, 0, x0, y0);
      inv.apply(kStageWidth, kStageHeight, x1, y1);
      // A mirrored parent turns the corners round, and the edge tests below need x0 <= x1 and y0
      // <= y1.
      if (x0 > x1) std::swap(x0, x1);
      if (y0 > y1) std::swap(y0, y1);
    }
    // The velocity flips only while it points outwards. Without that test a particle still beyond
    // the edge would flip at every update and stick there.
    if (p.bounceY && ((img.y < y0 && q.vy < 0) || (img.y > y1 && q.vy > 0))) q.vy = -q.vy;
    if (p.bounceX && ((img.x < x0 && q.vx < 0) || (img.x > x1 && q.vx > 0))) q.vx = -q.vx;
    if (p.killOutside) {
      Bounds b = img.stageBounds();
      if (b.xMax < 0 || b.xMin > kStageWidth || b.yMax < 0 || b.yMin > kStageHeight) return false;
    }
  }

  // Fade-out wins over fade-in once its delay has passed, so with the default delay of 0 a type
  // with both never fades in.
  if (p.fadeOut > 0 && q.age >= p.fadeOutDelay) {
    q.alpha -= p.fadeOut * dt;
    if (q.alpha <= 0) return false;
  } else if (p.fadeIn > 0 && q.alpha < 1) {
    q.alpha = std::min(1.0, q.alpha + p.fadeIn * dt);
  }
  if (p.scaleOut > 0 && q.age >= p.scaleOutDelay) {
    q.scale -= p.scaleOut * dt;
    if (q.scale <= 0) return false;
  } else if (p.scaleIn > 0) {
    // Growth has no upper limit; it ends only when scale-out takes over or the particle dies.
    q.scale += p.scaleIn * dt;
  }
  q.rotation += p.rotChange * dt;
  // The inverse of the sine and cosine in emit(): motion to the right, (1, 0), gives 90. It
  // overwrites the turn from `rotChange`, and a particle at rest keeps its rotation.
  if (p.autoOrient && (q.vx != 0 || q.vy != 0)) q.rotation = std::atan2(q.vx, -q.vy) * 180 / kPi;
  q.r += p.dr * dt;
  q.g += p.dg * dt;
  q.b += p.db * dt;
  show(q);
  return true;
}

void runEmitters(double now) {
  auto& s = S();
  for (size_t i = 0; i < s.emitters.size(); ++i) {
    for (auto& a : s.emitters[i].attached) {
      if (a.done) continue;
      Emitter& e = s.emitters[i];
      auto t = s.types.find(a.type);
      if (t == s.types.end()) continue;
      double elapsed = now - a.startMs;
      if (elapsed + kEpsMs < a.delayMs) continue;
      // A one-shot reads the rate as a plain count and ignores the duration: 30 per second means
      // 30 particles at once.
      if (e.oneShot) {
        a.done = true;
        emit(e, t->second, std::lround(a.perSecond));
        continue;
      }
      double active = std::min(elapsed - a.delayMs, a.durationMs);
      // The target is the total since the delay ended, not a share per frame, so fractions are
      // never lost: at 50 per second, 130 ms gives 6.5, so 6, and if 5 are out one more follows.
      // The small addend keeps a product just under a whole number from losing a particle.
      long target = static_cast<long>(std::floor(a.perSecond * active / 1000 + 1e-9));
      if (target > a.emitted) {
        emit(e, t->second, target - a.emitted);
        a.emitted = target;
      }
      if (elapsed - a.delayMs + kEpsMs >= a.durationMs) {
        // A looping round starts again from `now`, so its delay is waited out each time. With
        // neither delay nor duration the attachment ends instead of restarting at every update.
        if (e.loop && a.delayMs + a.durationMs > 0) {
          a.startMs = now;
          a.emitted = 0;
        } else {
          a.done = true;
        }
      }
    }
  }
}

}  // namespace

ObjPtr createEmitter(const std::string& name, double x, double y, double rotation, bool visible, bool loop) {
  // The other arguments are then ignored; the existing marker keeps its position, rotation and
  // loop setting.
  if (Emitter* e = findEmitter(name)) return e->marker;  // the name is taken
  auto marker = std::make_shared<Rect>(10, 10);
  marker->fill = Color{255, 255, 255, 0};
  marker->stroke = Color{255, 255, 255, 1};
  marker->strokeWidth = 1;
  marker->x = x;
  marker->y = y;
  marker->rotation = rotation;
  marker->isVisible = visible;
  marker->name = "emitter " + name;
  Emitter e;
  e.name = name;
  e.marker = marker;
  e.loop = loop;
  S().emitters.push_back(std::move(e));
  // The marker is in no group yet; the caller has to insert it before anything can be emitted.
  return marker;
}

void createParticleType(const std::string& name, const TypeProps& props) {
  S().types.emplace(name, props);  // a taken name keeps its table
}

TypeProps* particleType(const std::string& name) {
  auto it = S().types.find(name);
  return it == S().types.end() ? nullptr : &it->second;
}

void attachParticleType(const std::string& emitter, const std::string& type, double perSecond, double durationMs,
                        double delayMs) {
  Emitter* e = findEmitter(emitter);
  if (!e || !particleType(type)) {
    logLine("particles: cannot attach type \"" + type + "\" to emitter \"" + emitter + "\"");
    return;
  }
  for (auto& a : e->attached) {
    if (a.type == type) {
      a.perSecond = perSecond;
      a.durationMs = durationMs;
      a.delayMs = delayMs;
      return;
    }
  }
  Attachment a;
  a.type = type;
  a.perSecond = std::max(0.0, perSecond);
  a.durationMs = std::max(0.0, durationMs);
  a.delayMs = std::max(0.0, delayMs);
  e->attached.push_back(a);
}

void startEmitter(const std::string& emitter, bool oneShot) {
  Emitter* e = findEmitter(emitter);
  if (!e) return;
  e->oneShot = oneShot;
  // Only types attached by now are armed; one attached later waits for another start. The one-shot
  // flag applies to the whole emitter.
  for (auto& a : e->attached) {
    a.startMs = nowMs();
    a.emitted = 0;
    a.done = false;
  }
}

void startAutoUpdate() {
  if (S().autoUpdate) return;
  S().autoUpdate = true;
  // Starting the clock here keeps the first step from covering the time before the start.
  S().lastMs = nowMs();
}

bool autoUpdating() { return S().autoUpdate; }

void cleanUp() {
  auto& s = S();
  auto live = std::move(s.live);
  s.live.clear();
  for (auto& q : live) q.img->removeSelf();
  auto emitters = std::move(s.emitters);
  s.emitters.clear();
  for (auto& e : emitters) e.marker->removeSelf();
  // Pointers handed out by particleType() are invalid from here on.
  s.types.clear();
  s.autoUpdate = false;
}

int liveParticles() {
  int n = 0;
  // Images that left with their group stay in `live` until the next update, so they are skipped in
  // the count.
  for (const auto& q : S().live) n += q.img->removed() ? 0 : 1;
  return n;
}

void update() {
  auto& s = S();
  if (!s.autoUpdate) return;
  double now = nowMs();
  // After a 250 ms gap particles move by only 100 ms, while emission below still uses the real
  // time. A clock that went backwards gives a step of 0.
  double dt = std::clamp(now - s.lastMs, 0.0, kMaxStepMs) / 1000;
  s.lastMs = now;
  if (dt > 0) {
    std::vector<Particle> kept;
    kept.reserve(s.live.size());
    for (auto& q : s.live) {
      if (q.img->removed()) continue;  // its group went with the scene
      if (advance(q, dt)) {
        kept.push_back(std::move(q));
      } else {
        q.img->removeSelf();
      }
    }
    s.live = std::move(kept);
  }
  // Emitting after the move lets new particles appear at the marker first and take their first
  // step in the next update.
  runEmitters(now);
}

}  // namespace eng::particles
