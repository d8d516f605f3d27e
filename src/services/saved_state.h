// The saved state in the documents folder: game-data.txt (GameData, a JSON
// object), level.txt (LevelProgress, a JSON array) and data.db (the table
// levelInfo, one LevelInfoRow per level).
//
// Text that is not the JSON these records expect is kept beside the file as
// NAME.damaged with one console line; what can be kept is kept, the rest
// reads as for a missing file. Every copy is kept: when NAME.damaged is
// taken the next is NAME.damaged.1, then .2 and so on. Nothing in the data
// folder is read or written through a symbolic link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/db.h"

namespace anim {

inline constexpr const char* kGameDataFile = "game-data.txt";
inline constexpr const char* kLevelFile = "level.txt";
inline constexpr const char* kDatabaseFile = "data.db";

// The settings and counters record; the defaults are the values written when
// the file is created.
struct GameData {
  std::vector<int> skipCond{40, 1, 80, 1, 120, 1};  // (stars needed, skips awarded) x 3
  int skipCount = 1;
  int highScore = 0;
  int gamePlayed = 1;
  int fbCount = 0;
  int tableCreate = 1;
  int musicMute = 0;
  int soundMute = 0;
  int bgmusicMute = 0;
  int playlevelStar = 0;
  int rateUsFlag = 0;
  int checkoutApps = 0;
  bool operator==(const GameData&) const = default;
};

// level.txt: totalStage entries {level}; entry mainLevel (1) is the highest
// level completed or skipped.
struct LevelProgress {
  std::vector<int> entries{0, 0, 0};
  int level(int mainLevel = 1) const;       // 0 when out of range
  void setLevel(int value, int mainLevel = 1);
  bool operator==(const LevelProgress&) const = default;
};

// One row of levelInfo, columns in table order, each as the 64-bit integer
// SQLite keeps: a count written back after an attempt is the stored one
// moved on, never one cut to int on the way.
struct LevelInfoRow {
  std::int64_t id = 0;
  std::int64_t levelNo = 0;
  std::int64_t totalRetry = 0;
  std::int64_t levelScore = 0;
  std::int64_t levelTime = 0;
  std::int64_t levelBestTime = 0;
  std::int64_t levelBestScore = 0;
  std::int64_t totalStar = 0;
  std::int64_t levelSkip = 0;
  std::int64_t gameMode = 1;
  std::int64_t levelPlay = 0;
};

// Counters stop at the ends of their range instead of wrapping: sums in 64
// bits, and a 64-bit value narrowed to an int of the saved records.
std::int64_t addSaturated(std::int64_t a, std::int64_t b);
int saturatedInt(std::int64_t v);

// ---- start-up ----
// Before anything reads the saved files: removes the temporary files of
// saves that never finished, sets aside a link that stands in place of one
// of the three files or of the database's side files (data.db-wal, -shm,
// -journal; the link itself, as NAME.damaged...), anything else but a plain
// file in the place of data.db or a side file (a directory, a pipe), and a
// damaged data.db (setAsideDamagedDatabase). One console line each.
// Last, catchUpLevelProgress().
void prepareSavedFiles();
// data.db is saved before level.txt, so a win or a skip that the end of the
// game cut short is in data.db only. The progress rises over every level
// after it that data.db holds as passed (stars) or skipped, without a gap,
// in one step and one console line; the spent skip or the score, saved
// after it, is left as it was.
void catchUpLevelProgress();
// NAME.damaged, or the first of NAME.damaged.1, .2, ... that is free.
std::string damagedCopyName(const std::string& name);

// ---- game-data.txt ----
// The record as stored; nullopt when the file is missing or could not be
// used at all (a damaged file is kept as game-data.txt.damaged).
std::optional<GameData> loadGameData();
// The stored record, or the created values when there is none. Every writer
// reads the whole record, changes its own keys and writes it back.
GameData readGameData();
// Saves the whole record. It is written in the background, atomically, behind
// the saves before it (engine/saves.h); reads see it at once. When the folder
// cannot be written, the record is kept in memory for the rest of the run.
// False only for a file that is there but cannot be read (never written over).
bool writeGameData(const GameData& data);

// ---- level.txt ----
std::optional<LevelProgress> loadLevelProgress();
LevelProgress readLevelProgress();  // zero progress when there is none
bool writeLevelProgress(const LevelProgress& progress);

// ---- data.db ----
inline constexpr char kCreateLevelInfoSql[] =
    "CREATE TABLE IF NOT EXISTS levelInfo (id INTEGER PRIMARY KEY, levelNo INTEGER, totalRetry "
    "INTEGER, levelScore INTEGER, levelTime INTEGER, levelBestTime INTEGER, levelBestScore INTEGER, "
    "totalStar INTEGER, levelSkip INTEGER, gameMode INTEGER, levelPlay INTEGER);";
// Creates levelInfo when it is missing and inserts, in one transaction, the
// row of every level 1..totalLevel that has none (all of them into an empty
// table: an interrupted first start leaves no half table). Rows made in a
// table that had rows are said on the console; a table made whole again is
// said when `report` is set (not on a first start, nor after start-up set
// data.db aside, which said so itself).
bool createLevelInfoTable(Db& db, int totalLevel, bool report = false);
// Did this start set data.db aside (a damaged file, a link, a directory), or
// find it held so that it could not be read?
bool databaseStartedAfresh();
// The columns of levelInfo, in table order.
inline constexpr const char* kLevelInfoColumns[] = {"id",        "levelNo",       "totalRetry",     "levelScore",
                                                    "levelTime", "levelBestTime", "levelBestScore", "totalStar",
                                                    "levelSkip", "gameMode",      "levelPlay"};
// At start-up: a data.db that is not a database, fails its quick check, or
// whose levelInfo is not this table (a column missing, a view of that name)
// is moved aside with its journal files as data.db.damaged... (one console
// line), so a new one can be made. True then.
bool setAsideDamagedDatabase();
// Does data.db hold the table levelInfo with a row for every level?
bool levelInfoPresent(int totalLevel = 50);
std::optional<LevelInfoRow> readLevelInfoRow(Db& db, int levelNo);
std::vector<LevelInfoRow> readAllLevelInfo(Db& db);  // in levelNo order
LevelInfoRow levelInfoRowFrom(const DbRow& row);

// Raw JSON text of a documents file: its last save when that is not on the
// disk yet (or could not be written), else the file (for the saved-state code
// and tests).
std::optional<std::string> readDocumentText(const std::string& name);
bool writeDocumentText(const std::string& name, const std::string& text);
// Forgets the in-memory copies (a new run).
void resetSavedStateCache();

}  // namespace anim
