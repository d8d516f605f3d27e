// data.db at the edges of what a folder and other programs allow: links and
// other things in the place of its side files or of the file itself, rows
// and tables gone missing, a lock held by another program, and a folder
// that cannot be written or is full. Each case is played as a player would
// and says what it is on the console once.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "game/level_drive.h"
#include "shell/level_selection.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWin = 96;  // wins level 2

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// No statement of the game failed on the way.
void expectNoFailedStatement(const std::string& console) {
  for (const char* bad : {"query failed", "statement failed", "no row in levelInfo", "cannot open"})
    EXPECT_EQ(console.find(bad), std::string::npos) << console;
}

}  // namespace

class DatabaseEdges : public LevelDrive {
 protected:
  std::string console;
  void capture() { ::testing::internal::CaptureStderr(); }
  void captured() { console += ::testing::internal::GetCapturedStderr(); }
  // Wins level 2 from the level selection.
  void winLevel2() {
    enterLevel(2, 1);
    waitForGo();
    goAt(kWin);
    ASSERT_TRUE(runToPoleTest());
    ASSERT_TRUE(v()->outcome.passed);
    run(3000);
    eng::flushSaves();
  }
  void sql(const Sql& s) {
    Db db;
    ASSERT_TRUE(db.open("data.db"));
    ASSERT_TRUE(db.exec(s));
  }
};

TEST_F(DatabaseEdges, WhatStandsInThePlaceOfTheFileOrItsSideFilesIsSetAside) {
  const fs::path outside = testsupport::makeTempDir("tarvello-outside");
  testsupport::writeFile(outside / "log", "not a log");
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* line;
    bool keepsStatistics;
  } cases[] = {
      {"data.db-wal", [&](const fs::path& p) { fs::create_symlink(outside / "log", p); },
       "data.db-wal: a link (to ", true},
      {"data.db-shm", [](const fs::path& p) { fs::create_directory(p); },
       "data.db-shm: a directory, not a file of the database; it is kept as data.db-shm.damaged and the database "
       "goes on without it.",
       true},
      {"data.db", [](const fs::path& p) { fs::create_directory(p); },
       "data.db: a directory, not a file holding a database; it is kept as data.db.damaged and the statistics "
       "start afresh.",
       false},
      {"data.db", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "data.db: a pipe, not a file holding a database; it is kept as data.db.damaged and the statistics start "
       "afresh.",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    freshStart();
    startToMenu();
    sql("UPDATE levelInfo SET totalStar = 3 WHERE levelNo = 5");
    stopApp();
    if (!c.keepsStatistics) fs::remove(docPath("data.db"));
    c.make(docPath(c.name));
    console.clear();
    capture();
    winLevel2();
    stopApp();
    captured();
    EXPECT_EQ(countOf(console, c.line), 1) << console;
    expectNoFailedStatement(console);
    EXPECT_EQ(console.find("levelInfo"), std::string::npos) << console;  // no table made again on top
    // Kept as it was, a link as a link; the file's place is free of it.
    const fs::path kept = docPath(std::string(c.name) + ".damaged");
    EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    EXPECT_EQ(testsupport::readFile(outside / "log"), "not a log");
    auto rows = dbRows();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_GE(rows[1].totalStar, 1);  // the win is in data.db
    EXPECT_EQ(rows[4].totalStar, c.keepsStatistics ? 3 : 0);
  }
  fs::remove_all(outside);
}

