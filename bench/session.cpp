/*
 * Drives the real game headlessly for the benchmarks, moving it with injected touches, scene
 * changes and stepped frames. A session writes its progress file, starts the engine on that
 * folder, waits for the menu, enters a level, presses Go, then runs until the pole test or result
 * panel. That order matters, since each step expects the state the one before it left. Engine,
 * stage and current visit are shared by the whole process, so one session runs at a time.
 */
#include "session.h"

#include <linux/magic.h>
#include <stdlib.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/button.h"
#include "engine/runtime.h"
#include "level/visit.h"
#include "services/anim.h"
#include "shell/level_selection.h"
#include "shell/main.h"
#include "services/run_state.h"
#include "shell/scenes.h"

namespace bench {

// A benchmark's case argument is an index into this list, not a level: with 19 left out, case 17
// is level 20.
const std::vector<LevelCase>& levels() {
  // Each level with a meter value that wins when Go is pressed as soon as it
  // shows (level 2 at 94 with three stars). Two-stage levels (19, 26) and
  // levels 25 and 46, whose crossing or gap cover wants Go held back, need
  // more than one value.
  static const std::vector<LevelCase> all = {
      {2, 94},  {3, 54},  {4, 79},  {5, 82},  {6, 87},  {7, 92},  {8, 96},  {9, 59},
      {10, 67}, {11, 64}, {12, 40}, {13, 15}, {14, 51}, {15, 40}, {16, 52}, {17, 14},
      {18, 20}, {20, 34}, {21, 5},  {22, 10}, {23, 46}, {24, 23}, {27, 70}, {28, 23},
      {30, 38}, {31, 64}, {34, 22}, {35, 37}, {37, 22}, {38, 70},
      {40, 34}, {42, 12}, {43, 16}, {45, 25}, {47, 17}, {48, 25}, {49, 38}};
  return all;
}

// Null for a level not in the list, such as 19. The pointer stays valid, as the list is static and
// const.
const LevelCase* levelCase(int level) {
  for (const auto& c : levels())
    if (c.level == level) return &c;
  return nullptr;
}

std::filesystem::path storageBase(Storage s) {
  if (s == Storage::Memory) return "/dev/shm";
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : p;
}

bool storageAvailable(Storage s) { return access(storageBase(s).c_str(), W_OK | X_OK) == 0; }

// Named by the file system found there, not by the storage asked for: a temporary directory
// mounted as tmpfs reads "memory".
std::string storageName(Storage s) {
  struct statfs fs {};
  if (statfs(storageBase(s).c_str(), &fs) != 0) return "unknown";
  return fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC ? "memory" : "disk";
}

TempDir::TempDir(Storage where, const std::string& tag) {
  std::string templ = (storageBase(where) / (tag + "-XXXXXX")).string();
  // mkdtemp writes the unique name over the X's in place, so templ is the real path only after
  // this call.
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// Must precede startApp on the same folder. Level 5 writes 4 in the first entry.
void unlockUpTo(const std::filesystem::path& dataDir, int level) {
  std::ofstream out(dataDir / "level.txt", std::ios::binary | std::ios::trunc);
  out << "[{\"level\":" << (level - 1) << "},{\"level\":0},{\"level\":0}]";
}

// Ends any earlier engine first, so one process can start many times. It returns before the menu
// is known to show; waitForMenu does the waiting.
void startApp(const std::filesystem::path& dataDir, std::uint64_t seed) {
  eng::shutdownEngine();
  anim::resetSavedStateCache();
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.dataDir = dataDir.string();
  cfg.assetDir = TARVELLO_SOURCE_ASSETS;
  cfg.seed = seed;
  cfg.trace = false;
  eng::initEngine(cfg);
  resetRunState();
  registerAllScenes();
  gameStartUp();
}


// Press and release each get a frame of their own, so a tap costs two logic frames.
void tapAt(double x, double y) {
  eng::injectTouch(eng::Phase::Began, x, y);
  eng::stepFrame();
  eng::injectTouch(eng::Phase::Ended, x, y);
  eng::stepFrame();
}

namespace {
// Searches depth first and lets later matches replace earlier ones, a child even its parent. An id
// on something other than a Button yields null from the cast and doesn't end the search.
eng::Button* findButton(eng::DisplayObject* o, const std::string& id) {
  if (!o) return nullptr;
  eng::Button* found = nullptr;
  if (o->buttonId == id && o->effectivelyVisible()) found = dynamic_cast<eng::Button*>(o);
  if (o->kind() == eng::Kind::Group)
    for (const auto& c : static_cast<eng::Group*>(o)->children())
      if (auto* b = findButton(c.get(), id)) found = b;  // the front-most
  return found;
}
}  // namespace

bool buttonShown(const std::string& id) { return findButton(&eng::stage(), id) != nullptr; }

// True means the tap was sent, not that the button acted on it.
bool tapButton(const std::string& id) {
  eng::Button* b = findButton(&eng::stage(), id);
  if (!b) return false;
  eng::Bounds bb = b->stageBounds();
  tapAt((bb.xMin + bb.xMax) / 2, (bb.yMin + bb.yMax) / 2);
  return true;
}

// Tests the same conditions as goReady, so it is empty exactly when Go can be pressed; change both
// together.
std::string goRefusal() {
  lvl::Visit* v = lvl::currentVisit();
  if (!v) return "no level is open";
  if (!v->goButton) return "the level has no Go button";
  if (!v->goButton->effectivelyVisible()) return "Go is hidden";
  if (!v->goButton->isActive) return "Go is inactive";
  if (v->runFlag) return "a run is going";
  if (eng::alertOpen()) return "an alert is open";
  return "";
}

bool goReady() {
  lvl::Visit* v = lvl::currentVisit();
  return v && v->goButton && v->goButton->effectivelyVisible() && v->goButton->isActive && !v->runFlag &&
         !eng::alertOpen();
}

std::string whereNow() {
  std::ostringstream s;
  s << "scene " << eng::currentScene() << " at " << static_cast<long>(eng::nowMs()) << " ms";
  if (buttonShown("NoButton")) s << ", the rate-us prompt open";
  if (eng::alertOpen()) s << ", an alert open";
  return s.str();
}

bool answerRateUsNo() {
  if (!buttonShown("NoButton")) return false;
  tapButton("NoButton");
  return true;
}

namespace {
// Returns false so that callers can fail and explain in one statement; why may be null.
bool stop(std::string* why, const std::string& text) {
  if (why) *why = text + " (" + whereNow() + ")";
  return false;
}

bool sceneWithin(const std::string& scene, double ms, std::string* why, const std::string& after) {
  if (runUntil([&scene] { return eng::currentScene() == scene; }, ms)) return true;
  return stop(why, "no " + scene + " " + std::to_string(static_cast<long>(ms)) + " ms after " + after);
}

bool goWithin(double ms, std::string* why) {
  if (runUntil(goReady, ms)) return true;
  return stop(why, "Go not ready " + std::to_string(static_cast<long>(ms)) + " ms into the level: " + goRefusal());
}
}  // namespace

bool waitForMenu(std::string* why) { return sceneWithin("menu", 5000, why, "the start"); }

// Passing through the selection matters when the same level is replayed: otherwise the wait for
// its scene name would succeed at once on the old visit.
bool enterLevel(int level, std::string* why) {
  eng::gotoScene("levelSelection", eng::Effect::Fade);
  if (!sceneWithin("levelSelection", 5000, why, "going to it")) return false;
  eng::runFor(500);
  eng::gotoScene(levelSceneName(level));
  return sceneWithin(levelSceneName(level), 5000, why, "going to it") && goWithin(10000, why);
}

bool enterLevelFromMenu(int level, std::string* why) {
  if (!tapButton("playButton")) return stop(why, "no Play button to tap");
  if (!sceneWithin("levelSelection", 5000, why, "Play")) return false;
  return enterLevelFromSelection(level, why);
}

bool enterLevelFromSelection(int level, std::string* why) {
  if (levelselect::pageOf(level) != 1) return enterLevel(level, why);  // paging is not what we measure
  eng::runFor(400);
  double x = 0, y = 0;
  levelselect::buttonCentre(level, x, y);
  tapAt(x, y);
  return sceneWithin(levelSceneName(level), 5000, why, "the level's button") && goWithin(10000, why);
}

bool pressGo(int meter) {
  if (!goReady()) return false;
  lvl::Visit* v = lvl::currentVisit();
  v->setMeter(meter);
  eng::Bounds b = v->goButton->stageBounds();
  tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  // The tap's frames may have replaced the visit, so the pointers are compared before v is read
  // again.
  return v == lvl::currentVisit() && v->runFlag;
}

// No open visit counts as tested, which ends a waiting loop early; a caller that needs the outcome
// must check the visit itself.
bool poleTested() {
  lvl::Visit* v = lvl::currentVisit();
  return !v || v->outcome.tested;
}

bool panelShown() {
  lvl::Visit* v = lvl::currentVisit();
  return !v || v->outcome.panelShown;
}

namespace {
// The key includes its colon. From "VmRSS:   51200 kB" strtol skips the blanks, stops at the unit
// and gives 51200; -1 means no such line.
long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  std::size_t n = std::char_traits<char>::length(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0) return std::strtol(line.c_str() + n, nullptr, 10);
  return -1;
}
}  // namespace

long rssKb() { return statusKb("VmRSS:"); }
long peakRssKb() { return statusKb("VmHWM:"); }

}  // namespace bench
