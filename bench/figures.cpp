// The five figures of the game's cost, each a benchmark per level of
// levels() (session.cpp):
//   1. a logic frame during a run against the bare Box2D step of its world,
//   2. a whole headless run from Go to the pole test against real time,
//   3. headless start-up to the menu, first and later start,
//   4. a rendered frame of the level during a run, software renderer,
//   5. peak resident memory of a session that plays the level ten times.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/saves.h"
#include "level/visit.h"
#include "report.h"
#include "services/db.h"
#include "session.h"

extern char** environ;

namespace bench {

// ---- the table of figures ------------------------------------------------------

namespace {
std::vector<Figure>& figureList() {
  static std::vector<Figure> all;
  return all;
}
}  // namespace

void record(const Figure& f) {
  for (auto& g : figureList())
    if (g.id == f.id) {
      g = f;
      return;
    }
  figureList().push_back(f);
}

const std::vector<Figure>& recorded() { return figureList(); }

std::string fmt(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

namespace {

// Start, menu, level, Go: the run has begun. False (and the benchmark is
// skipped) when the level cannot be reached or Go is refused. goS, when
// given, gets the time of Go's two frames (the touch and its release).
// A start on the folder, into the level until Go can be pressed.
bool reachLevel(benchmark::State& state, const TempDir& dir, const LevelCase& lc) {
  unlockUpTo(dir.path(), lc.level);
  startApp(dir.path());
  std::string why;
  if (waitForMenu(&why) && enterLevel(lc.level, &why)) return true;
  state.SkipWithError(("the level cannot be reached: " + why).c_str());
  return false;
}

bool startRun(benchmark::State& state, const TempDir& dir, const LevelCase& lc, double* goS = nullptr) {
  if (!reachLevel(state, dir, lc)) return false;
  auto t0 = Clock::now();
  bool went = pressGo(lc.meter);
  if (goS) *goS = secondsSince(t0);
  if (!went) {
    state.SkipWithError("Go did not start a run");
    return false;
  }
  return true;
}

constexpr double kMaxRunMs = 240000;  // four minutes of game time

// The benchmarks' arguments: the level case, then the storage.
const LevelCase& caseOf(const benchmark::State& state) {
  return levels().at(static_cast<std::size_t>(state.range(0)));
}
Storage storageOf(const benchmark::State& state) { return static_cast<Storage>(state.range(1)); }
bool skipWithoutStorage(benchmark::State& state) {
  if (storageAvailable(storageOf(state))) return false;
  state.SkipWithError(("no writable " + storageBase(storageOf(state)).string()).c_str());
  return true;
}
// "level 2, data on disk"
std::string where(const LevelCase& lc, Storage st) {
  return fmt("level %d, data %s", lc.level, storageName(st) == "memory" ? "in memory" : "on disk");
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// ---- 1. a logic frame against the bare step -------------------------------------
//
// Every frame of the run from Go to the pole test is timed, except every
// eighth: there the bare Box2D step of the same world is timed instead, and
// that frame's logic then runs with the physics paused, so that the world
// still advances exactly one step per frame.
//
// Beside it, the slowest frame of a run, Go and the pole test included: Go's
// two frames are timed together, and an eighth frame counts its bare step
// and its logic.

constexpr int kBareEvery = 8;

void BM_LogicFrame(benchmark::State& state) {
  const LevelCase& lc = caseOf(state);
  Storage st = storageOf(state);
  if (skipWithoutStorage(state)) return;
  std::vector<double> frameS, bareS;
  double slowestS = 0;
  long runs = 0;
  for (auto _ : state) {
    TempDir dir(st);
    double goS = 0;
    if (!startRun(state, dir, lc, &goS)) break;
    slowestS = std::max(slowestS, goS);
    double runS = 0;
    long runFrames = 0;
    for (long k = 0; !poleTested(); ++k) {
      if (eng::nowMs() > kMaxRunMs) break;
      if (k % kBareEvery == kBareEvery - 1 && eng::physics::running() && !eng::physics::paused()) {
        auto t0 = Clock::now();
        eng::physics::bareStep();
        double bare = secondsSince(t0);
        bareS.push_back(bare);
        eng::physics::pause();
        auto t1 = Clock::now();
        eng::stepFrame();
        slowestS = std::max(slowestS, bare + secondsSince(t1));
        if (eng::physics::running()) eng::physics::resume();
        continue;
      }
      auto t0 = Clock::now();
      eng::stepFrame();
      double s = secondsSince(t0);
      frameS.push_back(s);
      slowestS = std::max(slowestS, s);
      runS += s;
      ++runFrames;
    }
    eng::shutdownEngine();
    ++runs;
    state.SetIterationTime(runFrames ? runS / static_cast<double>(runFrames) : 0);
  }
  if (frameS.empty() || bareS.empty()) {
    if (!state.error_occurred()) state.SkipWithError("no frames measured");
    return;
  }
  auto mean = [](const std::vector<double>& v) {
    double t = 0;
    for (double x : v) t += x;
    return t / static_cast<double>(v.size());
  };
  double frameUs = mean(frameS) * 1e6, bareUs = mean(bareS) * 1e6;
  double ratio = frameUs / bareUs;
  state.counters["frame_us"] = frameUs;
  state.counters["bare_step_us"] = bareUs;
  state.counters["ratio"] = ratio;
  Figure f;
  f.id = fmt("1 level %d %s", lc.level, storageName(st).c_str());
  f.what = "logic frame during a run vs bare Box2D step, " + where(lc, st);
  f.measured = fmt("%.2f us vs %.2f us", frameUs, bareUs);
  f.goal = "<= 2x";
  f.ratio = ratio;
  f.ratioText = "frame / bare step (means)";
  f.met = ratio <= 2.0;
  f.note = fmt("frames: median %.2f us, 99th percentile %.2f us, slowest %.0f us; bare step median %.2f us; "
               "%zu frames, %zu bare steps, %ld runs",
               percentile(frameS, 0.5) * 1e6, percentile(frameS, 0.99) * 1e6, percentile(frameS, 1.0) * 1e6,
               percentile(bareS, 0.5) * 1e6, frameS.size(), bareS.size(), runs);
  record(f);
  Figure g;
  g.id = fmt("1 slowest level %d %s", lc.level, storageName(st).c_str());
  g.what = "slowest logic frame of a run, Go and the pole test included, " + where(lc, st);
  g.measured = fmt("%.0f us (mean %.2f, median %.2f us)", slowestS * 1e6, frameUs, percentile(frameS, 0.5) * 1e6);
  g.goal = "<= 2 ms";
  g.ratio = slowestS * 1e3 / 2.0;
  g.ratioText = "slowest frame / 2 ms";
  g.met = slowestS <= 0.002;
  g.note = fmt("the slowest of %ld runs", runs);
  record(g);
}

// ---- 1b. the slowest frame with data.db held by another program -----------------
//
// Another connection holds the database's write lock (BEGIN IMMEDIATE) from
// before Go to after the result: every frame of the run, Go, the pole test
// and three seconds of the result (its banner and panel) are timed.

void BM_SlowestFrameDatabaseHeld(benchmark::State& state) {
  const LevelCase& lc = caseOf(state);
  Storage st = storageOf(state);
  if (skipWithoutStorage(state)) return;
  double slowestS = 0;
  long runs = 0, frames = 0;
  for (auto _ : state) {
    TempDir dir(st);
    if (!reachLevel(state, dir, lc)) break;
    eng::flushSaves();
    sqlite3* other = nullptr;
    if (sqlite3_open_v2((dir.path() / "data.db").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(other);
      state.SkipWithError("the database cannot be held");
      break;
    }
    double runSlowest = 0;
    auto t0 = Clock::now();
    bool went = pressGo(lc.meter);
    runSlowest = secondsSince(t0);
    // Until three seconds after the pole test.
    for (long after = -1; went && after < 180 && eng::nowMs() <= kMaxRunMs;) {
      auto t1 = Clock::now();
      eng::stepFrame();
      runSlowest = std::max(runSlowest, secondsSince(t1));
      ++frames;
      if (after >= 0) ++after;
      else if (poleTested()) after = 0;
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    eng::shutdownEngine();
    Db::closeAll();
    if (!went) {
      state.SkipWithError("Go did not start a run");
      break;
    }
    slowestS = std::max(slowestS, runSlowest);
    ++runs;
    state.SetIterationTime(runSlowest);
  }
  if (!runs) return;
  Figure g;
  g.id = fmt("1 slowest held level %d %s", lc.level, storageName(st).c_str());
  g.what = "slowest logic frame of a run with data.db held by another program, Go, the pole test and the result "
           "included, " + where(lc, st);
  g.measured = fmt("%.0f us", slowestS * 1e6);
  g.goal = "<= 2 ms";
  g.ratio = slowestS * 1e3 / 2.0;
  g.ratioText = "slowest frame / 2 ms";
  g.met = slowestS <= 0.002;
  g.note = fmt("the slowest of %ld runs, %ld frames", runs, frames);
  record(g);
}

// ---- 2. a whole run against real time ---------------------------------------------

void BM_HeadlessRun(benchmark::State& state) {
  const LevelCase& lc = caseOf(state);
  Storage st = storageOf(state);
  if (skipWithoutStorage(state)) return;
  double wallS = 0, gameMs = 0;
  long runs = 0;
  bool passed = false;
  for (auto _ : state) {
    TempDir dir(st);
    if (!reachLevel(state, dir, lc)) break;
    double g0 = eng::nowMs();
    auto t0 = Clock::now();
    bool went = pressGo(lc.meter);
    bool ended = went && runUntil(poleTested, kMaxRunMs);
    double s = secondsSince(t0);
    double g = eng::nowMs() - g0;
    lvl::Visit* v = lvl::currentVisit();
    passed = v && v->outcome.passed;
    eng::shutdownEngine();
    if (!ended) {
      state.SkipWithError(went ? "the run did not reach its pole test" : "Go did not start a run");
      break;
    }
    wallS += s;
    gameMs += g;
    ++runs;
    state.SetIterationTime(s);
  }
  if (!runs) return;
  double speedup = gameMs / 1000.0 / wallS;
  state.counters["game_s"] = gameMs / 1000.0 / static_cast<double>(runs);
  state.counters["speedup"] = speedup;
  Figure f;
  f.id = fmt("2 level %d %s", lc.level, storageName(st).c_str());
  f.what = "headless run, Go to pole test, " + where(lc, st);
  f.measured = fmt("%.2f s of game in %.2f ms", gameMs / 1000.0 / static_cast<double>(runs),
                   wallS * 1000.0 / static_cast<double>(runs));
  f.goal = ">= 1000x real time";
  f.ratio = speedup;
  f.ratioText = "game time / wall time";
  f.met = speedup >= 1000.0;
  f.note = fmt("meter %d, %s, mean of %ld runs", lc.meter, passed ? "pass" : "fail", runs);
  record(f);
}

// ---- 3. start-up to the menu ----------------------------------------------------------
//
// In this process (mean of many starts, the engine and libraries warm) and in a
// process of its own (the first start of the application, cold); the goal
// judges the slower.

// Runs the bench executable in its start-once mode on the folder; its ms, or -1.
double spawnStartOnce(const std::string& dataDir) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::string exe = "/proc/self/exe", mode = "--start-once", dir = dataDir;
  char* argv[] = {exe.data(), mode.data(), dir.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  if (rc != 0) return -1;
  int st = 0;
  waitpid(pid, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return -1;
  double ms = -1;
  if (std::sscanf(out.c_str(), "start %lf", &ms) != 1) return -1;
  return ms;
}

// The time of one start, from the engine's start to the menu scene shown.
double timedStart(const std::filesystem::path& dir) {
  auto t0 = Clock::now();
  startApp(dir);
  bool ok = waitForMenu();
  double s = secondsSince(t0);
  return ok ? s : -1;
}

// range(0): 0 the first start (a fresh data folder each time), 1 a later
// start (the folder a first start left); range(1): the storage.
void BM_StartUp(benchmark::State& state) {
  bool later = state.range(0) == 1;
  Storage st = storageOf(state);
  if (skipWithoutStorage(state)) return;
  std::unique_ptr<TempDir> kept;
  if (later) {
    kept = std::make_unique<TempDir>(st);
    startApp(kept->path());
    bool ok = waitForMenu();
    eng::shutdownEngine();
    if (!ok) {
      state.SkipWithError("the menu was not reached");
      return;
    }
  }
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    std::unique_ptr<TempDir> fresh;
    if (!later) fresh = std::make_unique<TempDir>(st);
    double s = timedStart(later ? kept->path() : fresh->path());
    eng::shutdownEngine();
    if (s < 0) {
      state.SkipWithError("the menu was not reached");
      return;
    }
    state.SetIterationTime(s);
    total += s;
    ++n;
  }
  // The same start as the application's first in a process of its own.
  double coldMs = -1;
  {
    TempDir dir(st);
    coldMs = spawnStartOnce(dir.path().string());
    if (later && coldMs >= 0) coldMs = spawnStartOnce(dir.path().string());
  }
  double warmMs = total / static_cast<double>(n) * 1000.0;
  double judged = std::max(coldMs, warmMs);
  state.counters["own_process_ms"] = coldMs;
  std::string kind = storageName(st) == "memory" ? "in memory" : "on disk";
  Figure f;
  f.id = fmt("3 %s %s", later ? "later" : "first", storageName(st).c_str());
  f.what = fmt("headless start to the menu, %s, data %s", later ? "later start" : "first start (fresh folder)",
               kind.c_str());
  f.measured = fmt("%.2f ms (own process %.2f ms)", warmMs, coldMs);
  f.goal = "<= 150 ms";
  f.ratio = judged / 150.0;
  f.ratioText = "slower of the two / 150 ms";
  f.met = coldMs >= 0 && judged <= 150.0;
  f.note = coldMs >= 0 ? fmt("mean of %ld starts in this process; own process: one start from main()", n)
                       : "the start in a process of its own failed";
  record(f);
}

// ---- 4. a rendered frame during a run ---------------------------------------------------
//
// The screenshot's software renderer without the PNG: the stage drawn into a
// surface and the renderer's queue flushed, so every pixel is written.

void BM_RenderFrame(benchmark::State& state) {
  const LevelCase& lc = caseOf(state);
  int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  double goalMs = static_cast<double>(state.range(3));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  double total = 0;
  long n = 0;
  {
    auto stageRenderer = std::make_unique<eng::StageRenderer>(renderer);
    TempDir dir(storageAvailable(Storage::Memory) ? Storage::Memory : Storage::Temp);
    if (startRun(state, dir, lc)) {
      stageRenderer->drawFrame();  // the first sight of every picture loads it
      SDL_RenderFlush(renderer);
      for (auto _ : state) {
        if (poleTested() || eng::nowMs() > kMaxRunMs) {
          // The next run, on the same folder and engine.
          if (!enterLevel(lc.level) || !pressGo(lc.meter)) {
            state.SkipWithError("the next run did not start");
            break;
          }
        }
        eng::stepFrame();
        auto t0 = Clock::now();
        stageRenderer->drawFrame();
        SDL_RenderFlush(renderer);
        double s = secondsSince(t0);
        state.SetIterationTime(s);
        total += s;
        ++n;
      }
    }
    stageRenderer.reset();
    eng::shutdownEngine();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  if (!n) return;
  double ms = total / n * 1000.0;
  state.counters["frame_ms"] = ms;
  state.counters["ratio"] = ms / goalMs;
  Figure f;
  f.id = fmt("4 level %d %dx%d", lc.level, w, h);
  f.what = fmt("rendered frame during a run, software renderer %dx%d", w, h);
  f.measured = fmt("%.3f ms", ms);
  f.goal = fmt("<= %.0f ms", goalMs);
  f.ratio = ms / goalMs;
  f.ratioText = fmt("frame / %.0f ms", goalMs);
  f.met = ms <= goalMs;
  f.note = fmt("mean of %ld frames", n);
  record(f);
}

// ---- 5. peak memory of a session of ten plays ---------------------------------------------

constexpr int kPlays = 10;

void BM_Memory(benchmark::State& state) {
  const LevelCase& lc = caseOf(state);
  std::string out;
  int status = -1;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::string exe = "/proc/self/exe", mode = "--memory-session", level = std::to_string(lc.level),
                plays = std::to_string(kPlays);
    char* argv[] = {exe.data(), mode.data(), level.data(), plays.data(), nullptr};
    pid_t pid = 0;
    auto t0 = Clock::now();
    int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    char buf[512];
    ssize_t n;
    while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    if (rc == 0) waitpid(pid, &status, 0);
    state.SetIterationTime(secondsSince(t0));
  }
  std::vector<long> perPlay;
  long peak = -1, prompts = 0;
  std::string stopped;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    long a = 0, b = 0;
    words >> word;
    if (word == "play" && words >> a >> b) perPlay.push_back(b);
    else if (word == "peak" && words >> a >> b) peak = a;
    else if (word == "prompts" && words >> a) prompts = a;
    else if (word == "stopped") stopped = line;
  }
  std::string error;
  if (status == -1) error = "the session could not be started";
  else if (WIFSIGNALED(status)) error = fmt("the session was killed by signal %d", WTERMSIG(status));
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    error = "the session did not finish: " +
            (stopped.empty() ? fmt("exit status %d, no reason given", WEXITSTATUS(status)) : stopped);
  else if (perPlay.size() != static_cast<std::size_t>(kPlays) || peak < 0)
    error = fmt("the session's report is incomplete (%zu of %d plays)", perPlay.size(), kPlays);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    Figure f;
    f.id = fmt("5 level %d", lc.level);
    f.what = fmt("peak resident memory, a session of %d plays", kPlays);
    f.measured = "none";
    f.goal = "<= 100 MB";
    f.ratioText = "peak / 100 MB";
    f.note = error;
    record(f);
    return;
  }
  double peakMb = peak / 1024.0;
  long growthKb = perPlay.back() - perPlay[1];
  state.counters["peak_MB"] = peakMb;
  state.counters["growth_2_to_10_KB"] = static_cast<double>(growthKb);
  std::string plays;
  for (long kb : perPlay) plays += fmt("%s%.1f", plays.empty() ? "" : " ", kb / 1024.0);
  Figure f;
  f.id = fmt("5 level %d", lc.level);
  f.what = fmt("peak resident memory, a session of %d plays", kPlays);
  // VmHWM of the session's own process (its ru_maxrss also counts the bench
  // process that started it, which the start shares memory with until exec).
  f.measured = fmt("%.1f MB peak (VmHWM)", peakMb);
  f.goal = "<= 100 MB";
  f.ratio = peakMb / 100.0;
  f.ratioText = "peak / 100 MB";
  f.met = peakMb <= 100.0;
  f.note = "RSS after each play (MB): " + plays;
  if (prompts) f.note += fmt("; the rate-us prompt answered No %ld times", prompts);
  record(f);
  Figure g;
  g.id = fmt("5 flat level %d", lc.level);
  g.what = fmt("resident memory, play 2 to play %d", kPlays);
  g.measured = fmt("%+.2f MB (%.1f -> %.1f MB)", growthKb / 1024.0, perPlay[1] / 1024.0, perPlay.back() / 1024.0);
  g.goal = "flat (<= 1 MB growth)";
  g.ratio = growthKb / 1024.0;
  g.ratioText = "growth in MB";
  g.met = growthKb <= 1024;
  record(g);
}

// Every level of the list, on both kinds of storage.
void levelStorageArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"case", "store"});
  for (std::size_t i = 0; i < levels().size(); ++i)
    for (long st : {0, 1}) b->Args({static_cast<long>(i), st});
}

void startArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"later", "store"});
  for (long later : {0, 1})
    for (long st : {0, 1}) b->Args({later, st});
}

void levelArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("case");
  for (std::size_t i = 0; i < levels().size(); ++i) b->Arg(static_cast<long>(i));
}

void renderArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"case", "w", "h", "goal_ms"});
  for (std::size_t i = 0; i < levels().size(); ++i) {
    b->Args({static_cast<long>(i), 480, 320, 2});
    b->Args({static_cast<long>(i), 960, 640, 6});
  }
}

}  // namespace

BENCHMARK(BM_LogicFrame)->Apply(levelStorageArgs)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlowestFrameDatabaseHeld)
    ->Apply(levelStorageArgs)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessRun)->Apply(levelStorageArgs)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Apply(startArgs)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame)->Apply(renderArgs)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)->Apply(levelArgs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the child processes --------------------------------------------------------------------

int startOnce(const std::string& dataDir) {
  double s = timedStart(dataDir);
  eng::shutdownEngine();
  if (s < 0) return 1;
  std::printf("start %.3f\n", s * 1000.0);
  return 0;
}

namespace {
// A session that stops says so on its output, where and why, in one line
// that the figure repeats.
int sessionStopped(const std::string& where, const std::string& why) {
  std::printf("stopped %s: %s\n", where.c_str(), why.c_str());
  return 1;
}
}  // namespace

int memorySession(int level, int plays) {
  const LevelCase* lc = levelCase(level);
  if (!lc) return sessionStopped("before the start", fmt("level %d is not in the benchmarks' list", level));
  if (plays < 1 || plays > 1000) return sessionStopped("before the start", fmt("%d plays (1 to 1000)", plays));
  TempDir dir;
  unlockUpTo(dir.path(), level);
  startApp(dir.path());
  std::string why;
  if (!waitForMenu(&why)) return sessionStopped("at the start", why);
  int promptsAnswered = 0;
  for (int i = 1; i <= plays; ++i) {
    std::string where = fmt("at play %d of %d", i, plays);
    bool entered =
        eng::currentScene() == "menu" ? enterLevelFromMenu(level, &why) : enterLevelFromSelection(level, &why);
    if (!entered) return sessionStopped(where + ", entering the level", why);
    if (!pressGo(lc->meter))
      return sessionStopped(where + ", pressing Go", "no run started (" + whereNow() + ")");
    if (!runUntil(poleTested, kMaxRunMs))
      return sessionStopped(where + ", during the run",
                            fmt("no pole test %.0f ms after Go", kMaxRunMs) + " (" + whereNow() + ")");
    if (!runUntil(panelShown, 20000))
      return sessionStopped(where + ", after the pole test",
                            "no result panel 20000 ms after the pole test (" + whereNow() + ")");
    eng::runFor(4600);  // the panel's buttons arm 4500 ms after it shows
    // The panel of every fifth level brings the rate-us prompt, whose shade
    // takes every touch until it is answered; No leaves it due next time.
    if (answerRateUsNo()) ++promptsAnswered;
    if (!tapButton("menuButton"))
      return sessionStopped(where + ", on the result panel", "no Menu button to tap (" + whereNow() + ")");
    if (!runUntil([] { return eng::currentScene() == "levelSelection"; }, 5000))
      return sessionStopped(where + ", leaving the result panel",
                            "no levelSelection 5000 ms after Menu (" + whereNow() + ")");
    std::printf("play %d %ld\n", i, rssKb());
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("prompts %d\n", promptsAnswered);
  std::printf("peak %ld %ld\n", peakRssKb(), ru.ru_maxrss);
  eng::shutdownEngine();
  return 0;
}

}  // namespace bench
