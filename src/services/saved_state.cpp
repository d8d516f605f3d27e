#include "services/saved_state.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/saves.h"

namespace anim {

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// This run's saves of files that are never written (see unreadable()), so the
// rest of the run still sees what it saved.
std::map<std::string, std::string>& unsaved() {
  static std::map<std::string, std::string> m;
  return m;
}
std::atomic<bool>& warnedReadOnly() {
  static std::atomic<bool> w{false};
  return w;
}
// Files that are there but cannot be read: they are never written over, so
// whatever progress they hold survives this run.
std::set<std::string>& unreadable() {
  static std::set<std::string> s;
  return s;
}

// A whole number held by a JSON value (1 and 1.0 alike).
std::optional<int> wholeNumber(const json& v) {
  if (v.is_number_integer()) {
    auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2e9) return static_cast<int>(d);
  }
  return std::nullopt;
}

void keepDamaged(const std::string& name, const std::string& text, const std::string& what) {
  std::string copy = name + ".damaged";
  // Written at once (after the saves before it), so the line below is true.
  eng::flushSaves();
  bool kept = eng::writeDocument(copy, text);
  eng::logLine(name + ": " + what + (kept ? "; the old text is kept in " + copy : "") + ".");
}

}  // namespace

std::optional<std::string> readDocumentText(const std::string& name) {
  auto it = unsaved().find(name);
  if (it != unsaved().end()) return it->second;
  if (auto saved = eng::unsavedDocument(name)) return saved;
  std::error_code ec;
  const auto path = eng::documentsPath(name);
  std::optional<std::string> text;
  if (std::filesystem::is_regular_file(path, ec)) text = eng::readDocument(name);
  if (!text && std::filesystem::exists(path, ec) && unreadable().insert(name).second) {
    eng::logLine(name + " is there but cannot be read; it is left untouched and this run's changes "
                 "to it are kept in memory only.");
  }
  return text;
}

bool writeDocumentText(const std::string& name, const std::string& text) {
  if (unreadable().count(name)) {
    unsaved()[name] = text;
    return false;
  }
  static const bool listening = [] {
    // On the writer's thread.
    eng::onSaveFailed([](const std::string&, const std::string& folder) {
      if (warnedReadOnly().exchange(true)) return;
      eng::logLine("Tarvello cannot write to its documents folder " + folder +
                   "; the game goes on, but nothing is saved beyond this run.");
    });
    return true;
  }();
  (void)listening;
  eng::saveDocument(name, text);
  return true;
}

void resetSavedStateCache() {
  Db::closeAll();
  eng::forgetFailedSaves();
  unsaved().clear();
  unreadable().clear();
  warnedReadOnly() = false;
}

// ---- game-data.txt ---------------------------------------------------------------

std::optional<GameData> loadGameData() {
  auto text = readDocumentText(kGameDataFile);
  if (!text) return std::nullopt;
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    keepDamaged(kGameDataFile, *text, "not a JSON object, so it is read as missing");
    return std::nullopt;
  }
  GameData d;
  std::vector<std::string> repaired;
  auto take = [&](const char* key, int& field, bool optional = false) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (!optional) repaired.emplace_back(key);
      return;
    }
    if (auto n = wholeNumber(*it)) field = *n;
    else repaired.emplace_back(key);
  };
  {
    auto it = j.find("skipCond");
    bool ok = it != j.end() && it->is_array() && it->size() == 6;
    std::vector<int> v;
    if (ok) {
      for (auto& e : *it) {
        auto n = wholeNumber(e);
        if (!n) { ok = false; break; }
        v.push_back(*n);
      }
    }
    if (ok) d.skipCond = v;
    else repaired.emplace_back("skipCond");
  }
  take("skipCount", d.skipCount);
  take("highScore", d.highScore);
  take("gamePlayed", d.gamePlayed);
  take("fbCount", d.fbCount);
  take("tableCreate", d.tableCreate);
  take("musicMute", d.musicMute);
  take("soundMute", d.soundMute);
  take("bgmusicMute", d.bgmusicMute);
  take("playlevelStar", d.playlevelStar);
  take("rateUsFlag", d.rateUsFlag, true);  // a missing key counts as 0
  take("checkoutApps", d.checkoutApps);
  if (!repaired.empty()) {
    std::string keys;
    for (auto& k : repaired) keys += (keys.empty() ? "" : ", ") + k;
    keepDamaged(kGameDataFile, *text, "missing or bad values for " + keys + " were reset, the rest is kept");
    writeGameData(d);
  }
  return d;
}

GameData readGameData() {
  if (auto d = loadGameData()) return *d;
  return GameData{};
}

bool writeGameData(const GameData& d) {
  ordered_json j;
  j["skipCond"] = d.skipCond;
  j["skipCount"] = d.skipCount;
  j["highScore"] = d.highScore;
  j["gamePlayed"] = d.gamePlayed;
  j["fbCount"] = d.fbCount;
  j["tableCreate"] = d.tableCreate;
  j["musicMute"] = d.musicMute;
  j["soundMute"] = d.soundMute;
  j["bgmusicMute"] = d.bgmusicMute;
  j["playlevelStar"] = d.playlevelStar;
  j["rateUsFlag"] = d.rateUsFlag;
  j["checkoutApps"] = d.checkoutApps;
  return writeDocumentText(kGameDataFile, j.dump());
}

// ---- level.txt -------------------------------------------------------------------

int LevelProgress::level(int mainLevel) const {
  if (mainLevel < 1 || mainLevel > static_cast<int>(entries.size())) return 0;
  return entries[mainLevel - 1];
}

