// The saved files under SIGKILL: a game winning level 2 is killed before each
// step of the saves its Go and pole test make (a database commit, each of
// SQLite's writes, syncs, truncations and deletions of data.db and its side
// files, and each file's write, sync, rename and folder sync), in a
// process of its own; a fresh start must then read every file without
// setting one aside, with the progress the last completed save wrote, and a
// level passed must have its result row. The same hooks refuse one read of
// data.db at a start, as another program's lock may.
#include <fcntl.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "game/level_drive.h"

namespace {

constexpr int kWin = 96;  // wins level 2

// The child's step log: one line "N step file" per step, written before it is
// made; the step numbered TARVELLO_KILL_AT is not made: the process dies.
std::mutex stepMutex;
int stepCount = 0;
int killAt = 0;
int stepLog = -1;
std::atomic<bool> counting{false};
// The read lock of data.db numbered TARVELLO_BUSY_AT (counted while
// `counting`) is refused, as another program's lock refuses it for a moment.
int busyAt = 0;
std::atomic<int> sharedLocks{0};

void onSaveStep(const char* step, const std::string& what) {
  if (!counting) return;
  // One step at a time, so that the kill stops the other thread before its next step.
  std::lock_guard lock(stepMutex);
  int n = ++stepCount;
  std::string name = std::string(step) == "commit" ? "data.db" : std::filesystem::path(what).filename().string();
  std::string line = std::to_string(n) + " " + step + " " + name + "\n";
  if (write(stepLog, line.data(), line.size()) < 0) std::abort();
  if (n == killAt) raise(SIGKILL);
}

// SQLite's own writes, syncs, truncations and deletions count as steps too
// (its log, the log's index and the fold of the log into data.db): a VFS
// put in front of the default one reports each before it is made.
namespace sqlite_steps {
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim{};
struct File {
  sqlite3_file base;
  sqlite3_file* real;
  const char* name;
};
sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const char* N(sqlite3_file* f) { return reinterpret_cast<File*>(f)->name; }
sqlite3_io_methods methods{};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->name = name ? name : "";
  int rc = real->xOpen(real, name, file->real, flags, outFlags);
  file->base.pMethods = file->real->pMethods ? &methods : nullptr;
  return rc;
}
void install() {
  if (real) return;
  real = sqlite3_vfs_find(nullptr);
  shim = *real;
  shim.zName = "tarvello-kill-steps";
  shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  shim.xOpen = open;
  shim.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
    onSaveStep("sqlite delete", name);
    return real->xDelete(real, name, syncDir);
  };
  methods.iVersion = 3;
  methods.xClose = [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); };
  methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); };
  methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    onSaveStep("sqlite write", N(f));
    return R(f)->pMethods->xWrite(R(f), b, n, o);
  };
  methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
    onSaveStep("sqlite truncate", N(f));
    return R(f)->pMethods->xTruncate(R(f), size);
  };
  methods.xSync = [](sqlite3_file* f, int flags) {
    onSaveStep("sqlite sync", N(f));
    return R(f)->pMethods->xSync(R(f), flags);
  };
  methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); };
  methods.xLock = [](sqlite3_file* f, int l) {
    if (counting && busyAt > 0 && l == SQLITE_LOCK_SHARED && std::filesystem::path(N(f)).filename() == "data.db" &&
        ++sharedLocks == busyAt)
      return SQLITE_BUSY;
    return R(f)->pMethods->xLock(R(f), l);
  };
  methods.xUnlock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); };
  methods.xCheckReservedLock = [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); };
  methods.xFileControl = [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); };
  methods.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
  methods.xDeviceCharacteristics = [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); };
  methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
    return R(f)->pMethods->xShmMap(R(f), pg, sz, extend, p);
  };
  methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
    return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
  };
  methods.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
  methods.xShmUnmap = [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); };
  methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); };
  methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); };
  sqlite3_vfs_register(&shim, 1);
}
}  // namespace sqlite_steps

struct Step {
  int n;
  std::string step, file;
};
// A step's name may hold a space ("folder sync"): the file is the last word.
std::vector<Step> readSteps(const std::filesystem::path& p) {
  std::vector<Step> out;
  std::istringstream in(testsupport::readFile(p));
  for (std::string line; std::getline(in, line);) {
    auto first = line.find(' '), last = line.rfind(' ');
    if (first == std::string::npos || last <= first) continue;
    out.push_back({std::atoi(line.c_str()), line.substr(first + 1, last - first - 1), line.substr(last + 1)});
  }
  return out;
}

// Runs this test binary's Child test on the folder; its wait status.
int runChild(const std::filesystem::path& dir, int at, const char* child = "SavesUnderKill.Child") {
  return testsupport::runThisTest(
      child, {"TARVELLO_KILL_DIR=" + dir.string(), "TARVELLO_KILL_AT=" + std::to_string(at)}, dir / "child.txt");
}

