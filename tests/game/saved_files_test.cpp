// The saved files against what a crash, a careless hand or a hostile folder
// leaves behind: input nested too deep, a database damaged past its first
// page or with a levelInfo of another shape, damage found again and again,
// links in place of the files, temporary files of killed saves, and the end
// of the game on SIGTERM, SIGINT or SIGHUP.
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "support/game_fixture.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::string nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

const json kZeroProgress = json::parse(R"([{"level":0},{"level":0},{"level":0}])");

}  // namespace

class SavedFiles : public GameTest {
 protected:
  // One start to the menu, with what it wrote on the console.
  std::string startCapturingConsole() {
    ::testing::internal::CaptureStderr();
    startToMenu();
    return ::testing::internal::GetCapturedStderr();
  }
  void expectFreshDatabase() {
    auto rows = dbRows();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[2].levelNo, 3);
    EXPECT_EQ(docJson("game-data.txt")["tableCreate"], 0);
  }
};

TEST_F(SavedFiles, InputNestedTooDeepIsReportedAndTheGameStarts) {
  startToMenu();
  putDoc("settings.json", nested("{\"a\":", "1", "}", 10000));
  const std::string gameData = nested("{\"a\":", "1", "}", 100000);
  const std::string level = nested("[", "", "]", 100000);
  putDoc("game-data.txt", gameData);
  putDoc("level.txt", level);
  std::string console = startCapturingConsole();
  EXPECT_NE(console.find("settings: " + docPath("settings.json").string() + " nests deeper than"),
            std::string::npos)
      << console;
  // The shipped settings apply.
  EXPECT_EQ(eng::setting("ads.provider"), "admob");
  EXPECT_EQ(docText("game-data.txt.damaged"), gameData);
  EXPECT_EQ(docText("level.txt.damaged"), level);
  EXPECT_EQ(docJson("level.txt"), kZeroProgress);
  EXPECT_EQ(docJson("game-data.txt")["gamePlayed"], 2);
}

TEST_F(SavedFiles, DatabaseDamagedPastItsFirstPageIsSetAside) {
  startToMenu();
  stopApp();  // the damage comes between two runs
  const auto size = fs::file_size(docPath("data.db"));
  ASSERT_GT(size, 4096u);
  fs::resize_file(docPath("data.db"), size - 855);  // the first page intact, the table's cut short
  const std::string damaged = docText("data.db");
  std::string console = startCapturingConsole();
  // One console line that says so.
  auto from = console.find("data.db: damaged (");
  ASSERT_NE(from, std::string::npos) << console;
  std::string line = console.substr(from, console.find('\n', from) - from);
  EXPECT_NE(line.find("; it is kept as data.db.damaged and the statistics start afresh."), std::string::npos)
      << console;
  EXPECT_EQ(docText("data.db.damaged"), damaged);
  expectFreshDatabase();
  // The statistics work again: no level is without its row.
  console = startCapturingConsole();
  EXPECT_EQ(console.find("no row in levelInfo"), std::string::npos) << console;
  EXPECT_EQ(console.find("data.db"), std::string::npos) << console;
}

