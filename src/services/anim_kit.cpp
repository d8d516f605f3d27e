/*
 * Starts the ads and the database connection, and builds the physics table that bodies are made
 * from. The connection, the loaded flag and the new-best mark sit in one static object reached
 * through kit(), so load() has to run before db() is used for queries. The table is plain data:
 * gameInit() enters outlines and elements under number keys, and bodyParts() turns chosen elements
 * into engine parts. The other helpers read the shared run state or just their arguments.
 */
#include "services/anim_kit.h"

#include <memory>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "services/common_functions.h"
#include "services/run_state.h"

namespace anim {

namespace {
struct KitState {
  bool loaded = false;
  int newBest = 0;
  Db db;
};
KitState& kit() {
  // Built on the first call, so code that runs during static initialisation elsewhere can still
  // reach it.
  static KitState k;
  return k;
}
}  // namespace

void load() {
  KitState& k = kit();
  // The ad service, with no listener, and a first interstitial.
  eng::ads::init("admob", settings::interstitialUnit());
  eng::ads::load("interstitial", false);
  k.newBest = 0;
  // Opening creates an empty data.db on the very first start; the menu adds
  // the table shortly after.
  k.db.open(kDatabaseFile);
  // Set last, so loaded() turns true after the ad calls and the open have been made.
  k.loaded = true;
}

bool loaded() { return kit().loaded; }

Db& db() { return kit().db; }

int newBestMark() { return kit().newBest; }
void setNewBestMark(int mark) { kit().newBest = mark; }

void playSound(const eng::SoundHandle& sound, int loops, int channel) {
  if (runState().soundMute != 0 || !sound) return;
  eng::playSound(sound, loops, channel);
}

// A lower meter value gives a faster push: at maxCarSpeed the result is 200, and 50 below it is 50
// * 4 + 200 = 400.
double carSpeed(double meterValue) { return (runState().maxCarSpeed - meterValue) * 4 + 200; }

eng::GroupPtr stopColor(double rightPoleX, double leftPoleX, double poleY) {
  auto bar = std::make_shared<eng::Group>();
  // Poles at 100 and 400 give w = 100, with rectangles starting at 100, 200 and 300.
  double w = (rightPoleX - leftPoleX) / 3;
  const eng::Color colors[3] = {{0, 255, 0, 1}, {255, 0, 0, 1}, {0, 255, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    auto r = eng::newRect(bar.get(), leftPoleX + i * w, poleY + 15, w, 13);
    r->fill = colors[i];
    r->alpha = 0.5;
  }
  return bar;
}

eng::BodyPart Preset::bodyPart() const {
  eng::BodyPart p;
  // A value the preset lacks leaves the BodyPart default in place; number, frames, vertices and w
  // are not passed on.
  if (density) p.density = *density;
  if (friction) p.friction = *friction;
  if (bounce) p.bounce = *bounce;
  if (radius) p.radius = *radius;
  p.shape = shape;
  return p;
}

namespace {
Preset number(double n) {
  Preset p;
  p.number = n;
  return p;
}
Preset outline(std::vector<double> v) {
  Preset p;
  p.vertices = std::move(v);
  return p;
}
Preset element(double density, double friction, double bounce) {
  Preset p;
  p.density = density;
  p.friction = friction;
  p.bounce = bounce;
  return p;
}
Preset shaped(const PhysicsPresets& t, double density, double friction, double bounce, int shapeKey) {
  Preset p = element(density, friction, bounce);
  p.shapeKey = shapeKey;
  // at() throws if the outline is not in the table yet, so gameInit() must enter each outline
  // before the elements that use it.
  p.shape = t.at(shapeKey).vertices;
  return p;
}
Preset circle(double radius, double density, double friction, double bounce) {
  Preset p = element(density, friction, bounce);
  p.radius = radius;
  return p;
}
}  // namespace

PhysicsPresets gameInit() {
  PhysicsPresets t;
  t[1] = number(300);
  t[2] = number(1.2);

  // The car's 48 frames: each picture 3, then 4, then 5 frames long.
  Preset frames;
  for (int repeat : {3, 4, 5})
    for (int car = 1; car <= 4; ++car)
      for (int i = 0; i < repeat; ++i) frames.frames.push_back("car-" + std::to_string(car) + ".png");
  t[3] = frames;

  t[4] = outline({-39.5, 17, -59, -12, -4.5, -27, 17.5, -27.5, 55, -10, 56.5, 13.5, 56, 15.5, 56, 16.5});
  t[5] = outline({54, 4.5, 57, 10.5, 55.5, 18.5, 51.5, 24, 43, 26.5, 35.5, 25.5, 29, 19.5, 27, 11.5});
  t[6] = outline({-11, 12, -12, 18.5, -14.5, 23.5, -20.5, 26.5, -28.5, 27, -35, 25, -38.5, 20, -40.5, 14.5});
  t[71] = shaped(t, 50, 0.1, 0.1, 4);
  t[72] = shaped(t, 50, 0.1, 0.1, 5);
  t[73] = shaped(t, 50, 0.1, 0.1, 6);

  t[8] = element(20, 0.2, 0);  // floor
  for (int k : {9, 10}) {
    Preset p;
    p.friction = 0.3;
    p.bounce = 0.1;
    p.w = 2;
    t[k] = p;
  }
  t[11] = element(2, 0.3, 0.1);
  t[12] = element(50, 10.1, 0.1);  // mud
  t[13] = element(20, 5.3, 0.1);   // sand

  // Entered before key 14, which copies it: a 31 x 31 square around the body's centre.
  t[141] = outline({-15.5, -15.5, 15.5, -15.5, 15.5, 15.5, -15.5, 15.5});
  t[14] = shaped(t, 15, 0.1, 0.1, 141);  // big box
  t[171] = outline({-13, -13, 13, -13, 13, 13, -13, 13});
  t[17] = shaped(t, 15, 0.1, 0.1, 171);  // small box

  t[15] = circle(5, 20, 0.2, 0);   // stone
  t[16] = circle(18, 20, 0.1, 0);
  return t;
}

std::vector<eng::BodyPart> bodyParts(const PhysicsPresets& presets, const std::vector<int>& keys) {
  std::vector<eng::BodyPart> parts;
  for (int k : keys) {
    auto it = presets.find(k);
    // Unknown keys are skipped, so the result can be shorter than keys; the order of the rest is
    // kept.
    if (it != presets.end()) parts.push_back(it->second.bodyPart());
  }
  return parts;
}

}  // namespace anim