TEST_F(DatabaseEdges, MissingRowsAndTablesAreMadeAgainWithALine) {
  const struct {
    Sql change;
    const char* line;
  } cases[] = {
      {"DELETE FROM levelInfo WHERE levelNo = 18",
       "data.db: levelInfo has no row for level 18; it is made again as never played."},
      {"DELETE FROM levelInfo WHERE levelNo IN (2, 50)",
       "data.db: levelInfo has no row for levels 2, 50; they are made again as never played."},
      {"DELETE FROM levelInfo",
       "data.db: the table levelInfo has no rows; it is made again with 50 rows of levels never played."},
      {"DROP TABLE levelInfo",
       "data.db: there is no table levelInfo; it is made again with 50 rows of levels never played."},
  };
  startToMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    sql("UPDATE levelInfo SET totalStar = 2 WHERE levelNo = 7");
    sql(c.change);
    stopApp();
    console.clear();
    capture();
    startToMenu();
    captured();
    EXPECT_EQ(countOf(console, c.line), 1) << console;
    Db db;
    ASSERT_TRUE(db.open("data.db"));
    auto rows = anim::readAllLevelInfo(db);
    ASSERT_EQ(rows.size(), 50u);
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(rows[n - 1].levelNo, n);
    // A row that was there keeps its stars; a row made again is never played.
    EXPECT_EQ(rows[6].totalStar, countOf(c.line, "50 rows") ? 0 : 2);
    // Once made, nothing more is said.
    stopApp();
    console.clear();
    capture();
    startToMenu();
    captured();
    EXPECT_EQ(console.find("levelInfo"), std::string::npos) << console;
  }
  // A win of a level whose row was made again is recorded.
  sql("DELETE FROM levelInfo WHERE levelNo = 2");
  stopApp();
  console.clear();
  capture();
  winLevel2();
  captured();
  expectNoFailedStatement(console);
  Db db;
  ASSERT_TRUE(db.open("data.db"));
  EXPECT_GE(anim::readLevelInfoRow(db, 2).value_or(anim::LevelInfoRow{}).totalStar, 1);
}

// Another program holds data.db (here a connection of the test's own, which
// SQLite locks out as it would another process): the frames go on, the
// game says so once, and what the run stored reaches the file once the lock
// is gone, while the game runs or when it ends.
TEST_F(DatabaseEdges, ALockHeldByAnotherProgramHoldsNoFrameAndLosesNothing) {
  const struct {
    const char* name;
    bool exclusive;
    bool letGoAtTheEnd;
  } cases[] = {{"a write lock", false, false}, {"exclusive locking", true, false}, {"let go at the end", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshStart();
    console.clear();
    enterLevel(2, 1);
    waitForGo();
    eng::flushSaves();
    Db other;
    ASSERT_TRUE(other.openFile("data.db"));
    if (c.exclusive) {
      ASSERT_TRUE(other.exec("PRAGMA locking_mode = EXCLUSIVE"));
    }
    ASSERT_TRUE(other.begin());
    ASSERT_TRUE(other.exec("UPDATE levelInfo SET gameMode = 1 WHERE levelNo = 50"));
    capture();
    goAt(kWin);
    ASSERT_TRUE(runToPoleTest());
    run(3000);
    eng::flushSaves();
    captured();
    EXPECT_EQ(countOf(console, "data.db is held by another program: the game goes on"), 1) << console;
    expectNoFailedStatement(console);
    // The game plays with what it stored: the level selection shows the win.
    EXPECT_GE(row(2).totalStar, 1);
    if (!c.exclusive) {
      Db reader;
      ASSERT_TRUE(reader.openFile("data.db"));
      EXPECT_EQ(reader.scalar("SELECT totalStar FROM levelInfo WHERE levelNo = 2"), 0);
    }
    capture();
    if (c.letGoAtTheEnd) {
      std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.rollback();
      });
      stopApp();
      letGo.join();
      captured();
      EXPECT_EQ(countOf(console, "data.db is held by another program: waiting up to 5 s for it to let go"), 1)
          << console;
    } else {
      other.rollback();
      other.close();
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (Db::unwrittenChanges() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      captured();
      EXPECT_EQ(Db::unwrittenChanges(), 0u);
      stopApp();
    }
    other.close();
    EXPECT_EQ(countOf(console, "data.db: the other program has let go of it; what this run stored is written."), 1)
        << console;
    EXPECT_GE(row(2).totalStar, 1);  // read from the file on a new start
    EXPECT_EQ(docJson("level.txt")[0]["level"], 2);
  }
}