TEST_F(SavedFiles, LevelInfoOfAnotherShapeIsSetAsideAndMadeAgain) {
  // Statements reach a Db only as literals, so each case is its own change.
  const struct {
    const char* name;
    std::function<bool(Db&)> change;
    const char* console;
  } cases[] = {
      {"column missing",
       [](Db& db) {
         return db.exec(
             "DROP TABLE levelInfo; CREATE TABLE levelInfo (id INTEGER PRIMARY KEY, levelNo INTEGER, "
             "totalRetry INTEGER); INSERT INTO levelInfo VALUES (NULL, 1, 4);");
       },
       "data.db: the table levelInfo has the columns (id, levelNo, totalRetry), not the game's"},
      {"a view",
       [](Db& db) { return db.exec("DROP TABLE levelInfo; CREATE VIEW levelInfo AS SELECT 1 AS levelNo;"); },
       "data.db: levelInfo is a view, not a table"},
      {"an index",
       [](Db& db) {
         return db.exec("ALTER TABLE levelInfo RENAME TO stats; CREATE INDEX levelInfo ON stats (levelNo);");
       },
       "data.db: levelInfo is an index, not a table"},
      {"no rowids",
       [](Db& db) {
         return db.exec(
             "DROP TABLE levelInfo; CREATE TABLE levelInfo (id INTEGER PRIMARY KEY, levelNo INTEGER, totalRetry "
             "INTEGER, levelScore INTEGER, levelTime INTEGER, levelBestTime INTEGER, levelBestScore INTEGER, "
             "totalStar INTEGER, levelSkip INTEGER, gameMode INTEGER, levelPlay INTEGER) WITHOUT ROWID; "
             "INSERT INTO levelInfo VALUES (1, 1, 0, 0, 0, 0, 0, 3, 0, 1, 0);");
       },
       "data.db: the table levelInfo is made without rowids, not as the game's"},
      // What the game does not make, which may refuse or undo its changes.
      {"a trigger",
       [](Db& db) {
         return db.exec("CREATE TRIGGER keep BEFORE UPDATE ON levelInfo BEGIN SELECT RAISE(IGNORE); END");
       },
       "data.db: the table levelInfo has a trigger (keep), which the game does not make"},
      {"an index on it",
       [](Db& db) { return db.exec("CREATE UNIQUE INDEX byScore ON levelInfo (levelScore, id)"); },
       "data.db: the table levelInfo has an index (byScore), which the game does not make"},
      {"a constraint",
       [](Db& db) {
         return db.exec(
             "DROP TABLE levelInfo; CREATE TABLE levelInfo (id INTEGER PRIMARY KEY, levelNo INTEGER, totalRetry "
             "INTEGER, levelScore INTEGER, levelTime INTEGER, levelBestTime INTEGER, levelBestScore INTEGER, "
             "totalStar INTEGER CHECK (totalStar = 0 OR levelNo = 1), levelSkip INTEGER, gameMode INTEGER, "
             "levelPlay INTEGER);");
       },
       "data.db: the table levelInfo has a constraint the game does not make (CHECK)"},
      {"a constraint, the table's name in capitals",
       [](Db& db) {
         return db.exec(
             "DROP TABLE levelInfo; CREATE TABLE LEVELINFO (id INTEGER PRIMARY KEY, levelNo INTEGER, totalRetry "
             "INTEGER, levelScore INTEGER, levelTime INTEGER, levelBestTime INTEGER, levelBestScore INTEGER, "
             "totalStar INTEGER CHECK (totalStar = 0 OR levelNo = 1), levelSkip INTEGER, gameMode INTEGER, "
             "levelPlay INTEGER);");
       },
       "data.db: the table levelInfo has a constraint the game does not make (CHECK)"},
      // A schema that this game's SQLite cannot copy: every start would
      // otherwise run without the statistics.
      {"a collation the game does not have",
       [this](Db&) {
         sqlite3* h = nullptr;
         bool ok = sqlite3_open_v2(docPath("data.db").c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                   sqlite3_create_collation(h, "reversed", SQLITE_UTF8, nullptr,
                                            [](void*, int, const void*, int, const void*) { return 0; }) ==
                       SQLITE_OK &&
                   sqlite3_exec(h, "CREATE TABLE names (name TEXT COLLATE reversed)", nullptr, nullptr, nullptr) ==
                       SQLITE_OK;
         sqlite3_close(h);
         return ok;
       },
       "data.db: its schema needs what this game's SQLite does not have (no such collation sequence: reversed)"},
      // SQLite would take it for an empty database and write over it.
      {"one byte",
       [this](Db&) {
         putDoc("data.db", "x");
         return true;
       },
       "data.db: not a database (1 byte, too short for one)"},
  };
  startToMenu();
  int copies = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Db db;
      ASSERT_TRUE(db.open("data.db"));
      ASSERT_TRUE(c.change(db));
    }
    stopApp();  // the game ends: its log is folded into data.db
    const std::string before = docText("data.db");
    std::string console = startCapturingConsole();
    EXPECT_NE(console.find(c.console), std::string::npos) << console;
    const std::string copy = copies == 0 ? "data.db.damaged" : "data.db.damaged." + std::to_string(copies);
    ++copies;
    EXPECT_EQ(docText(copy), before);
    expectFreshDatabase();
    // A statistic can be written again.
    Db db;
    ASSERT_TRUE(db.open("data.db"));
    EXPECT_TRUE(db.exec("UPDATE levelInfo SET totalRetry = 2 WHERE levelNo = 1"));
  }
}

