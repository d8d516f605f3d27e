/*
 * Builds three effects as display groups that the caller receives and places: the fireworks, the
 * blast at the car and the badge chosen by the level's retry count. The two particle effects
 * follow one order: create emitters and particle types, attach them to each other by name, then
 * start the emitters. Because the particle library finds things by name, the same strings must be
 * used at each step. The fireworks also keep their emitters in a file-level array between calls,
 * while the badge is a plain image driven by a tween and a database row.
 */
#include "services/anim_effects.h"

#include <array>
#include <string>

#include "engine/particles.h"
#include "engine/runtime.h"
#include "services/anim_kit.h"
#include "services/saved_state.h"
#include "services/run_state.h"

namespace anim {

namespace {

namespace px = eng::particles;

// One firework: the emitter's name and pose, plus the names and square image sizes of the two
// particle types attached to it. The names act as keys, so no two rows may share one.
struct FireworkPlace {
  const char* emitter;
  double x, y, rotation;
  const char* stars;
  const char* explosion;
  double starsSize, explosionSize;
};
// The middle firework has twice the image sizes of the outer two, which stand 110 to either side
// of it (130 and 350 around 240). Each emitter shares its name with its explosion type; the attach
// call tells them apart by position, emitter first.
constexpr std::array<FireworkPlace, 3> kFireworks{{
    {"Explosion1", 240, 60, 180, "StarsAndSmoke1", "Explosion1", 128, 64},
    {"Explosion2", 130, 80, 120, "StarsAndSmoke2", "Explosion2", 64, 32},
    {"Explosion3", 350, 80, 120, "StarsAndSmoke3", "Explosion3", 64, 32},
}};

// The fireworks' emitters while their particle types exist (a second call in
// the same visit reuses them).
std::array<eng::ObjPtr, 3> g_fireworkEmitters;

// No start colour is set here, because newStartColour writes it into the registered type before
// each start.
px::TypeProps starsAndSmoke(double size) {
  px::TypeProps p;
  p.image = "stars.png";
  p.imageW = p.imageH = size;
  p.startSpeed = 10;
  p.speedVariation = 10;
  p.directionVariation = 360;
  p.startAlpha = 0;
  p.alphaVariation = 0.25;
  p.fadeInSpeed = 2;
  p.fadeOutSpeed = -0.75;
  p.fadeOutDelay = 500;
  p.startScale = 0.45;
  p.scaleVariation = 0.15;
  p.scaleInSpeed = 0.1;
  p.weight = 0.01;
  p.rotationVariation = 360;
  p.emissionRotation = false;
  p.lifeTime = 4000;
  p.blendAdd = true;
  p.colorChangeR = p.colorChangeG = p.colorChangeB = -100;
  return p;
}

px::TypeProps explosion(double size) {
  px::TypeProps p;
  p.image = "explosion.png";
  p.imageW = p.imageH = size;
  p.startSpeed = 65;
  p.speedVariation = 65;
  p.speedChange = -1;
  p.directionVariation = 330;
  p.startAlpha = 0;
  p.alphaVariation = 0.25;
  p.fadeInSpeed = 2;
  p.fadeOutSpeed = -0.85;
  p.fadeOutDelay = 500;
  p.startScale = 0.01;
  p.scaleVariation = 0.2;
  p.scaleInSpeed = 0.5;
  p.autoOrientation = true;
  p.rotationVariation = 360;
  p.emissionRotation = false;
  p.lifeTime = 4000;
  p.blendAdd = true;
  p.colorChangeR = p.colorChangeG = p.colorChangeB = -100;
  return p;
}

// Edits the registered type in place, so it has to run after the type is created; an unknown name
// is skipped. Each channel starts at 128 or above, which keeps the random colour in the bright
// half.
void newStartColour(const char* type) {
  if (px::TypeProps* p = px::particleType(type)) {
    p->colorStartR = 128 + eng::random01() * 128;
    p->colorStartG = 128 + eng::random01() * 128;
    p->colorStartB = 128 + eng::random01() * 128;
  }
}

// It is all or nothing: one missing type or one removed emitter makes fireWorks build the whole
// set again.
bool fireworksExist() {
  for (const auto& place : kFireworks)
    if (!px::particleType(place.stars) || !px::particleType(place.explosion)) return false;
  for (const auto& e : g_fireworkEmitters)
    if (!e || e->removed()) return false;
  return true;
}

}  // namespace

eng::GroupPtr fireWorks() {
  auto group = eng::newGroup();
  if (fireworksExist()) {
    for (const auto& e : g_fireworkEmitters) group->insert(e);
  } else {
    for (std::size_t i = 0; i < kFireworks.size(); ++i) {
      const auto& place = kFireworks[i];
      g_fireworkEmitters[i] = px::createEmitter(place.emitter, place.x, place.y, place.rotation, false, false);
      // A failed creation leaves an empty slot, so the next call finds the set incomplete and
      // rebuilds it.
      if (g_fireworkEmitters[i]) group->insert(g_fireworkEmitters[i]);
    }
    for (const auto& place : kFireworks) {
      px::createParticleType(place.stars, starsAndSmoke(place.starsSize));
      px::createParticleType(place.explosion, explosion(place.explosionSize));
    }
    for (const auto& place : kFireworks) {
      px::attachParticleType(place.emitter, place.stars, 3, 99999, 200);
      px::attachParticleType(place.emitter, place.explosion, 25, 99999, 200);
    }
  }
  // Runs for reused and new fireworks alike, so every call shows fresh colours, drawn separately
  // for the stars and the explosion of each place.
  for (const auto& place : kFireworks) {
    newStartColour(place.stars);
    newStartColour(place.explosion);
    px::startEmitter(place.emitter, true);
  }
  anim::playSound(runState().FireworksSound, 0);
  px::startAutoUpdate();
  return group;
}

// Turns the car's world x into a screen x. The result is 240 until the car is within 240 of the
// world's right end, then grows with the car: in a world 1000 wide, x 760 gives 240 and x 900
// gives 240 + (240 - 100) = 380.
double carBlastScreenX(double carX, double worldWidth) {
  if (carX > worldWidth - 240) return 240 + (240 - (worldWidth - carX));
  return 240;
}

// The x is converted to the screen but carY is used as it is, so the returned group belongs in
// screen space, not in the scrolled world. Unlike fireWorks, it runs a single update itself and
// does not start the automatic one.
eng::GroupPtr CarBlast(double carX, double carY, double worldWidth) {
  auto group = eng::newGroup();
  if (auto emitter = px::createEmitter("GroundEmitter1", carBlastScreenX(carX, worldWidth), carY, 0, false, false))
    group->insert(emitter);

  px::TypeProps smoke;
  smoke.image = "smoke2.png";
  smoke.imageW = smoke.imageH = 128;
  smoke.startSpeed = 100;
  smoke.speedVariation = 100;
  smoke.speedChange = -1.5;
  smoke.startAlpha = 0.1;
  smoke.fadeInSpeed = 1.25;
  smoke.fadeOutSpeed = -0.5;
  smoke.fadeOutDelay = 500;
  smoke.startScale = 0.1;
  smoke.scaleVariation = 0.5;
  smoke.scaleInSpeed = 0.2;
  smoke.scaleOutSpeed = -0.01;
  smoke.scaleOutDelay = 1500;
  smoke.rotationVariation = 360;
  smoke.rotationChange = 20;
  smoke.yReference = 16;
  smoke.emissionRotation = false;
  smoke.weight = -0.03;
  smoke.killOutsideScreen = true;
  smoke.lifeTime = 3000;
  px::createParticleType("Smoke", smoke);

  px::TypeProps fire;
  fire.image = "flame.png";
  fire.imageW = fire.imageH = 256;
  fire.startSpeed = 0;
  fire.speedVariation = 25;
  fire.speedChange = 1;
  fire.startAlpha = 0.1;
  fire.fadeInSpeed = 3;
  fire.fadeOutSpeed = -1.5;
  fire.fadeOutDelay = 500;
  fire.startScale = 0.05;
  fire.scaleVariation = 0.5;
  fire.scaleInSpeed = 0.5;
  fire.scaleOutSpeed = -0.75;
  fire.scaleOutDelay = 1500;
  fire.rotationVariation = 360;
  fire.rotationChange = 30;
  fire.emissionRotation = false;
  fire.weight = -0.02;
  fire.killOutsideScreen = true;
  fire.lifeTime = 2000;
  fire.blendAdd = true;
  px::createParticleType("Fire", fire);

  // The sparks are the fire with these entries changed.
  px::TypeProps sparks = fire;
  // Whatever is not set below still comes from the fire, such as speedChange, fadeInSpeed, the
  // rotation settings, killOutsideScreen and blendAdd, so changing those there changes the sparks
  // too.
  sparks.image = "spark.png";
  sparks.imageW = sparks.imageH = 8;
  sparks.startSpeed = 150;
  sparks.speedVariation = 150;
  sparks.directionVariation = 90;
  sparks.startAlpha = 1;
  sparks.fadeOutSpeed = -1;
  sparks.fadeOutDelay = 250;
  sparks.startScale = 1;
  sparks.scaleVariation = 0.5;
  sparks.scaleInSpeed = 0;
  sparks.scaleOutSpeed = -1;
  sparks.scaleOutDelay = 1;
  sparks.weight = 0.8;
  sparks.bounceY = true;
  sparks.lifeTime = 1000;
  px::createParticleType("Sparks", sparks);

  px::attachParticleType("GroundEmitter1", "Smoke", 30, 200, 0);
  px::attachParticleType("GroundEmitter1", "Fire", 4, 500, 0);
  px::attachParticleType("GroundEmitter1", "Sparks", 30, 200, 0);
  px::startEmitter("GroundEmitter1", true);
  px::update();  // the burst shows in this very frame
  return group;
}

// Always returns a group, which stays empty when the level has no row or its totalRetry is not 1,
// 2 or 3.
eng::GroupPtr textCandyAnim() {
  auto group = eng::newGroup();
  auto rows = db().query(Sql("SELECT * FROM levelInfo WHERE levelNo = ") << runState().currLevel);
  if (rows.empty()) return group;
  const char* picture = nullptr;
  switch (rows.front().integer("totalRetry")) {
    case 1: picture = "10000.png"; break;
    case 2: picture = "5000.png"; break;
    case 3: picture = "2500.png"; break;
    // Leaving here means picture is never null when the badge is built.
    default: return group;
  }
  auto badge = eng::newImageRect(group.get(), picture, 87, 33);
  badge->name = "retryBonus";
  badge->x = 240;
  badge->y = 110;
  // The badge starts tiny and fully transparent, so nothing shows during the tween's delay of 800;
  // it reaches full size and opacity at 800 + 500 = 1300.
  badge->xScale = badge->yScale = 0.1;
  badge->alpha = 0;
  eng::TweenParams grow;
  grow.time = 500;
  grow.delay = 800;
  grow.xScale = grow.yScale = 1;
  grow.alpha = 1;
  eng::tweenTo(badge, grow);
  return group;
}

}  // namespace anim
