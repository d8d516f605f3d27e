/*
 * Plays a level without a player and reports how the run ended. The command line is parsed into a
 * list of runs, each a set of meter values, and each run gets its own engine start, temporary data
 * folder and walk through the menu to the level. From there the run is driven by injected touches
 * while frames are stepped, and a polling predicate decides when to press Go and when the outcome
 * is complete. The result is copied out before the engine is shut down and the folder removed,
 * then printed as one line.
 */
#include "level/probe.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <ostream>

#include "engine/button.h"
#include "engine/runtime.h"
#include "level/level_module.h"
#include "level/tutorial.h"
#include "level/visit.h"
#include "services/anim.h"
#include "shell/main.h"
#include "services/run_state.h"
#include "shell/scenes.h"

namespace lvl {

namespace {
// Accepts an optional minus and digits only, so "+5", " 5" and "-" are refused. The limit of six
// characters, sign included, keeps the value at 999999 or below, which cannot overflow an int. On
// failure out is left unchanged.
bool parseInt(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  std::size_t i = 0;
  int sign = 1;
  if (s[0] == '-') {
    sign = -1;
    i = 1;
    if (s.size() == 1) return false;
  }
  int v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = sign * v;
  return true;
}

using eng::runUntil;

// A touch at the point, with its tap when `withTap` (pictures that listen
// for taps, as the tutorial's do).
void tapAt(double x, double y, bool withTap = true) {
  // Press and release are injected with a frame stepped after each, so that the press has been
  // handled before the release arrives.
  eng::injectTouch(eng::Phase::Began, x, y);
  eng::stepFrame();
  eng::injectTouch(eng::Phase::Ended, x, y);
  if (withTap) eng::injectTap(x, y);
  eng::stepFrame();
}

// Touches the centre of the object's bounds on the stage, wherever its groups have moved it, and
// sends no tap event.
void tapObject(eng::DisplayObject* o) {
  eng::Bounds b = o->stageBounds();
  tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, false);
}

// Searches the direct children of the visit's world for the name "tutorial:" plus the file. A
// picture that is removed or hidden does not count, which lets callers use this to see that a tap
// was taken.
bool tutorialPictureShown(const Visit& v, const std::string& file) {
  for (const auto& c : v.world->children())
    if (c->name == "tutorial:" + file && !c->removed() && c->effectivelyVisible()) return true;
  return false;
}

// Level 1 is the tutorial: its pictures are tapped in turn, each once the
// pan before it has ended, the speed is set with the up button while the
// fifth picture shows, and that picture is tapped; then Go can be pressed.
// False when a picture did not take its tap.
bool playTutorialPictures(int meter) {
  // The visit is looked up afresh at each poll, so the check gives false when there is none.
  auto shown = [](const char* file) {
    Visit* v = currentVisit();
    return v && tutorialPictureShown(*v, file);
  };
  const char* before[] = {"1st_1.png", "2nd_1.png", "3rd_1.png", "4th_1.png"};
  for (const char* file : before) {
    if (!runUntil([&] { return shown(file); }, 5000)) return false;
    eng::runFor(1600);  // the pan that brought it in
    tapAt(240, 160);
  }
  // No wait here: the fifth picture must already be up once the fourth has had its tap.
  if (!shown("5th_1.png")) return false;
  Visit* v = currentVisit();
  while (v->meter > meter) tapObject(v->upButton.get());
  tapAt(330, 200);  // on the picture, away from every control
  return !shown("5th_1.png") && v->goButton->isActive;
}
}  // namespace

// Gives the message at the first value that does not fit. Speed is 150 minus the meter, so the
// bounds swap in the text: meters 119 to 127 read as speeds 23 to 31.
std::string tutorialMeterError(const std::vector<int>& meters) {
  for (int m : meters)
    if (meters.size() != 1 || m < kTutorialMeterLow || m > kTutorialMeterHigh)
      return "level 1 is the tutorial: the probe taps its pictures as a player does, and its fifth picture takes "
             "only one meter value from " +
             std::to_string(kTutorialMeterLow) + " to " + std::to_string(kTutorialMeterHigh) + " (speed " +
             std::to_string(150 - kTutorialMeterHigh) + " to " + std::to_string(150 - kTutorialMeterLow) + ")";
  return "";
}