TEST_F(SavedFiles, EveryDamagedCopyIsKept) {
  startToMenu();
  const std::string levels[] = {"[{\"level\": 17}, {\"lev", "garbage", "[{\"level\": 9}, \"x\"]"};
  for (const auto& text : levels) {
    putDoc("level.txt", text);
    startToMenu();
  }
  EXPECT_EQ(docText("level.txt.damaged"), levels[0]);
  EXPECT_EQ(docText("level.txt.damaged.1"), levels[1]);
  EXPECT_EQ(docText("level.txt.damaged.2"), levels[2]);
  EXPECT_EQ(docJson("level.txt"), json::parse(R"([{"level":9},{"level":0},{"level":0}])"));

  putDoc("game-data.txt", "[1]");
  startToMenu();
  putDoc("game-data.txt", "{");
  startToMenu();
  EXPECT_EQ(docText("game-data.txt.damaged"), "[1]");
  EXPECT_EQ(docText("game-data.txt.damaged.1"), "{");

  // The database likewise; nothing of the old one's journal is left beside
  // the new one.
  const std::string dbs[] = {std::string(120, 'x'), std::string(120, 'y')};
  for (const auto& text : dbs) {
    stopApp();  // the damage comes between two runs
    putDoc("data.db", text);
    putDoc("data.db-wal", "log of " + text.substr(0, 1));
    startToMenu();
  }
  EXPECT_EQ(docText("data.db.damaged"), dbs[0]);
  EXPECT_EQ(docText("data.db.damaged.1"), dbs[1]);
  for (const char* j : {"data.db-wal", "data.db-shm", "data.db-journal"})
    EXPECT_EQ(docText(j).find("log of"), std::string::npos) << j;
  expectFreshDatabase();
}

// Setting a damaged data.db aside moves its log with it. A kill on the way
// leaves the log under both names (linked); the next start finishes the
// move, so the copy kept keeps its log and the new database never takes it.
TEST_F(SavedFiles, AMoveAsideCutShortByAKillKeepsTheLogWithTheDatabase) {
  const std::string damaged(120, 'x'), log = "log of the damaged one";
  for (bool renamed : {false, true}) {
    SCOPED_TRACE(renamed ? "killed after the rename" : "killed before the rename");
    startToMenu();
    stopApp();
    for (const auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
    const std::string owner = renamed ? "data.db.damaged" : "data.db";
    putDoc(owner, damaged);
    putDoc(owner + "-wal", log);
    fs::create_hard_link(docPath(owner + "-wal"), docPath(renamed ? "data.db-wal" : "data.db.damaged-wal"));
    startToMenu();
    EXPECT_EQ(docText("data.db.damaged"), damaged);
    EXPECT_FALSE(docExists("data.db.damaged.1"));
    EXPECT_EQ(docText("data.db-wal").find(log), std::string::npos);
    expectFreshDatabase();
    stopApp();
    // (Before the rename, the start's check opens the damaged file with its
    // log, as SQLite will, and SQLite drops a log that is no log.)
    if (renamed) {
      EXPECT_EQ(docText("data.db.damaged-wal"), log);
    }
  }
}

TEST_F(SavedFiles, LinksAreNeverFollowedButSetAsideAsLinks) {
  startToMenu();
  // A game with progress 17, moved out of the data folder, and links to it.
  anim::LevelProgress p;
  p.setLevel(17);
  ASSERT_TRUE(anim::writeLevelProgress(p));
  fs::path outside = testsupport::makeTempDir("tarvello-outside");
  const char* names[] = {"game-data.txt", "level.txt", "data.db"};
  std::map<std::string, std::string> before;
  stopApp();  // the files are moved between two runs
  for (const char* n : names) {
    fs::rename(docPath(n), outside / n);
    fs::permissions(outside / n, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(outside / n, docPath(n));
    before[n] = testsupport::readFile(outside / n);
  }
  std::string console = startCapturingConsole();
  for (const char* n : names) {
    SCOPED_TRACE(n);
    EXPECT_NE(console.find(std::string(n) + ": a link (to " + (outside / n).string() + ")"), std::string::npos)
        << console;
    // The target is as it was; the link is kept as a link, the file made anew.
    EXPECT_EQ(testsupport::readFile(outside / n), before[n]);
    fs::path kept = docPath(std::string(n) + ".damaged");
    ASSERT_TRUE(fs::is_symlink(kept));
    EXPECT_EQ(fs::read_symlink(kept), outside / n);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(docPath(n))));
  }
  EXPECT_EQ(docJson("level.txt"), kZeroProgress);
  EXPECT_EQ(docJson("game-data.txt")["gamePlayed"], 1);
  expectFreshDatabase();
  // No copy of a target's text anywhere in the data folder.
  for (auto& e : fs::directory_iterator(dataDir)) {
    if (!fs::is_regular_file(fs::symlink_status(e.path()))) continue;
    EXPECT_EQ(testsupport::readFile(e.path()).find("\"level\":17"), std::string::npos) << e.path();
  }
  fs::remove_all(outside);
}