// The child of FolderThatCannotBeWritten: the data folder made read-only (a
// read-only bind mount) or full (a small memory file system filled up) in a
// mount namespace of its own, then the game played in it.
TEST_F(DatabaseEdges, FolderChild) {
  const char* mode = std::getenv("TARVELLO_FOLDER_MODE");
  const char* dir = std::getenv("TARVELLO_FOLDER_DIR");
  if (!mode || !dir) GTEST_SKIP() << "run by FolderThatCannotBeWrittenIsReadAndPlayed";
  const fs::path work = dir;
  auto skip = [&](const std::string& why) {
    testsupport::writeFile(work / "skipped.txt", why + ": " + std::strerror(errno));
  };
  if (unshare(CLONE_NEWNS) != 0) return skip("no mount namespace of its own (needs CAP_SYS_ADMIN)");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return skip("mounts cannot be made private");
  dataDir = work / "data";
  if (std::string(mode) == "read-only") {
    if (mount(dataDir.c_str(), dataDir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return skip("no read-only bind mount");
  } else {
    fs::copy(dataDir, work / "copy");
    if (mount("tmpfs", dataDir.c_str(), "tmpfs", 0, "size=256k") != 0) return skip("no tmpfs mount");
    fs::copy(work / "copy", dataDir);
    // Fill it to the last byte.
    int fd = ::open((dataDir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  capture();
  startToMenu();
  tapButton("playButton");
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
  run(400);
  EXPECT_EQ(imagesShown("star-big1.png"), 34);
  double x = 0, y = 0;
  levelselect::buttonCentre(2, x, y);
  tap(x, y);
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_2"; }, 3000));
  waitForGo();
  goAt(kWin);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  run(3000);
  eng::flushSaves();
  // This run's result is there for the rest of the run.
  EXPECT_GT(row(2).levelScore, 0);
  stopApp();
  captured();
  EXPECT_EQ(countOf(console, "nothing of this run is saved"), 1) << console;
  expectNoFailedStatement(console);
  EXPECT_EQ(console.find("damaged"), std::string::npos) << console;
}

class FolderThatCannotBeWritten : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FolderThatCannotBeWritten, IsReadAndPlayed) {
  // A game with progress 12 and 34 stars, ended as it ends (no log left).
  startToMenu();
  {
    Db db;
    ASSERT_TRUE(db.open("data.db"));
    ASSERT_TRUE(db.exec("UPDATE levelInfo SET totalStar = 3, levelScore = 100 WHERE levelNo <= 10"));
    ASSERT_TRUE(db.exec("UPDATE levelInfo SET totalStar = 2, levelScore = 100 WHERE levelNo IN (11, 12)"));
  }
  putDoc("level.txt", R"([{"level":12},{"level":0},{"level":0}])");
  stopApp();
  ASSERT_FALSE(docExists("data.db-wal"));
  const fs::path work = testsupport::makeTempDir("tarvello-folder");
  fs::copy(dataDir, work / "data");
  std::map<std::string, std::string> before;
  for (const char* n : {"data.db", "game-data.txt", "level.txt"}) before[n] = testsupport::readFile(work / "data" / n);
  int status = testsupport::runThisTest(
      "DatabaseEdges.FolderChild",
      {std::string("TARVELLO_FOLDER_MODE=") + GetParam(), "TARVELLO_FOLDER_DIR=" + work.string()}, work / "child.txt");
  const std::string out = testsupport::readFile(work / "child.txt");
  if (fs::exists(work / "skipped.txt")) {
    std::string why = testsupport::readFile(work / "skipped.txt");
    fs::remove_all(work);
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  if (std::string(GetParam()) == "read-only") {
    for (auto& [n, text] : before) EXPECT_EQ(testsupport::readFile(work / "data" / n), text) << n;
  }
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Saves, FolderThatCannotBeWritten, ::testing::Values("read-only", "full"),
                         [](const auto& info) { return std::string(info.param[0] == 'r' ? "ReadOnly" : "Full"); });
