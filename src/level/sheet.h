// The level sheet: the data that makes one level what it is. All 50 levels
// (and the tutorial run) are one common level scene (level/visit.h) filled in
// by a sheet. A sheet is plain data: its fields below, and the catalogue items
// it uses, each named with its per-use parameters. An item is written once in
// src/levels/ and registered by name (level/item.h); a decoration or object
// that one level alone uses is a local item defined next to that level's
// sheet (ItemUse::local), so no level copies another's code.
//
// Coordinates are world points, y down, angles in degrees clockwise. The road
// surface is at y 230; poles stand at y 210 unless a zone is raised or sunken.
//
// A sheet is checked when its level is entered (checkSheet and each item's
// parameter reading): an unknown item name, a missing, unknown or bad
// parameter, or a field out of range is a SheetError whose message names the
// level; the level then shows its "cannot be played" screen and leads back to
// the level selection instead of crashing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "services/run_state.h"

namespace lvl {

class Item;
class Visit;

struct SheetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An invisible static floor rectangle, top at y 230, floor preset; 10 high
// unless the sheet says otherwise (a road 100 deep under a crossing).
struct FloorRect {
  double left = 0, width = 0;
  double height = 10;
};

// An image placed in the world group (scenery a level alone adds, pictures).
struct Picture {
  std::string file;
  double w = 0, h = 0, x = 0, y = 0;  // size and centre
  double xScale = 1;                  // -1 mirrors
};

struct Poles {
  double left = 0, right = 0;  // PL, PR
  double y = 210;
};

// The opening camera move. jumpX overrides the common jump (world x the
// camera jumps to first); the pan back to 0 waits `delay` then takes `time`.
struct IntroPan {
  std::optional<double> jumpX;
  double delay = 1000, time = 1500;
};

// A one-shot sound of the camera frame handler: plays the first frame in
// which the car's x >= x - distance (x + distance when `plus`), and `when`
// (if given) holds. The sound is a RunState handle, e.g. &RunState::MudSandSound.
struct ProximitySound {
  eng::SoundHandle RunState::*sound = nullptr;
  double x = 0, distance = 60;
  bool plus = false;
  std::function<bool(const Visit&)> when;

  static ProximitySound at(eng::SoundHandle RunState::*sound, double x, double distance = 60,
                           bool plus = false) {
    ProximitySound p;
    p.sound = sound;
    p.x = x;
    p.distance = distance;
    p.plus = plus;
    return p;
  }
};

// Where in the world build an item's build step runs (its drawing order).
enum class Place {
  Default,         // what the item itself says (most: AfterGround)
  AfterBackdrops,  // right after the backdrops and extra scenery, before the
                   // intro picture (trees, a gap cover's sky art)
  BeforeGround,    // after the backdrops and the intro picture, before the floor
  AfterFloor,      // after the floor rectangles, before the road images (ramp
                   // and block art the road images overlap, a tunnel's back)
  AfterRoad,       // after the road images, before the milestones (art drawn
                   // under the milestones, road copies beyond the world's end)
  AfterGround,     // after the floor, the road images and the milestones
  AfterPoles,      // after the poles and the zone bar, before the car
  AfterCar,        // in front of the car (a tunnel's front picture)
};

// One use of a catalogue item: its registered name and its parameters (a
// JSON object: numbers, strings, booleans, lists), or a level's local item.
struct ItemUse {
  std::string name;
  nlohmann::json params = nlohmann::json::object();
  Place place = Place::Default;
  std::function<std::unique_ptr<Item>()> localFactory;  // set for local items

  static ItemUse of(std::string name, nlohmann::json params = nlohmann::json::object(),
                    Place place = Place::Default) {
    ItemUse u;
    u.name = std::move(name);
    u.params = std::move(params);
    u.place = place;
    return u;
  }
  static ItemUse local(std::string name, std::function<std::unique_ptr<Item>()> make,
                       Place place = Place::Default) {
    ItemUse u;
    u.name = std::move(name);
    u.localFactory = std::move(make);
    u.place = place;
    return u;
  }
};

struct Sheet {
  int number = 0;          // N, 1 to 50
  int worldWidth = 1920;   // W: 1920, 2400 or 2880
  int theme = 0;           // 1 to 4; 0 takes levelTheme(N)
  std::vector<FloorRect> floor;
  double backdropHeight = 0;             // 0: the theme's (level 1 draws its sky 231 high)
  std::vector<Picture> extraScenery;     // drawn right after the backdrops
  std::vector<int> omitMilestones;       // 1-based milestone numbers left out
  Poles poles;
  double carX = 150, carY = 203;         // car start
  double rightMargin = 20;               // pole test; the narrow margin gives 10
  std::optional<Picture> introPicture;   // shown while levelPlay is 0
  IntroPan introPan;
  std::vector<ItemUse> items;            // built in this order
  std::vector<ProximitySound> proximity; // tested in this order
  bool goTapSound = false;               // tapSound first on Go's release
  bool suspendStopsMusic = false;        // the suspend handler also stops channel 5
  std::optional<double> roadEnd;         // the run ends past it; W + 200 when absent
  double leftWallX = 0;                  // the invisible left wall (level 33 moves it)
  bool goWritesLevelPlay = true;         // false: Go leaves the row's levelPlay as it is
  double resumeWatcherMs = 100;          // the watcher's period when a resume restarts it
};

// Checks the sheet's own fields; throws SheetError naming the level.
void checkSheet(const Sheet& s);

// Reads an item's parameters and reports what is wrong with them by the
// level and the item's name. Each read marks its key as used; done() then
// rejects keys that no read asked for (typos).
class Params {
 public:
  Params(const nlohmann::json& j, int level, std::string item);
  double num(const std::string& key);
  double num(const std::string& key, double fallback);
  double numIn(const std::string& key, double lo, double hi);
  double numIn(const std::string& key, double lo, double hi, double fallback);
  int integer(const std::string& key);
  int integer(const std::string& key, int fallback);
  bool flag(const std::string& key, bool fallback);
  std::string str(const std::string& key);
  std::string str(const std::string& key, const std::string& fallback);
  std::vector<double> nums(const std::string& key);
  bool has(const std::string& key) const;
  void done();
  [[noreturn]] void fail(const std::string& what) const;
  int level() const { return level_; }
  const std::string& item() const { return item_; }

 private:
  const nlohmann::json* get(const std::string& key);
  const nlohmann::json& j_;
  int level_;
  std::string item_;
  std::vector<std::string> used_;
};

}  // namespace lvl