TEST_F(SavedFiles, LinkMadeDuringARunIsNeitherReadNorWrittenThrough) {
  startToMenu();
  fs::path outside = testsupport::makeTempDir("tarvello-outside");
  testsupport::writeFile(outside / "level.txt", R"([{"level":17},{"level":0},{"level":0}])");
  fs::remove(docPath("level.txt"));
  fs::create_symlink(outside / "level.txt", docPath("level.txt"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(anim::loadLevelProgress());
  anim::LevelProgress p;
  p.setLevel(3);
  EXPECT_FALSE(anim::writeLevelProgress(p));
  std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("level.txt is a link, which the game never follows"), std::string::npos) << console;
  EXPECT_EQ(anim::readLevelProgress().level(), 3);  // this run's change, in memory
  EXPECT_TRUE(fs::is_symlink(docPath("level.txt")));
  EXPECT_EQ(testsupport::readFile(outside / "level.txt"), R"([{"level":17},{"level":0},{"level":0}])");
  fs::remove_all(outside);
}

TEST_F(SavedFiles, TemporaryFilesOfKilledSavesAreRemovedAtStart) {
  startToMenu();
  const char* stale[] = {".level.txt.tmpA1b2C3", ".game-data.txt.tmpzZ09xy", ".level.txt.damaged.tmpQwErTy",
                         ".game-data.txt.damaged.2.tmp123456"};
  const char* others[] = {".level.txt.tmpshort", ".notes.txt.tmpA1b2C3", "level.txt.tmpA1b2C3", "notes.txt",
                          ".data.db.tmpA1b2C3"};
  for (const char* n : stale) putDoc(n, "[{\"level\": 4");
  for (const char* n : others) putDoc(n, "kept");
  startToMenu();
  for (const char* n : stale) EXPECT_FALSE(docExists(n)) << n;
  for (const char* n : others) EXPECT_EQ(docText(n), "kept") << n;
  EXPECT_EQ(docJson("level.txt"), kZeroProgress);
}

#ifdef TARVELLO_BINARY
namespace {

// Waits until the condition holds, up to the time given; true when it held.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Has the process ended? Collects its exit status when it has.
bool ended(pid_t pid, int& status) { return waitpid(pid, &status, WNOHANG) == pid; }

std::string signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "SIGTERM"; }

}  // namespace

// The real game, started to its menu and then given signals.
class SignalledGame : public GameTest {
 protected:
  fs::path work;
  void SetUp() override {
    GameTest::SetUp();
    work = testsupport::makeTempDir("tarvello-signal");
  }
  void TearDown() override {
    fs::remove_all(work);
    GameTest::TearDown();
  }
  // Starts the game (headless, music switched off in the menu by its script;
  // or the window) through `launcher` when one is named, and waits until it
  // shows the menu with its saves made. The process id, or -1 (with a
  // failure) when it ended or did not get there.
  pid_t startToTheMenu(bool window, bool group, const std::string& launcher = "") {
    fs::path script = work / "script.txt";
    // Music off in the menu, then a wait that would last for months.
    testsupport::writeFile(script, "wait 700\ntap 446 28\nwait 10000000000\n");
    std::vector<std::string> args{"--data-dir", dataDir.string(), "--trace"};
    if (window) {
      args.insert(args.end(), {"--scale", "1"});
    } else {
      args.insert(args.end(), {"--headless", "--script", script.string()});
    }
    pid_t pid = -1;
    if (launcher.empty()) {
      pid = testsupport::spawnBinary(args, work, {}, group);
    } else {
      args.insert(args.begin(), TARVELLO_BINARY);
      pid = testsupport::spawnProgram(launcher, args, work, {}, {}, group);
    }
    EXPECT_GT(pid, 0);
    if (pid <= 0) return -1;
    int status = 0;
    bool gone = false;
    // In the menu, with its saves made (the window run has no script: the menu is enough).
    bool ready = waitFor(
        [&] {
          if ((gone = ended(pid, status))) return true;
          json d = docJson("game-data.txt");
          if (!d.is_object() || !docExists("level.txt")) return false;
          return window ? d.value("tableCreate", 1) == 0 : d.value("musicMute", 0) == 1;
        },
        std::chrono::seconds(60));
    if (gone) {
      ADD_FAILURE() << "ended before the signal: " << testsupport::readFile(work / "stderr.txt");
      return -1;
    }
    if (!ready) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "not in the menu after 60 s";
      return -1;
    }
    return pid;
  }
  // Waits up to 10 s for the process to end (killing it after that); its
  // exit status, or nullopt when it had to be killed.
  std::optional<int> endOf(pid_t pid) {
    int status = 0;
    if (waitFor([&] { return ended(pid, status); }, std::chrono::seconds(10))) return status;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
  }
  // The game ended by itself on the signal, with its line and whole files.
  void expectClosedAsAWindow(int status, int sig, bool window) {
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, not by the game";
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    std::string out = testsupport::readFile(work / "stdout.txt");
    std::string err = testsupport::readFile(work / "stderr.txt");
    EXPECT_NE(out.find(" exit\n"), std::string::npos) << out;
    EXPECT_NE(err.find(signalName(sig) + ": the game was ended as a closed window is\n"), std::string::npos) << err;
    // The saved files are whole.
    json d = docJson("game-data.txt");
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d.size(), 12u);
    EXPECT_EQ(d["musicMute"], window ? 0 : 1);
    EXPECT_EQ(docJson("level.txt"), kZeroProgress);
    eng::EngineConfig cfg;
    cfg.dataDir = dataDir.string();
    eng::initEngine(cfg);
    EXPECT_EQ(dbRows().size(), 50u);
  }
};

