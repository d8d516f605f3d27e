// data.db at the edges of what a folder and other programs allow: links and
// other things in the place of its side files or of the file itself, rows
// and tables gone missing, a lock held by another program, and a folder
// that cannot be written or is full. Each case is played as a player would
// and says what it is on the console once.
#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <cstdio>
#include <cstring>
#include <sstream>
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
  // A run that wins level 2 and ends, its console kept.
  void winLevel2ToTheEnd() {
    console.clear();
    capture();
    winLevel2();
    stopApp();
    captured();
  }
  // A folder with level 1 passed (three stars) and one skip in hand.
  void level1Passed() {
    freshStart();
    startToMenu();
    sql("UPDATE levelInfo SET totalStar = 3, levelScore = 100, totalRetry = 1 WHERE levelNo = 1");
    putDoc("level.txt", R"([{"level":1},{"level":0},{"level":0}])");
    stopApp();
  }
  // FolderChild plays the action on a copy of the data folder in `work`, on
  // a disk with that much room left. False when the child failed; `skipped`
  // says why it could not run (work is then removed).
  bool playOnAFullDisk(int kbLeft, const std::string& action, const fs::path& work, std::string& skipped) {
    fs::copy(dataDir, work / "data");
    int status = testsupport::runThisTest(
        "DatabaseEdges.FolderChild",
        {"TARVELLO_FOLDER_MODE=full:" + std::to_string(kbLeft), "TARVELLO_FOLDER_DIR=" + work.string(),
         "TARVELLO_FOLDER_ACTION=" + action},
        work / "child.txt");
    if (fs::exists(work / "skipped.txt")) {
      skipped = testsupport::readFile(work / "skipped.txt");
      fs::remove_all(work);
      return true;
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(ok) << testsupport::readFile(work / "child.txt");
    return ok;
  }
  // From the menu into level 2, as a player: a win, or a failure and the skip.
  void winOrSkipLevel2(bool skip) {
    startToMenu();
    playLevelFromMenu(2);
    waitForGo();
    goAt(skip ? 140 : kWin);  // 140 stops in the sand
    ASSERT_TRUE(runToPoleTest());
    ASSERT_EQ(v()->outcome.passed, !skip);
    if (skip) {
      run(2200);  // the panel and the skip button
      tapButton("retryButton");
      ASSERT_TRUE(eng::answerAlert(1));
      run(100);
    } else {
      run(3000);
    }
  }
  // A new start on what the run left: level.txt, game-data.txt and data.db
  // agree on level 2. It is passed in level.txt only with its stars (a win)
  // or its skip in data.db; a skip is spent only with the level unlocked;
  // and when data.db says it was skipped, level.txt has it.
  void expectFilesAgreeOnLevel2(bool skip, const std::string& left) {
    SCOPED_TRACE(left);
    capture();
    startToMenu();
    captured();
    const int progress = docJson("level.txt")[0].value("level", -1);
    const int skips = docJson("game-data.txt").value("skipCount", -1);
    const anim::LevelInfoRow r = row(2);
    EXPECT_EQ(row(1).totalStar, 3);
    EXPECT_TRUE(progress == 1 || progress == 2) << progress;
    if (progress == 2) {
      EXPECT_TRUE(skip ? r.levelSkip == 1 : r.totalStar >= 1) << "level 2 passed, not in data.db";
    }
    if (skips == 0) {
      EXPECT_EQ(progress, 2) << "the skip spent, the level locked";
    }
    EXPECT_EQ(r.levelSkip == 1, skip && progress == 2) << "data.db and level.txt disagree on the skip";
    stopApp();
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
    winLevel2ToTheEnd();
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

// A run that changes nothing in data.db (the menu, the level selection, then
// the end) leaves the data folder with the three saved files and nothing else.
TEST_F(DatabaseEdges, AStartThatOnlyReadsLeavesNoSideFiles) {
  level1Passed();
  for (int start = 0; start < 2; ++start) {
    startToMenu();
    tapButton("playButton");
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
    run(400);
    stopApp();
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dataDir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"data.db", "game-data.txt", "level.txt"}));
  }
}