void LevelProgress::setLevel(int value, int mainLevel) {
  if (mainLevel < 1) return;
  if (static_cast<int>(entries.size()) < mainLevel) entries.resize(mainLevel, 0);
  entries[mainLevel - 1] = value;
}

std::optional<LevelProgress> loadLevelProgress() {
  auto text = readDocumentText(kLevelFile);
  if (!text) return std::nullopt;
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    keepDamaged(kLevelFile, *text, "not a JSON array, so it is read as missing");
    return std::nullopt;
  }
  LevelProgress p;
  p.entries.assign(3, 0);
  bool repaired = j.size() != 3;
  for (std::size_t i = 0; i < j.size() && i < 3; ++i) {
    const json& e = j[i];
    std::optional<int> n;
    if (e.is_object() && e.contains("level")) n = wholeNumber(e["level"]);
    if (!n) {
      repaired = true;
      continue;
    }
    int v = *n;
    if (v < 0 || v > 50) {
      repaired = true;
      v = v < 0 ? 0 : 50;
    }
    p.entries[i] = v;
  }
  if (repaired) {
    keepDamaged(kLevelFile, *text, "not three entries {\"level\": 0..50}; what could be read is kept");
    writeLevelProgress(p);
  }
  return p;
}

LevelProgress readLevelProgress() {
  if (auto p = loadLevelProgress()) return *p;
  return LevelProgress{};
}

bool writeLevelProgress(const LevelProgress& p) {
  json j = json::array();
  for (int v : p.entries) j.push_back(json{{"level", v}});
  return writeDocumentText(kLevelFile, j.dump());
}

// ---- data.db -----------------------------------------------------------------------

bool createLevelInfoTable(Db& db, int totalLevel) {
  if (!db.isOpen()) return false;
  if (!db.exec(kCreateLevelInfoSql)) return false;
  auto count = db.scalar("SELECT count(*) as count FROM levelInfo");
  if (!count) return false;
  if (*count > 0) return true;
  // All rows or none.
  if (!db.exec("BEGIN TRANSACTION;")) return false;
  for (int n = 1; n <= totalLevel; ++n) {
    if (!db.exec(Sql("INSERT INTO levelInfo VALUES (NULL, ") << n << ", 0, 0, 0, 0, 0, 0, 0, 1, 0); ")) {
      db.exec("ROLLBACK;");
      return false;
    }
  }
  if (!db.exec("COMMIT;")) {
    db.exec("ROLLBACK;");
    return false;
  }
  return true;
}

bool setAsideDamagedDatabase() {
  if (!eng::documentExists(kDatabaseFile)) return false;
  bool damaged = false;
  {
    Db probe;
    if (!probe.open(kDatabaseFile)) return false;
    if (!probe.scalar("SELECT count(*) FROM sqlite_master")) damaged = probe.fileDamaged();
    // A sound file runs with a write-ahead log from now on (see db.h).
    if (!damaged) probe.query("PRAGMA journal_mode = WAL");
  }
  if (!damaged) return false;
  // No connection may stay on the file set aside: one left open would later
  // write its log into it. Every one is opened again on the new file.
  Db::closeAll(true);
  std::error_code ec;
  std::string from = eng::documentsPath(kDatabaseFile), to = eng::documentsPath(std::string(kDatabaseFile) + ".damaged");
  std::filesystem::rename(from, to, ec);
  if (ec) {
    Db::reopenAll();
    eng::logLine(std::string(kDatabaseFile) + ": not a database and cannot be moved aside: " + ec.message());
    return false;
  }
  // Its log goes with it (a log left behind would be read into the new
  // file); the index of the log is made again from the log.
  std::filesystem::rename(from + "-wal", to + "-wal", ec);
  std::filesystem::remove(from + "-shm", ec);
  Db::reopenAll();
  eng::logLine(std::string(kDatabaseFile) + ": not a database; it is kept as " + kDatabaseFile +
               ".damaged and the statistics start afresh.");
  return true;
}

bool levelInfoPresent() {
  if (!eng::documentExists(kDatabaseFile)) return false;
  Db probe;
  if (!probe.open(kDatabaseFile)) return false;
  auto has = probe.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'levelInfo'");
  if (!has || *has == 0) return false;
  auto rows = probe.scalar("SELECT count(*) FROM levelInfo");
  return rows && *rows > 0;
}

LevelInfoRow levelInfoRowFrom(const DbRow& r) {
  LevelInfoRow row;
  auto i = [&](const char* c, int fb) { return static_cast<int>(r.integer(c, fb)); };
  row.id = i("id", 0);
  row.levelNo = i("levelNo", 0);
  row.totalRetry = i("totalRetry", 0);
  row.levelScore = i("levelScore", 0);
  row.levelTime = i("levelTime", 0);
  row.levelBestTime = i("levelBestTime", 0);
  row.levelBestScore = i("levelBestScore", 0);
  row.totalStar = i("totalStar", 0);
  row.levelSkip = i("levelSkip", 0);
  row.gameMode = i("gameMode", 1);
  row.levelPlay = i("levelPlay", 0);
  return row;
}

std::optional<LevelInfoRow> readLevelInfoRow(Db& db, int levelNo) {
  auto rows = db.query(Sql("SELECT * FROM levelInfo WHERE levelNo = ") << levelNo);
  if (rows.empty()) return std::nullopt;
  return levelInfoRowFrom(rows.front());
}

std::vector<LevelInfoRow> readAllLevelInfo(Db& db) {
  std::vector<LevelInfoRow> out;
  for (auto& r : db.query("SELECT * FROM levelInfo ORDER BY levelNo, id")) out.push_back(levelInfoRowFrom(r));
  return out;
}

}  // namespace anim
