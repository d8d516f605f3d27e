// Fixture for game tests: a fresh data folder per test, the engine headless
// with the repository's assets, a fresh run started as the application does,
// and helpers to play (advance the clock, tap, find buttons) and to look at
// the saved files, the database and the trace.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/button.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/saves.h"
#include "services/anim.h"
#include "services/db.h"
#include "services/saved_state.h"
#include "shell/main.h"
#include "services/run_state.h"
#include "shell/scenes.h"

extern char** environ;

namespace testsupport {

inline std::filesystem::path makeTempDir(const std::string& tag = "tarvello-test") {
  std::string templ = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(buf.data());
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Walks the display tree under `root` (front-most children last).
inline void forEachObject(eng::DisplayObject* root, const std::function<void(eng::DisplayObject*)>& fn) {
  if (!root) return;
  fn(root);
  if (root->kind() == eng::Kind::Group) {
    auto* g = static_cast<eng::Group*>(root);
    auto kids = g->children();
    for (auto& c : kids) forEachObject(c.get(), fn);
  }
}

struct ProcessResult {
  int status = -1;     // exit status, or -1 when it did not exit normally
  std::string out;     // standard output
  std::string err;     // standard error
};

// Starts a program (a path, or a name looked up in PATH) with the given
// arguments (no shell), its output going to files in workDir, in this
// process's environment less the variables named in `unset`, in the folder
// `cwd` (this process's own when empty). The process id, or -1.
// With ownGroup the process leads a process group of its own (as a shell's
// job, or a program started by `timeout`).
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir, const std::vector<std::string>& unset = {},
                          const std::filesystem::path& cwd = {}, bool ownGroup = false) {
  std::filesystem::path outFile = workDir / "stdout.txt", errFile = workDir / "stderr.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    bool drop = false;
    for (const auto& u : unset) drop = drop || kv.rfind(u + "=", 0) == 0;
    if (!drop) envText.push_back(kv);
  }
  std::vector<char*> envp;
  for (auto& kv : envText) envp.push_back(kv.data());
  envp.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A hang-up takes its default course in the program, as from a terminal,
  // even when the tests themselves run under nohup.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGHUP);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGDEF;
  if (ownGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &fa, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// The same for the real tarvello binary of this build.
inline pid_t spawnBinary(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                         const std::vector<std::string>& unset = {}, bool ownGroup = false) {
#ifdef TARVELLO_BINARY
  return spawnProgram(TARVELLO_BINARY, args, workDir, unset, {}, ownGroup);
#else
  (void)args;
  (void)workDir;
  (void)unset;
  (void)ownGroup;
  return -1;
#endif
}

// Waits for a process from spawnProgram or spawnBinary and collects what it wrote.
inline ProcessResult finishBinary(pid_t pid, const std::filesystem::path& workDir) {
  ProcessResult r;
  if (pid <= 0) return r;
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = readFile(workDir / "stdout.txt");
  r.err = readFile(workDir / "stderr.txt");
  return r;
}

// Runs a program as spawnProgram starts it and collects what it wrote.
inline ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& workDir, const std::filesystem::path& cwd = {}) {
  return finishBinary(spawnProgram(program, args, workDir, {}, cwd), workDir);
}

// Runs the real tarvello binary with the given arguments (no shell), less the
// environment variables named in `unset`.
inline ProcessResult runBinary(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                               const std::vector<std::string>& unset = {}) {
  return finishBinary(spawnBinary(args, workDir, unset), workDir);
}

// Runs a test of this test binary (the gtest filter) in a process of its own,
// with the variables added to this process's environment, its output going
// to `out`; its wait status, or -1.
inline int runThisTest(const std::string& filter, const std::vector<std::string>& addEnv,
                       const std::filesystem::path& out) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), addEnv.begin(), addEnv.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe", arg = "--gtest_filter=" + filter;
  char* argv[] = {exe.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace testsupport

class GameTest : public ::testing::Test {
 protected:
  std::filesystem::path dataDir;

  void SetUp() override {
    dataDir = testsupport::makeTempDir();
    eng::ads::setTestLoaded(false);
  }
  void TearDown() override {
    stopApp();
    eng::ads::setTestLoaded(false);
    std::error_code ec;
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dataDir, ec);
  }

  // One application start on the test's data folder: the engine, a fresh run
  // and main's start-up. Call again for the next start of the app.
  void startApp() {
    eng::shutdownEngine();
    anim::resetSavedStateCache();
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.dataDir = dataDir.string();
    cfg.assetDir = TARVELLO_SOURCE_ASSETS;
    cfg.trace = false;
    cfg.keepTrace = true;
    eng::initEngine(cfg);
    resetRunState();
    registerAllScenes();
    gameStartUp();
  }
  // Start the app and wait until the menu is shown (loadmenu lasts 500 ms),
  // its saves written.
  void startToMenu() {
    startApp();
    run(600);
    eng::flushSaves();
    ASSERT_EQ(eng::currentScene(), "menu");
  }
  // The application ends: its saves written, every database connection closed.
  void stopApp() {
    eng::shutdownEngine();
    Db::closeAll();
  }

  void run(double ms) { eng::runFor(ms); }
  // Frames until the condition holds (or the time runs out); true when it held.
  bool runUntil(const std::function<bool()>& done, double maxMs = 60000) { return eng::runUntil(done, maxMs); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::stepFrame();
  }
  // A touch that begins at the point and ends there on the next frame, with its tap.
  void tap(double x, double y) {
    eng::injectTouch(eng::Phase::Began, x, y);
    eng::stepFrame();
    eng::injectTouch(eng::Phase::Ended, x, y);
    eng::injectTap(x, y);
    eng::stepFrame();
  }
  void back() {
    eng::injectKey("back", eng::Phase::Began);
    eng::stepFrame();
    eng::injectKey("back", eng::Phase::Ended);
    eng::stepFrame();
  }
  void systemEvent(eng::SystemEventType t) {
    eng::injectSystemEvent(t);
    eng::stepFrame();
  }

  // The visible button with the id (front-most when several), or null.
  eng::Button* button(const std::string& id, bool visibleOnly = true) {
    eng::Button* found = nullptr;
    testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
      if (o->buttonId == id && (!visibleOnly || o->effectivelyVisible()))
        found = dynamic_cast<eng::Button*>(o);
    });
    return found;
  }
  // Taps the centre of the visible button; fails the test when there is none.
  void tapButton(const std::string& id) {
    eng::Button* b = button(id);
    ASSERT_NE(b, nullptr) << "no visible button " << id;
    eng::Bounds bb = b->stageBounds();
    tap((bb.xMin + bb.xMax) / 2, (bb.yMin + bb.yMax) / 2);
  }
  // Images on the stage showing the file (visible ones only by default).
  int imagesShown(const std::string& file) {
    int n = 0;
    testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
      if (o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == file &&
          o->effectivelyVisible())
        ++n;
    });
    return n;
  }

  // The saved files as they are on the disk, once the saves so far are written.
  std::filesystem::path docPath(const std::string& name) const { return dataDir / name; }
  bool docExists(const std::string& name) const {
    eng::flushSaves();
    return std::filesystem::exists(docPath(name));
  }
  std::string docText(const std::string& name) const {
    eng::flushSaves();
    return testsupport::readFile(docPath(name));
  }
  void putDoc(const std::string& name, const std::string& text) const {
    eng::flushSaves();
    testsupport::writeFile(docPath(name), text);
  }
  nlohmann::json docJson(const std::string& name) const {
    return nlohmann::json::parse(docText(name), nullptr, false);
  }
  // The rows of levelInfo, read through a connection of the test's own.
  std::vector<anim::LevelInfoRow> dbRows() {
    std::vector<anim::LevelInfoRow> rows;
    if (!docExists("data.db")) return rows;
    Db db;
    if (!db.open("data.db")) return rows;
    for (auto& r : db.query("SELECT * FROM levelInfo ORDER BY id")) rows.push_back(anim::levelInfoRowFrom(r));
    return rows;
  }

  const std::vector<std::string>& traceLines() { return eng::traceLines(); }
  // Trace lines containing the text (without the leading clock).
  std::vector<std::string> traceWith(const std::string& text) {
    std::vector<std::string> out;
    for (auto& l : eng::traceLines()) {
      auto sp = l.find(' ');
      std::string body = sp == std::string::npos ? l : l.substr(sp + 1);
      if (body.find(text) != std::string::npos) out.push_back(body);
    }
    return out;
  }
  bool traced(const std::string& text) { return !traceWith(text).empty(); }
};