// Plays the child once without a kill to count its save steps (at least
// minSteps), then once killed at each step and once past the last, calling
// check(folder, wait status, killed, step) after each. The folders lie in
// `own`; the number of steps.
template <class Check>
int killAtEveryStep(const std::filesystem::path& own, const char* child, int minSteps, Check check) {
  auto counted = own / "all";
  std::filesystem::create_directories(counted);
  int status = runChild(counted, 1 << 30, child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::readFile(counted / "child.txt");
  const int total = static_cast<int>(readSteps(counted / "steps.txt").size());
  EXPECT_GE(total, minSteps);
  if (testing::Test::HasFailure()) return total;
  for (int at = 1; at <= total + 1; ++at) {
    SCOPED_TRACE(testing::Message() << "killed at step " << at);
    auto dir = own / std::to_string(at);
    std::filesystem::create_directories(dir);
    status = runChild(dir, at, child);
    bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(killed || finished) << testsupport::readFile(dir / "child.txt");
    if (!killed && !finished) return total;
    check(dir, killed, at);
    if (testing::Test::HasFatalFailure()) return total;
  }
  return total;
}

}  // namespace

class SavesUnderKill : public LevelDrive {
 protected:
  std::filesystem::path own;
  // In a child run: the folder and the step log that the environment names,
  // the steps hooked. False when this is no child run.
  bool childRun() {
    const char* dir = std::getenv("TARVELLO_KILL_DIR");
    const char* at = std::getenv("TARVELLO_KILL_AT");
    if (!dir || !at) return false;
    own = dataDir;
    dataDir = std::filesystem::path(dir) / "data";
    std::filesystem::create_directories(dataDir);
    killAt = std::atoi(at);
    if (const char* busy = std::getenv("TARVELLO_BUSY_AT")) busyAt = std::atoi(busy);
    stepLog = open((std::filesystem::path(dir) / "steps.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    eng::detail::setSaveStepHook(onSaveStep);
    sqlite_steps::install();
    return stepLog >= 0;
  }
};

// Played in a process of its own by EveryStepOfAPoleTest.
TEST_F(SavesUnderKill, Child) {
  if (!childRun()) GTEST_SKIP() << "run by EveryStepOfAPoleTest";
  enterLevel(2, 1);
  waitForGo();
  eng::flushSaves();
  counting = true;
  goAt(kWin);
  ASSERT_TRUE(runToPoleTest());
  run(3000);  // the banner and the panel
  eng::flushSaves();
  counting = false;
  EXPECT_TRUE(v()->outcome.passed);
  stopApp();
  dataDir = own;
}

TEST_F(SavesUnderKill, EveryStepOfAPoleTest) {
  const std::filesystem::path own = dataDir;
  int passedAfterKill = 0;
  const int total = killAtEveryStep(own, "SavesUnderKill.Child", 10, [&](const std::filesystem::path& dir,
                                                                         bool killed, int at) {
    const bool finished = !killed;
    // What the child completed: the rename of level.txt is done once the
    // writer went on to its folder sync, and not done while the writer had
    // not come to it.
    bool renamed = finished, renaming = false;
    for (const Step& s : readSteps(dir / "steps.txt")) {
      if (s.file != "level.txt" || (killed && s.n >= at)) continue;
      if (s.step == "rename") renaming = true;
      if (s.step == "folder sync") renamed = true;
    }

    dataDir = dir / "data";
    ::testing::internal::CaptureStderr();
    startToMenu();
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("damaged"), std::string::npos) << console;
    EXPECT_EQ(console.find("cannot be read"), std::string::npos) << console;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
      EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos) << e.path();

    int progress = docJson("level.txt")[0].value("level", -1);
    if (renamed) EXPECT_EQ(progress, 2);
    else EXPECT_TRUE(progress == 1 || progress == 2) << progress;
    EXPECT_EQ(docJson("game-data.txt").size(), 12u);
    {
      Db db;
      ASSERT_TRUE(db.open("data.db"));
      auto check = db.query("PRAGMA integrity_check");
      ASSERT_FALSE(check.empty());
      EXPECT_EQ(check[0].values[0].value_or(""), "ok");
    }
    auto rows = dbRows();
    ASSERT_EQ(rows.size(), 50u);
    // The win is in level.txt exactly when it is in data.db: a start that
    // finds it in data.db only makes level.txt catch up.
    EXPECT_EQ(progress == 2, rows[1].totalStar >= 1) << console;
    if (progress == 2 && !renaming) {
      EXPECT_NE(console.find("level.txt: level 2 was passed, but the game ended before this file had it; the "
                             "progress is now 2."),
                std::string::npos)
          << console;
    }
    if (progress == 2) {
      // The result's row is never behind the progress that depends on it.
      ++passedAfterKill;
      EXPECT_GT(rows[1].levelScore, 0);
      EXPECT_GE(rows[1].totalStar, 1);
      EXPECT_EQ(rows[1].totalRetry, 1);
    }
    stopApp();
  });
  dataDir = own;
  // The kills fell before and after the progress reached the disk.
  EXPECT_GT(passedAfterKill, 0);
  EXPECT_LT(passedAfterKill, total + 1);
}