// (window, signal, sent as a group kill: to the game, then at once to its
// whole process group, as `timeout` does).
class StopSignals : public SignalledGame, public ::testing::WithParamInterface<std::tuple<bool, int, bool>> {};

TEST_P(StopSignals, EndTheGameAsAClosedWindowWithTheFilesComplete) {
  const auto [window, sig, group] = GetParam();
  if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  pid_t pid = startToTheMenu(window, group);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, sig), 0);
  if (group) {
    ASSERT_EQ(kill(-pid, sig), 0);
  }
  auto status = endOf(pid);
  ASSERT_TRUE(status.has_value()) << "still running 10 s after the signal";
  expectClosedAsAWindow(*status, sig, window);
}

std::string signalCaseName(const ::testing::TestParamInfo<std::tuple<bool, int, bool>>& info) {
  std::string sig = signalName(std::get<1>(info.param));
  for (std::size_t i = 1; i < sig.size(); ++i) sig[i] = static_cast<char>(std::tolower(sig[i]));
  return std::string(std::get<0>(info.param) ? "Window" : "Headless") + sig +
         (std::get<2>(info.param) ? "ToTheGroup" : "");
}
INSTANTIATE_TEST_SUITE_P(Shell, StopSignals,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                                            ::testing::Values(false)),
                         signalCaseName);
// A closed terminal hangs up the game and the rest of its job alike.
INSTANTIATE_TEST_SUITE_P(GroupKill, StopSignals,
                         ::testing::Values(std::make_tuple(false, SIGTERM, true), std::make_tuple(false, SIGHUP, true)),
                         signalCaseName);

// Started through nohup, the game outlives its terminal: the hang-up is
// ignored, and a later SIGTERM still closes it as a window.
TEST_F(SignalledGame, NohupKeepsTheGameThroughAHangUp) {
  pid_t pid = startToTheMenu(false, false, "nohup");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGHUP), 0);
  int status = 0;
  EXPECT_FALSE(waitFor([&] { return ended(pid, status); }, std::chrono::milliseconds(1000)))
      << testsupport::readFile(work / "stderr.txt");
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  auto end = endOf(pid);
  ASSERT_TRUE(end.has_value()) << "still running 10 s after SIGTERM";
  expectClosedAsAWindow(*end, SIGTERM, false);
  EXPECT_EQ(testsupport::readFile(work / "stderr.txt").find("SIGHUP"), std::string::npos);
}

// A second signal well after the first ends the game at once, by the
// signal's own action (run in a process of its own).
TEST_F(GameTest, StopSignalChild) {
  if (!std::getenv("TARVELLO_SIGNAL_CHILD")) GTEST_SKIP() << "run by ASecondSignalLaterEndsAtOnce";
  eng::installStopSignals();
  raise(SIGTERM);
  raise(SIGTERM);  // the same request
  std::printf("after the pair: %d\n", eng::stopSignal());
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  raise(SIGTERM);
  std::printf("still running\n");
}

TEST_F(GameTest, ASecondSignalLaterEndsAtOnce) {
  int status = testsupport::runThisTest("GameTest.StopSignalChild", {"TARVELLO_SIGNAL_CHILD=1"}, dataDir / "out.txt");
  const std::string out = testsupport::readFile(dataDir / "out.txt");
  EXPECT_NE(out.find("after the pair: " + std::to_string(SIGTERM)), std::string::npos) << out;
  EXPECT_EQ(out.find("still running"), std::string::npos) << out;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << out;
}
#endif
