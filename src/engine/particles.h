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

// A property left unset takes the engine's default (in brackets).
//   image size: points [16 x 16]
//   startSpeed, speedVariation: points per second [0, 0]; a particle's speed is
//     startSpeed + r * speedVariation, r random in [0, 1)
//   speedChange: points per second added every 1/60 s (so 60 x per second);
//     the speed never drops below 0 [0]
//   directionVariation: total spread in degrees around the emitter's rotation,
//     rotation 0 emitting upwards, 90 to the right [0]
//   startAlpha + r * alphaVariation [1, 0]; fadeInSpeed: alpha per second up to
//     1 until the fade-out starts [0]; fadeOutSpeed: alpha per second taken off
//     from fadeOutDelay ms after birth, the sign is ignored [0, 0 ms]
//   startScale + r * scaleVariation [1, 0]; scaleInSpeed per second until
//     scaleOutDelay ms, then scaleOutSpeed per second off, sign ignored [0, 0, 0]
//   rotationVariation: start rotation r * variation degrees [0];
//     rotationChange: degrees per second [0]
//   weight: downward acceleration in units of gravity, 9.8 m/s^2 = 588 points
//     per second^2; negative rises [0]
//   yReference: the reference point this far below the image centre [0]
//   faceEmitter: turned along its emission direction [no]; autoOrientation:
//     turned along its motion every update [no]; emissionRotation: the emitter's
//     rotation added to the start rotation [no]
//   bounceX / bounceY: bounces back at the left and right / top and bottom
//     screen edges [no]; killOutsideScreen: removed once wholly off screen [no]
//   lifeTime: ms [2000]; a particle also ends when it has faded or shrunk to 0
//   blendAdd: additive blending [no]
//   colorStart: tint 0-255 [255, 255, 255]; colorChange: per second [0]
// Particles start at the emitter's position. Emitters and types keep their
// names until cleanUp(): creating a taken name again returns the existing
// emitter or keeps the existing table. An emitter that is not in a group
// emits nothing.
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
// Starts (or restarts) every attached type. A one-shot burst emits each type's
// per-second count at once when its delay has passed, and then stops.
void startEmitter(const std::string& emitter, bool oneShot = false);
void startAutoUpdate();
bool autoUpdating();
void cleanUp();
int liveParticles();
// Called once per frame by the frame loop; does nothing until startAutoUpdate()
// (and again after cleanUp() until the next start). A second call in the same
// frame only emits what is due.
void update();

}  // namespace eng::particles
