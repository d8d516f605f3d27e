// A headless game session for the benchmarks: a fresh data folder, the
// engine started as the application does, and the steps a player takes to
// reach a level, set the meter and press Go. Every level the benchmarks play
// is listed in kLevels, with a meter value that plays it to its pole test.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace bench {

struct LevelCase {
  int level = 0;
  int meter = 0;  // 0 (speed 150) .. 150 (speed 0); pass or fail, the run must reach the pole test
};
// The levels measured; a new level is added here with a meter value.
const std::vector<LevelCase>& levels();
const LevelCase* levelCase(int level);

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Where the session's data folder lives: the temporary folder ($TMPDIR or
// /tmp, usually a disk, where the saves wait for their fsyncs) or memory
// (/dev/shm), which leaves the game's own cost.
enum class Storage { Temp = 0, Memory = 1 };
bool storageAvailable(Storage s);
std::filesystem::path storageBase(Storage s);
// "disk" or "memory": what the folder's file system is.
std::string storageName(Storage s);

// A temporary folder of its own, removed with the object.
class TempDir {
 public:
  explicit TempDir(Storage where = Storage::Temp, const std::string& tag = "tarvello-bench");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Marks the levels before `level` passed in the folder's level.txt.
void unlockUpTo(const std::filesystem::path& dataDir, int level);

// One start of the application on the folder (engine, run state, scenes,
// main's start-up); no frame is run yet.
void startApp(const std::filesystem::path& dataDir, std::uint64_t seed = 1);
// Frames until the condition holds or maxMs of game time passed.
using eng::runUntil;
// The steps below return false when they stop; why, when given, then gets
// what was awaited and what the game shows instead.
bool waitForMenu(std::string* why = nullptr);  // loadmenu lasts 500 ms
// From anywhere into the level as the probe does (levelSelection, then the
// level scene), until Go can be pressed.
bool enterLevel(int level, std::string* why = nullptr);
// As a player does, from the menu (Play first) or from the level selection:
// the level's button, then until Go can be pressed.
bool enterLevelFromMenu(int level, std::string* why = nullptr);
bool enterLevelFromSelection(int level, std::string* why = nullptr);
// Go can be pressed now.
bool goReady();
// Whether a button with the id is visible now.
bool buttonShown(const std::string& id);
// A touch that begins and ends at the centre of the visible button with the id.
bool tapButton(const std::string& id);
void tapAt(double x, double y);
// Why Go cannot be pressed now ("" when it can).
std::string goRefusal();
// The scene, the game time and what covers the scene, e.g. "scene level_4
// at 26033 ms, the rate-us prompt open".
std::string whereNow();
// The rate-us prompt, which takes every touch while it shows, answered No as
// a player does; false when no prompt shows.
bool answerRateUsNo();
// Sets the meter and taps Go; false when Go is not there.
bool pressGo(int meter);
// The run's pole test has been made.
bool poleTested();
bool panelShown();

// Resident memory of this process in KiB: now (VmRSS) and its peak (VmHWM).
long rssKb();
long peakRssKb();

}  // namespace bench
