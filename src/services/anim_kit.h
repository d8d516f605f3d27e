// The level services kit of anim: loading the module, its own state (the
// database connection and the new-best mark), playSound, carSpeed, stopColor
// and gameInit with the physics presets.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/physics.h"
#include "services/db.h"
#include "services/saved_state.h"

namespace anim {

// Loads the module for this run: starts the ad service, asks for an
// interstitial, clears the new-best mark and opens anim's connection to data.db.
void load();
bool loaded();

// anim's own connection to data.db (no other module uses it).
Db& db();

// Set by the score step, shown and cleared by the level-complete panel.
int newBestMark();
void setNewBestMark(int mark);

// Plays a sound only while sound is on (soundMute 0). Loops 0 once, -1
// forever. Channel 0: any idle channel that is not reserved.
void playSound(const eng::SoundHandle& sound, int loops = 0, int channel = 0);

// The car's push velocity in points per second for a meter value (0..150).
double carSpeed(double meterValue);

// The zone bar: three rectangles (green, red, green) between the poles, not
// inserted anywhere.
eng::GroupPtr stopColor(double rightPoleX, double leftPoleX, double poleY);

// One entry of the physics presets: a number, a frame list, an outline
// (x1, y1, x2, y2, ...), or a body element (density, friction, bounce and
// a shape or radius; neither means the object's own rectangle).
struct Preset {
  std::optional<double> number;
  std::vector<std::string> frames;
  std::vector<double> vertices;  // an outline entry
  std::optional<double> density, friction, bounce, radius, w;
  int shapeKey = 0;              // the outline entry this element uses (0 none)
  std::vector<double> shape;     // that outline's vertices, copied in
  // The element as a body part for the physics layer.
  eng::BodyPart bodyPart() const;
};
using PhysicsPresets = std::map<int, Preset>;

// A new presets table at every call.
PhysicsPresets gameInit();
// Body parts of the given element keys (the car: 71, 72, 73).
std::vector<eng::BodyPart> bodyParts(const PhysicsPresets& presets, const std::vector<int>& keys);

}  // namespace anim