// A database this game's SQLite can read but never write (its header's write
// version above the log's), or cannot read at all (a schema format it does
// not know), is not this game's database: it is kept beside, and the win
// that follows is saved in a new one.
TEST_F(DatabaseEdges, AHeaderThisSqliteCannotUseIsSetAside) {
  const struct {
    std::size_t at;
    unsigned char value;
    const char* line;
  } cases[] = {
      {18, 3, "data.db: its header asks for a newer SQLite to write it (write version 3); it is kept as "
              "data.db.damaged and the statistics start afresh."},
      {47, 5, "data.db: its header names schema format 5, which SQLite cannot read; it is kept as data.db.damaged "
              "and the statistics start afresh."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    level1Passed();
    std::string bytes = docText("data.db");
    ASSERT_GT(bytes.size(), c.at);
    bytes[c.at] = static_cast<char>(c.value);
    testsupport::writeFile(docPath("data.db"), bytes);
    winLevel2ToTheEnd();
    EXPECT_EQ(countOf(console, c.line), 1) << console;
    EXPECT_EQ(console.find("not saved"), std::string::npos) << console;
    expectNoFailedStatement(console);
    EXPECT_EQ(docText("data.db.damaged"), bytes);
    EXPECT_EQ(docJson("level.txt")[0]["level"], 2);
    EXPECT_GE(row(2).totalStar, 1);  // in the new data.db
  }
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

// Another program holds data.db from before the start until after the end:
// with a write lock, or in exclusive locking mode (so that the game cannot
// even read it). A win or a skip of level 2 plays on in memory; the end waits
// for the file (the write lock), then says in one line what of the run is not
// saved, and the files saved behind it are not written either.
TEST_F(DatabaseEdges, AFileHeldForTheWholeRunLeavesTheFilesAgreeing) {
  const struct {
    const char* name;
    bool exclusive;
    const char* line;
  } holders[] = {
      {"a write lock", false, "data.db is still held by another program: "},
      {"exclusive locking", true, "data.db could not be read when the game started, so it is left as it is: "},
  };
  for (const auto& h : holders) {
    for (bool skip : {false, true}) {
      SCOPED_TRACE(std::string(h.name) + (skip ? ", a skip" : ", a win"));
      level1Passed();
      const std::string levelBefore = docText("level.txt"), dataBefore = docText("game-data.txt");
      // Not a Db: the game's start closes every connection of its own.
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open(docPath("data.db").c_str(), &other), SQLITE_OK);
      if (h.exclusive) {
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      }
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE levelInfo SET gameMode = 1 WHERE levelNo = 50",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      console.clear();
      capture();
      winOrSkipLevel2(skip);
      // The run plays with what it did.
      EXPECT_TRUE(skip ? row(2).levelSkip == 1 : row(2).totalStar >= 1);
      stopApp();
      captured();
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      EXPECT_EQ(countOf(console, h.line), 1) << console;
      EXPECT_EQ(countOf(console, "of this run are not saved, nor what was saved behind them in "), 1) << console;
      expectNoFailedStatement(console);
      // Nothing of the run reached the files.
      EXPECT_EQ(docText("level.txt"), levelBefore);
      // (but the start's count of games played, saved before the run's first change)
      nlohmann::json data = docJson("game-data.txt");
      data["gamePlayed"] = nlohmann::json::parse(dataBefore)["gamePlayed"];
      EXPECT_EQ(data, nlohmann::json::parse(dataBefore));
      EXPECT_FALSE(docExists("data.db-wal"));
      expectFilesAgreeOnLevel2(skip, h.name);
    }
  }
}

// The child of FolderThatCannotBeWritten and of AFullDiskLeavesTheFilesAgreeing: the data folder made read-only (a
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
  const std::string m = mode;
  if (m == "read-only") {
    if (mount(dataDir.c_str(), dataDir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return skip("no read-only bind mount");
  } else {
    fs::copy(dataDir, work / "copy");
    if (mount("tmpfs", dataDir.c_str(), "tmpfs", 0, "size=256k") != 0) return skip("no tmpfs mount");
    fs::copy(work / "copy", dataDir);
    // Fill it to the last byte, then free what the mode leaves ("full:16"
    // leaves 16 KB).
    int fd = ::open((dataDir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    if (auto colon = m.find(':'); colon != std::string::npos) {
      off_t size = lseek(fd, 0, SEEK_END);
      ASSERT_EQ(ftruncate(fd, std::max<off_t>(0, size - 1024 * std::atoi(m.c_str() + colon + 1))), 0);
    }
    ::close(fd);
  }
  if (const char* action = std::getenv("TARVELLO_FOLDER_ACTION"); action && std::string(action) == "look") {
    // A start that only reads: the names it leaves in the folder.
    capture();
    startToMenu();
    tapButton("playButton");
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
    run(400);
    stopApp();
    captured();
    std::string names;
    for (const auto& e : fs::directory_iterator(dataDir)) names += e.path().filename().string() + "\n";
    testsupport::writeFile(work / "names.txt", names);
    testsupport::writeFile(work / "console.txt", console);
    return;
  }
  if (const char* action = std::getenv("TARVELLO_FOLDER_ACTION")) {
    // A win or a skip of level 2; what it leaves is copied out of the mount.
    capture();
    winOrSkipLevel2(std::string(action) == "skip");
    stopApp();
    captured();
    fs::create_directories(work / "after");
    for (const char* n : {"data.db", "game-data.txt", "level.txt"})
      if (fs::exists(dataDir / n)) fs::copy_file(dataDir / n, work / "after" / n);
    testsupport::writeFile(work / "console.txt", console);
    return;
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
  // The folder is said once; what of the run is not saved, once at the end.
  EXPECT_EQ(countOf(console, "cannot write to its documents folder"), 1) << console;
  EXPECT_EQ(countOf(console, "changes of this run are not saved"), 1) << console;
  EXPECT_EQ(countOf(console, "cannot write "), 1) << console;
  expectNoFailedStatement(console);
  EXPECT_EQ(console.find("damaged"), std::string::npos) << console;
  // The reason is the mount, not what SQLite last looked for on it.
  if (m == "read-only") {
    EXPECT_EQ(countOf(console, "(unable to open database file: Read-only file system)"), 1) << console;
    EXPECT_EQ(console.find("No such file or directory"), std::string::npos) << console;
  }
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

// A start that only reads, on a disk with no room or little room left,
// leaves no side file of the database behind.
TEST_F(DatabaseEdges, AStartThatOnlyReadsOnAFullDiskLeavesNoSideFiles) {
  level1Passed();
  for (int kbLeft : {0, 4, 8, 12, 16, 20, 24, 32}) {
    SCOPED_TRACE(testing::Message() << kbLeft << " KB left");
    const fs::path work = testsupport::makeTempDir("tarvello-full");
    std::string skipped;
    ASSERT_TRUE(playOnAFullDisk(kbLeft, "look", work, skipped));
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    EXPECT_EQ(testsupport::readFile(work / "names.txt").find("data.db-"), std::string::npos)
        << testsupport::readFile(work / "names.txt") << testsupport::readFile(work / "console.txt");
    fs::remove_all(work);
  }
}

// A full disk, at a few fill levels, under a win and a skip of level 2: what
// reaches the files agrees with data.db, and the console gives the cause.
TEST_F(DatabaseEdges, AFullDiskLeavesTheFilesAgreeing) {
  for (int kbLeft : {0, 4, 8, 16, 32}) {
    for (bool skip : {false, true}) {
      SCOPED_TRACE(testing::Message() << kbLeft << " KB left, " << (skip ? "a skip" : "a win"));
      level1Passed();
      const fs::path work = testsupport::makeTempDir("tarvello-full");
      std::string skipped;
      ASSERT_TRUE(playOnAFullDisk(kbLeft, skip ? "skip" : "win", work, skipped));
      if (!skipped.empty()) GTEST_SKIP() << skipped;
      const std::string childConsole = testsupport::readFile(work / "console.txt");
      EXPECT_EQ(childConsole.find("cannot rollback"), std::string::npos) << childConsole;
      EXPECT_LE(countOf(childConsole, "cannot write to its documents folder"), 1) << childConsole;
      // The cause, not SQLite's follow-on errors.
      if (childConsole.find("not saved") != std::string::npos) {
        EXPECT_TRUE(childConsole.find("No space left on device") != std::string::npos ||
                    childConsole.find("disk is full") != std::string::npos)
            << childConsole;
      }
      freshStart();
      for (const auto& e : fs::directory_iterator(work / "after")) fs::copy_file(e.path(), dataDir / e.path().filename());
      fs::remove_all(work);
      expectFilesAgreeOnLevel2(skip, childConsole);
    }
  }
}

namespace {

// Runs SQL on data.db itself, as another program would (never making it).
void onTheFile(const fs::path& path, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
  sqlite3_free(err);
  sqlite3_close(h);
}

// levelInfo made again by another program with one more clause of its own.
std::string levelInfoWith(const std::string& clause) {
  return "CREATE TABLE t2 (id INTEGER PRIMARY KEY, levelNo INTEGER, totalRetry INTEGER, levelScore INTEGER, "
         "levelTime INTEGER, levelBestTime INTEGER, levelBestScore INTEGER, totalStar INTEGER, levelSkip INTEGER, "
         "gameMode INTEGER, levelPlay INTEGER, " +
         clause + "); INSERT INTO t2 SELECT * FROM levelInfo; DROP TABLE levelInfo; ALTER TABLE t2 RENAME TO levelInfo;";
}

}  // namespace

// While level 2 is played (after it is entered, before Go) another program
// removes data.db, makes the folder anew, puts another file in its place or
// changes its table so that the game's changes do not apply as they did to
// the game's copy. What the game held is never lost: a file, table or rows
// gone are made again from it, and a file that refuses a change (or undoes
// it) holds back the files saved behind it to the end, which gives them up.
TEST_F(DatabaseEdges, AFileChangedWhileTheGameRunsNeverLetsTheFilesClaimMore) {
  const auto path = [this] { return docPath("data.db"); };
  const struct {
    const char* name;
    std::function<void()> change;
    const char* line;  // said once; nothing of the run is lost
    bool refused;      // else the run lands whole
    bool skipToo = true;
  } cases[] = {
      {"removed", [&] { fs::remove(path()); },
       "data.db was gone while the game ran; it is made again from the game's copy, with what this run stored.",
       false},
      {"the folder made anew",
       [&] {
         fs::remove_all(dataDir);
         fs::create_directories(dataDir);
       },
       "data.db was gone while the game ran; it is made again from the game's copy, with what this run stored.",
       false, /* the JSON files went with it: the skip in hand too */ false},
      {"a file without levelInfo",
       [&] {
         fs::remove(path());
         sqlite3* h = nullptr;
         ASSERT_EQ(sqlite3_open(path().c_str(), &h), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE other (a INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(h);
       },
       "data.db lost its table levelInfo while the game ran; the game's copy puts back what was lost, with what "
       "this run stored.",
       false},
      {"the table dropped", [&] { onTheFile(path(), "DROP TABLE levelInfo"); },
       "data.db lost its table levelInfo while the game ran;", false},
      {"an older copy of the game's own file put in its place",
       [&] {
         const fs::path old = path().string() + ".old";
         fs::copy_file(path(), old);
         onTheFile(old, "UPDATE levelInfo SET totalStar = 0, levelScore = 0, totalRetry = 0 WHERE levelNo = 1");
         fs::remove(path());
         fs::copy_file(old, path());
         fs::remove(old);
       },
       "data.db lost what 1 row of levelInfo held while the game ran; the game's copy puts back what was lost, with "
       "what this run stored.",
       false},
      {"the rows of levels 2 and 3 deleted", [&] { onTheFile(path(), "DELETE FROM levelInfo WHERE levelNo IN (2, 3)"); },
       "data.db lost 2 rows of levelInfo while the game ran;", false},
      {"a CHECK", [&] { onTheFile(path(), levelInfoWith("CHECK ((totalStar = 0 AND levelSkip = 0) OR levelNo = 1)")); },
       "data.db refuses a change of this run (CHECK constraint failed", true},
      {"a UNIQUE index",
       [&] {
         onTheFile(path(), "CREATE UNIQUE INDEX oneDone ON levelInfo (gameMode) WHERE totalStar > 0 OR levelSkip > 0");
       },
       "data.db refuses a change of this run (UNIQUE constraint failed", true},
      {"a trigger that raises",
       [&] {
         onTheFile(path(), "CREATE TRIGGER no BEFORE UPDATE ON levelInfo WHEN NEW.levelNo = 2 BEGIN "
                           "SELECT RAISE(ABORT, 'not level 2'); END");
       },
       "data.db refuses a change of this run (not level 2)", true},
      {"a trigger that calls a function the game lacks",
       [&] {
         onTheFile(path(), "CREATE TRIGGER no BEFORE UPDATE ON levelInfo BEGIN SELECT nosuchfunction(); END");
       },
       "data.db refuses a change of this run (no such function: nosuchfunction)", true},
      {"a trigger that ignores the update",
       [&] {
         onTheFile(path(), "CREATE TRIGGER no BEFORE UPDATE ON levelInfo WHEN NEW.levelNo = 2 BEGIN "
                           "SELECT RAISE(IGNORE); END");
       },
       "data.db refuses a change of this run (it changed 0 rows where the game's copy changed 1)", true},
      {"a trigger that undoes the update",
       [&] {
         onTheFile(path(), "CREATE TRIGGER undo AFTER UPDATE ON levelInfo WHEN NEW.levelNo = 2 BEGIN "
                           "UPDATE levelInfo SET totalStar = 0, levelSkip = 0 WHERE id = NEW.id; END");
       },
       "data.db refuses a change of this run (it changed 2 rows where the game's copy changed 1)", true},
  };
  for (const auto& c : cases) {
    for (bool skip : {false, true}) {
      if (skip && !c.skipToo) continue;
      SCOPED_TRACE(std::string(c.name) + (skip ? ", a skip" : ", a win"));
      level1Passed();
      const std::string levelBefore = docText("level.txt"), dataBefore = docText("game-data.txt");
      console.clear();
      capture();
      startToMenu();
      playLevelFromMenu(2);
      waitForGo();
      eng::flushSaves();
      c.change();
      goAt(skip ? 140 : kWin);
      ASSERT_TRUE(runToPoleTest());
      ASSERT_EQ(v()->outcome.passed, !skip);
      if (skip) {
        run(2200);
        tapButton("retryButton");
        ASSERT_TRUE(eng::answerAlert(1));
        run(100);
      } else {
        run(3000);
      }
      // The run plays on with what it did.
      EXPECT_TRUE(skip ? row(2).levelSkip == 1 : row(2).totalStar >= 1);
      EXPECT_EQ(row(1).totalStar, 3);
      stopApp();
      captured();
      EXPECT_EQ(countOf(console, c.line), 1) << console;
      EXPECT_EQ(console.find("statement failed"), std::string::npos) << console;
      if (!c.refused) {
        EXPECT_EQ(console.find("not saved"), std::string::npos) << console;
        expectFilesAgreeOnLevel2(skip, console);
        EXPECT_EQ(docJson("level.txt")[0]["level"], 2);
        EXPECT_EQ(row(3).levelNo, 3);
        continue;
      }
      EXPECT_EQ(countOf(console, "data.db still refuses a change of this run ("), 1) << console;
      EXPECT_EQ(countOf(console, " not saved, nor what was saved behind "), 1) << console;
      // Nothing of the run reached the files, and data.db keeps level 1's stars.
      EXPECT_EQ(docText("level.txt"), levelBefore);
      nlohmann::json data = docJson("game-data.txt");
      data["gamePlayed"] = nlohmann::json::parse(dataBefore)["gamePlayed"];
      EXPECT_EQ(data, nlohmann::json::parse(dataBefore));
      {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path().c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT levelNo, totalStar, levelSkip FROM levelInfo WHERE levelNo <= 2", -1,
                                     &st, nullptr),
                  SQLITE_OK);
        std::map<int, std::pair<int, int>> got;
        while (sqlite3_step(st) == SQLITE_ROW)
          got[sqlite3_column_int(st, 0)] = {sqlite3_column_int(st, 1), sqlite3_column_int(st, 2)};
        sqlite3_finalize(st);
        sqlite3_close(h);
        EXPECT_EQ(got, (std::map<int, std::pair<int, int>>{{1, {3, 0}}, {2, {0, 0}}}));
      }
      // The next start does not take a table with what the game does not make.
      console.clear();
      capture();
      startToMenu();
      captured();
      EXPECT_EQ(countOf(console, "it is kept as data.db.damaged and the statistics start afresh."), 1) << console;
      stopApp();
    }
  }
}

// data.db is saved ahead of level.txt, and while another program holds it
// the changes of the whole hold land in one transaction: a kill after it
// can leave several levels ahead of level.txt. The start takes every one
// that follows the progress without a gap, in one step; never one past a gap,
// and the progress never falls.
TEST_F(DatabaseEdges, AStartTakesEveryWinAndSkipThatDataDbHoldsAhead) {
  const struct {
    const char* rows;  // data.db's rows after level 1, as (level, stars, skip)
    int progress;      // level.txt before
    int after;
    const char* line;
  } cases[] = {
      {"2,2,0 3,0,1", 1, 3,
       "level.txt: levels 2 to 3 were passed or skipped, but the game ended before this file had them; the progress "
       "is now 3."},
      {"2,3,0 3,1,0 5,2,0", 1, 3,
       "level.txt: levels 2 to 3 were passed, but the game ended before this file had them; the progress is now 3."},
      {"2,0,1", 1, 2,
       "level.txt: level 2 was skipped, but the game ended before this file had it; the progress is now 2."},
      {"3,2,0", 1, 1, nullptr},  // level 2 not done: level 3 stays locked
      {"2,1,0", 4, 4, nullptr},  // behind the progress: nothing to do
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    level1Passed();
    putDoc("level.txt", "[{\"level\":" + std::to_string(c.progress) + "},{\"level\":0},{\"level\":0}]");
    std::istringstream in(c.rows);
    for (std::string row; in >> row;) {
      int level = 0, stars = 0, skip = 0;
      ASSERT_EQ(std::sscanf(row.c_str(), "%d,%d,%d", &level, &stars, &skip), 3);
      onTheFile(docPath("data.db"), "UPDATE levelInfo SET totalStar = " + std::to_string(stars) +
                                        ", levelSkip = " + std::to_string(skip) +
                                        " WHERE levelNo = " + std::to_string(level));
    }
    console.clear();
    capture();
    startToMenu();
    captured();
    EXPECT_EQ(docJson("level.txt")[0]["level"], c.after);
    EXPECT_EQ(countOf(console, "but the game ended before this file had"), c.line ? 1 : 0) << console;
    if (c.line) {
      EXPECT_EQ(countOf(console, c.line), 1) << console;
    }
    // The skip in hand is left as it was.
    EXPECT_EQ(docJson("game-data.txt")["skipCount"], 1);
    stopApp();
  }
}

// A second game on the same folder wins level 2 while this one plays it; this
// one then skips it. Each writes only what it changed: the other's win stays.
TEST_F(DatabaseEdges, ASecondGameOnTheSameFolderKeepsWhatTheOtherSaved) {
  const fs::path own = dataDir;
  dataDir = own / "shared" / "data";
  fs::create_directories(dataDir);
  level1Passed();
  startToMenu();
  playLevelFromMenu(2);
  waitForGo();
  eng::flushSaves();
  const int status = testsupport::runThisTest(
      "SavesUnderKill.Child",
      {"TARVELLO_KILL_DIR=" + (own / "shared").string(), "TARVELLO_KILL_AT=1073741824"}, own / "child.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::readFile(own / "child.txt");
  goAt(140);
  ASSERT_TRUE(runToPoleTest());
  run(2200);
  tapButton("retryButton");
  ASSERT_TRUE(eng::answerAlert(1));
  run(100);
  stopApp();
  startToMenu();
  EXPECT_EQ(row(1).totalStar, 3);
  EXPECT_GE(row(2).totalStar, 1);
  EXPECT_EQ(row(2).levelSkip, 1);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 2);
  stopApp();
  dataDir = own;
}