// Input is checked before anything is created, so a refused call leaves no folder and starts no
// engine. After that the order matters: the data folder must be filled before the engine starts on
// it, and the scenes registered before the menu can be reached.
ProbeResult probeLevel(int level, const std::vector<int>& meters, const std::string& assetDir, std::uint64_t seed,
                       const std::vector<int>& goAfterMs) {
  ProbeResult r;
  if (level < 1 || level > 50) {
    r.error = "level " + std::to_string(level) + " is not 1 to 50";
    return r;
  }
  if (meters.empty() || meters.size() > 2) {
    r.error = "give one meter value (two for a two-stage level)";
    return r;
  }
  for (int m : meters)
    if (m < 0 || m > 150) {
      r.error = "meter value " + std::to_string(m) + " is not 0 to 150";
      return r;
    }
  if (level == 1) {
    std::string e = tutorialMeterError(meters);
    if (!e.empty()) {
      r.error = e;
      return r;
    }
  }
  for (int d : goAfterMs)
    if (d < 0 || d > 60000) {
      r.error = "Go delay " + std::to_string(d) + " ms is not 0 to 60000";
      return r;
    }
  std::string templ = (std::filesystem::temp_directory_path() / "tarvello-probe-XXXXXX").string();
  // mkdtemp replaces the X's inside templ, which therefore holds the real path only after this
  // call.
  if (!mkdtemp(templ.data())) {
    r.error = "cannot make a temporary data folder";
    return r;
  }
  std::filesystem::path data(templ);
  {
    // The levels before the probed one are passed.
    std::string lv = "[{\"level\":" + std::to_string(level - 1) + "},{\"level\":0},{\"level\":0}]";
    std::FILE* f = std::fopen((data / "level.txt").c_str(), "wb");
    if (f) {
      std::fwrite(lv.data(), 1, lv.size(), f);
      std::fclose(f);
    }
  }
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.dataDir = data.string();
  cfg.assetDir = assetDir.empty() ? eng::findAssetDir() : assetDir;
  cfg.seed = seed;
  eng::initEngine(cfg);
  // A sweep plays many runs in one process. Saved state and run state are reset here so that one
  // run's values do not carry over into the next.
  anim::resetSavedStateCache();
  resetRunState();
  registerAllScenes();
  gameStartUp();
  runUntil([] { return eng::currentScene() == "menu"; }, 5000);
  eng::gotoScene("levelSelection", eng::Effect::Fade);
  runUntil([] { return eng::currentScene() == "levelSelection"; }, 5000);
  eng::runFor(500);
  // Entering the level as the level selection does: no effect.
  eng::gotoScene(levelSceneName(level));
  runUntil([level] { return eng::currentScene() == levelSceneName(level); }, 5000);

  if (level == 1 && currentVisit() && tutorialPictureShown(*currentVisit(), "1st_1.png") &&
      !playTutorialPictures(meters[0])) {
    r.error = "the tutorial's pictures did not take their taps";
    eng::shutdownEngine();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return r;
  }
  // next counts the meter values used, drives the presses of Go. They part when a second drive has
  // no value of its own: with one meter value, next stays at 1 while drives reaches 2.
  std::size_t next = 0;
  std::size_t drives = 0;
  double goShownAt = -1;  // when Go last became ready to press
  bool refused = false;
  // Polled until it gives true or four minutes pass. True means only that waiting is over: a
  // refused Go or a missing visit ends it too, so the cases are told apart afterwards.
  bool ok = runUntil(
      [&]() {
        Visit* v = currentVisit();
        if (!v) return true;
        if (eng::alertOpen()) {  // Go at speed 0
          refused = true;
          eng::answerAlert(1);
          return true;
        }
        // A failed run is complete at its test, but a passed one is waited for until its stars are
        // set.
        if (v->outcome.tested && (!v->outcome.passed || v->outcome.stars > 0)) return true;
        // A two-stage level takes a Go per drive; once the values run out the
        // meter stays where the last drive left it, as a player's would.
        bool ready = (next < meters.size() || next > 0) && v->goButton && v->goButton->effectivelyVisible() &&
                     v->goButton->isActive && !v->runFlag && !eng::alertOpen();
        // Losing readiness restarts the delay, so the wait is measured over an unbroken time in
        // which Go could be pressed.
        if (!ready) {
          goShownAt = -1;
          return false;
        }
        if (goShownAt < 0) goShownAt = eng::nowMs();
        // The last delay serves later drives: {500, 1200} gives 500, 1200, 1200, and {500} gives
        // 500 each time.
        int wait = goAfterMs.empty() ? 0 : goAfterMs[std::min(drives, goAfterMs.size() - 1)];
        // The half millisecond absorbs fractions in the clock: with a wait of 1000, an elapsed
        // 999.6 counts as reached instead of costing another frame. A wait of 0 presses in the
        // same poll.
        if (eng::nowMs() - goShownAt + 0.5 >= wait) {
          goShownAt = -1;
          ++drives;
          // The meter is set before the tap, since the drive starts from the value it has when Go
          // is pressed.
          if (next < meters.size()) v->setMeter(meters[next++]);
          if (std::getenv("TARVELLO_PROBE_TRACE"))
            std::fprintf(stderr, "probe: Go at meter %d, car x %.1f y %.1f\n", v->meter, v->carX(), v->carY());
          tapObject(v->goButton.get());
        }
        return false;
      },
      240000);
  Visit* v = currentVisit();
  // The refusal is tested first because the visit still exists then and its run was never tested,
  // which would otherwise be reported as a run that did not end.
  if (refused) {
    r.error = "Go refused: the car's speed is 0 (meter value 150)";
  } else if (!v) {
    r.error = "level " + std::to_string(level) + " cannot be played (see the console)";
  } else if (!ok || !v->outcome.tested) {
    if (std::getenv("TARVELLO_PROBE_TRACE"))
      std::fprintf(stderr, "probe: car x %.1f y %.1f run %d started %d rev %d back %d still %d go %d/%d\n", v->carX(),
                   v->carY(), v->runFlag, v->started, v->reversing, v->wentBack, v->standstill,
                   v->goButton->effectivelyVisible(), v->goButton->isActive);
    r.error = "the run did not end within four minutes";
  } else {
    r.ended = true;
    r.passed = v->outcome.passed;
    r.x = v->outcome.x;
    r.y = v->outcome.y;
    r.stars = v->outcome.stars;
    // The score comes from the level's database row, so it must be read while the module's
    // database is still usable. A failed run, or a pass without a row, keeps score 0.
    if (r.passed)
      if (auto row = anim::readLevelInfoRow(v->module.db, level)) r.score = anim::saturatedInt(row->levelScore);
  }
  // Engine first, then databases, then the folder, so that nothing is still using the files when
  // they are deleted. The error code keeps a failed removal from throwing.
  eng::shutdownEngine();
  Db::closeAll();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return r;
}

