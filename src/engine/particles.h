// Particle effects: named emitters and named particle types with property
// tables, types attached to emitters with a rate, duration and delay, one-shot
// bursts, automatic per-frame updating and a clean-up that removes every
// emitter, type and particle. Particles are images drawn in the emitter's
// parent group, so they show in the window and in headless screenshots.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "display.h"

namespace eng::particles {

// A property left unset takes the engine's default.
struct TypeProps {
  std::string image; double imageW = 0, imageH = 0;
  std::optional<double> startSpeed, speedVariation, speedChange;
  std::optional<double> directionVariation;  // spread in degrees
  std::optional<double> startAlpha, alphaVariation, fadeInSpeed, fadeOutSpeed, fadeOutDelay;
  std::optional<double> startScale, scaleVariation, scaleInSpeed, scaleOutSpeed, scaleOutDelay;
  std::optional<double> rotationVariation, rotationChange;
  std::optional<double> weight;
  std::optional<double> yReference;  // vertical reference point
  std::optional<bool> faceEmitter, autoOrientation, emissionRotation;  // emitter rotation applied
  std::optional<bool> bounceX, bounceY, killOutsideScreen;
  std::optional<double> lifeTime;  // ms
  std::optional<bool> blendAdd;
  std::optional<double> colorChangeR, colorChangeG, colorChangeB;
  std::optional<double> colorStartR, colorStartG, colorStartB;  // 0-255
};

// The emitter is a display object (an invisible marker) at (x, y).
ObjPtr createEmitter(const std::string& name, double x, double y, double rotation,
                     bool visible = false, bool loop = false);
void createParticleType(const std::string& name, const TypeProps& props);
TypeProps* particleType(const std::string& name);
void attachParticleType(const std::string& emitter, const std::string& type,
                        double perSecond, double durationMs, double delayMs);
void startEmitter(const std::string& emitter, bool oneShot = false);
void startAutoUpdate();
bool autoUpdating();
void cleanUp();
int liveParticles();
// Called once per frame by the frame loop.
void update();

}  // namespace eng::particles