// The skip saves the skipped level before the spent skip: a kill at any step
// of its saves never leaves the skip spent with the level still locked.
TEST_F(SavesUnderKill, SkipChild) {
  if (!childRun()) GTEST_SKIP() << "run by EveryStepOfASkip";
  enterLevel(2, 1);
  waitForGo();
  goAt(140);  // stops in the sand
  ASSERT_TRUE(runToPoleTest());
  ASSERT_FALSE(v()->outcome.passed);
  run(2200);  // the panel and the skip button
  eng::flushSaves();
  counting = true;
  tapButton("retryButton");  // the skip, in front of the panel's replay
  ASSERT_TRUE(eng::answerAlert(1));
  run(100);
  eng::flushSaves();
  counting = false;
  stopApp();
  dataDir = own;
}

// After each kill, a new start finds data.db and level.txt agreeing on the
// skip: level 2 is unlocked exactly when data.db says it was skipped (a skip
// that reached data.db only is finished at the start, with its line), and a
// failed level 2 offers Next only then.
TEST_F(SavesUnderKill, EveryStepOfASkip) {
  const std::filesystem::path own = dataDir;
  int between = 0, finished = 0;
  killAtEveryStep(own, "SavesUnderKill.SkipChild", 4, [&](const std::filesystem::path& dir, bool, int) {
    dataDir = dir / "data";
    ::testing::internal::CaptureStderr();
    startToMenu();
    std::string console = ::testing::internal::GetCapturedStderr();
    if (console.find("level.txt: level 2 was skipped, but the game ended before this file had it") !=
        std::string::npos)
      ++finished;
    const int skips = docJson("game-data.txt").value("skipCount", -1);
    const int progress = docJson("level.txt")[0].value("level", -1);
    const anim::LevelInfoRow r = row(2);
    ASSERT_TRUE(skips == 0 || skips == 1) << skips;
    ASSERT_TRUE(progress == 1 || progress == 2) << progress;
    EXPECT_EQ(r.levelSkip == 1, progress == 2) << "data.db and level.txt disagree on the skip";
    if (skips == 0) {
      EXPECT_EQ(progress, 2) << "the skip was spent, the level left locked";
    }
    if (skips == 1 && progress == 2) ++between;
    // Failed again, level 2 offers Next only when level 3 is open.
    playLevelFromMenu(2);
    waitForGo();
    goAt(140);
    ASSERT_TRUE(runToPoleTest());
    run(2200);
    EXPECT_EQ(button("nextButton") != nullptr, progress == 2);
    stopApp();
  });
  dataDir = own;
  // Some kills fell between the saves, and some left the skip in data.db only.
  EXPECT_GT(between, 0);
  EXPECT_GT(finished, 0);
}

// Played by AReadRefusedForAMomentAtStartSetsNothingAside: a start on a folder
// with level 1 passed, its data.db with a rollback journal (each read locks
// the file anew), one of its reads of data.db refused.
TEST_F(SavesUnderKill, BusyChild) {
  if (!childRun()) GTEST_SKIP() << "run by AReadRefusedForAMomentAtStartSetsNothingAside";
  startToMenu();
  {
    Db db;
    ASSERT_TRUE(db.open("data.db"));
    ASSERT_TRUE(db.exec("UPDATE levelInfo SET totalStar = 3 WHERE levelNo = 1"));
  }
  stopApp();
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(docPath("data.db").c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(h);
  counting = true;
  startToMenu();
  stopApp();
  counting = false;
  std::ofstream(std::filesystem::path(std::getenv("TARVELLO_KILL_DIR")) / "reads.txt") << sharedLocks;
  dataDir = own;
}

// Another program's lock may refuse any one read of the start's checks for
// a moment: a sound data.db is never set aside for it, and keeps its stars.
TEST_F(SavesUnderKill, AReadRefusedForAMomentAtStartSetsNothingAside) {
  const std::filesystem::path own = dataDir;
  auto child = [&](int at) {
    auto dir = own / std::to_string(at);
    std::filesystem::create_directories(dir);
    int status = testsupport::runThisTest("SavesUnderKill.BusyChild",
                                          {"TARVELLO_KILL_DIR=" + dir.string(), "TARVELLO_KILL_AT=0",
                                           "TARVELLO_BUSY_AT=" + std::to_string(at)},
                                          dir / "child.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::readFile(dir / "child.txt");
    return dir;
  };
  const int reads = std::atoi(testsupport::readFile(child(1 << 30) / "reads.txt").c_str());
  EXPECT_GE(reads, 3);
  for (int at = 1; at <= reads; ++at) {
    SCOPED_TRACE(testing::Message() << "read " << at << " refused");
    auto dir = child(at);
    for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
      EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos) << testsupport::readFile(dir / "child.txt");
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "data" / "data.db").c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h, "SELECT totalStar FROM levelInfo WHERE levelNo = 1", -1, &st, nullptr), SQLITE_OK);
    EXPECT_EQ(st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1, 3);
    sqlite3_finalize(st);
    sqlite3_close(h);
  }
}