// Builds the line up in order, for example "level 12 meter 60 go-after 500,900: pass x ...". An
// error takes the place of the figures. %a prints the exact bits of x and y, which three decimals
// would hide.
std::string describe(int level, const std::vector<int>& meters, const ProbeResult& r,
                     const std::vector<int>& goAfterMs) {
  std::string s = "level ";
  s += std::to_string(level);
  s += " meter";
  for (int m : meters) {
    s += ' ';
    s += std::to_string(m);
  }
  if (!goAfterMs.empty()) {
    s += " go-after";
    for (std::size_t i = 0; i < goAfterMs.size(); ++i) {
      s += i ? ',' : ' ';
      s += std::to_string(goAfterMs[i]);
    }
  }
  s += ": ";
  if (!r.error.empty()) return s + "error: " + r.error;
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s x %.3f y %.3f (%a %a) stars %d score %d", r.passed ? "pass" : "fail", r.x,
                r.y, r.x, r.y, r.stars, r.score);
  return s + buf;
}

std::optional<int> probeMain(const eng::AppOptions& opt, std::ostream& out, std::ostream& err) {
  const auto& a = opt.extra;
  auto it = std::find(a.begin(), a.end(), "--probe");
  // Without "--probe", leftover extras are an error, while no extras at all give an empty result
  // and a normal start.
  if (it == a.end() && !a.empty()) {
    err << "tarvello: --go-after goes with --probe (see --help)\n";
    return 2;
  }
  if (it == a.end()) return std::nullopt;
  std::vector<std::string> args;
  std::string goAfter;
  bool goAfterGiven = false;
  // The options may come in any order: --go-after and its value, the rest the probe's.
  for (auto j = a.begin(); j != a.end(); ++j) {
    if (j == it) continue;
    // A "--go-after" with no value after it falls through to the plain arguments, where it fails
    // to parse as a number and brings up the usage text.
    if (*j == "--go-after" && j + 1 != a.end()) {
      goAfter = *++j;
      goAfterGiven = true;
    } else if (j->rfind("--go-after=", 0) == 0) {
      // 11 is the length of "--go-after=".
      goAfter = j->substr(11);
      goAfterGiven = true;
    } else {
      args.push_back(*j);
    }
  }
  auto usage = [&]() {
    err << "tarvello: --probe needs a level and its meter values (see below)\n"
        << "usage: tarvello --headless --probe LEVEL METER [METER2] [--go-after MS[,MS2]]\n"
        << "       tarvello --headless --probe LEVEL FROM-TO [--go-after MS]\n"
        << "       tarvello --headless --probe LEVEL METER FROM-TO   (a two-stage level's second drive)\n"
        << "LEVEL 1 to 50, meter values 0 (speed 150) to 150 (speed 0); --go-after presses Go MS\n"
        << "milliseconds after it shows (a second value for the second drive)\n";
    return 2;
  };
  std::vector<int> goAfterMs;
  if (goAfterGiven) {
    std::size_t start = 0;
    while (true) {
      // Without a further comma the substring runs to the end of the text. "500,1200" gives two
      // delays; "500," leaves an empty piece, which parseInt refuses, and a third value is refused
      // because two are already stored.
      auto comma = goAfter.find(',', start);
      int ms = 0;
      if (!parseInt(goAfter.substr(start, comma - start), ms) || ms < 0 || ms > 60000 || goAfterMs.size() == 2)
        return usage();
      goAfterMs.push_back(ms);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  int level = 0;
  if (args.size() < 2 || args.size() > 3 || !parseInt(args[0], level)) return usage();
  std::vector<std::vector<int>> runs;
  // The search starts at the second character so that a leading minus is read as a sign: "-5" is
  // one value, "10-20" splits at the dash.
  auto dash = args[1].find('-', 1);
  if (args.size() == 2 && dash != std::string::npos) {
    int from = 0, to = 0;
    if (!parseInt(args[1].substr(0, dash), from) || !parseInt(args[1].substr(dash + 1), to) || from > to)
      return usage();
    // Both ends are included, so "60-62" makes three runs.
    for (int m = from; m <= to; ++m) runs.push_back({m});
  } else if (args.size() == 3 && args[2].find('-', 1) != std::string::npos) {
    // A two-stage level: the first drive's value fixed, the second's swept.
    int first = 0, from = 0, to = 0;
    auto d2 = args[2].find('-', 1);
    if (!parseInt(args[1], first) || !parseInt(args[2].substr(0, d2), from) ||
        !parseInt(args[2].substr(d2 + 1), to) || from > to)
      return usage();
    for (int m = from; m <= to; ++m) runs.push_back({first, m});
  } else {
    std::vector<int> ms;
    for (std::size_t i = 1; i < args.size(); ++i) {
      int m = 0;
      if (!parseInt(args[i], m)) return usage();
      ms.push_back(m);
    }
    runs.push_back(ms);
  }
  // Level 1 is the tutorial: say so before any run of a sweep.
  if (level == 1)
    for (const auto& ms : runs) {
      // Each run is judged by itself, so a sweep with one value outside the window is refused as a
      // whole before its first run.
      std::string e = tutorialMeterError(ms);
      if (e.empty()) continue;
      out << describe(level, ms, ProbeResult{false, false, 0, 0, 0, 0, e}) << std::endl;
      return 2;
    }
  // A failed run sets status 1 and the sweep goes on, but an error stops it at once with 2. Lines
  // already printed stay valid, as each is flushed when its run ends.
  int status = 0;
  for (const auto& ms : runs) {
    ProbeResult r = probeLevel(level, ms, opt.assetDir, opt.seed, goAfterMs);
    out << describe(level, ms, r, goAfterMs) << std::endl;
    if (!r.error.empty()) return 2;
    if (!r.passed) status = 1;
  }
  return status;
}

}  // namespace lvl
