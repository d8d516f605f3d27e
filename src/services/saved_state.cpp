#include "services/saved_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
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
// Set when start-up set data.db aside: its table is then made again without
// a line of its own.
bool& databaseSetAside() {
  static bool b = false;
  return b;
}
// Says once that the folder cannot be written (a file or the database).
void cannotSave(const std::string& folder, const std::string& why) {
  if (warnedReadOnly().exchange(true)) return;
  eng::logLine("Tarvello cannot write to its documents folder " + folder + (why.empty() ? "" : " (" + why + ")") +
               "; the game goes on with what is saved there, and what this run changes is written if it can "
               "be, else kept until the game ends.");
}
// Files that are there but cannot be read: they are never written over, so
// whatever progress they hold survives this run.
std::set<std::string>& unreadable() {
  static std::set<std::string> s;
  return s;
}

// The last text of each file read or written, with what it reads as: a
// read of the same text again gives the same record without parsing it.
// Only texts that read back as they stand are kept (nothing to repair).
template <typename Record>
struct ParsedText {
  std::string text;
  Record record;
};
std::optional<ParsedText<GameData>>& lastGameData() {
  static std::optional<ParsedText<GameData>> p;
  return p;
}
std::optional<ParsedText<LevelProgress>>& lastLevelProgress() {
  static std::optional<ParsedText<LevelProgress>> p;
  return p;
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

// The text parsed as JSON, a number past a double's range ("1e400", or 400
// digits) read as the nearest end of that range, as the parser reads an
// integer too long for 64 bits: it is then one bad value of its key, not a
// file that reads as missing.
json parseSaved(const std::string& text) {
  std::string kept;
  bool inString = false;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c != '-' && !std::isdigit(static_cast<unsigned char>(c))) continue;
    std::size_t end = i + 1;
    while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) != nullptr) ++end;
    const std::string number = text.substr(i, end - i);
    if (std::isinf(std::strtod(number.c_str(), nullptr))) {
      kept += text.substr(copied, i - copied);
      kept += number[0] == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308";
      copied = end;
    }
    i = end - 1;
  }
  if (copied == 0) return json::parse(text, nullptr, false);
  kept += text.substr(copied);
  return json::parse(kept, nullptr, false);
}

// The damaged text of each file last kept beside it this run: a file that
// reads as missing is read again, and the same text is kept only once.
std::map<std::string, std::string>& keptDamaged() {
  static std::map<std::string, std::string> m;
  return m;
}

void keepDamaged(const std::string& name, const std::string& text, const std::string& what) {
  if (auto it = keptDamaged().find(name); it != keptDamaged().end() && it->second == text) return;
  keptDamaged()[name] = text;
  // Written at once (after the saves before it), so that the free name is
  // chosen from what is on the disk and the line below is true.
  eng::flushSaves();
  std::string copy = damagedCopyName(name);
  bool kept = eng::writeDocument(copy, text);
  eng::logLine(name + ": " + what + (kept ? "; the old text is kept in " + copy : "") + ".");
}

namespace fs = std::filesystem;

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

// Is anything there (a dangling link too)?
bool taken(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(eng::documentsPath(name), ec));
}

// Moves the entry (a link as a link) to its first free damaged name, the
// database's journal files with it. The name it now has, or empty.
std::string moveAside(const std::string& name) {
  // No connection may stay on a database set aside: one left open would
  // later write its log into it. Every one is opened again on the new file.
  const bool database = name == kDatabaseFile;
  if (database) Db::closeAll(true);
  std::string to = damagedCopyName(name);
  // The database's side files go with it, and a kill must not part them
  // from it: each is first linked under its new name, then the database is
  // renamed (the one step that moves it), then the old names are removed.
  // A start after a kill on the way finishes or undoes the move
  // (finishCutMoves). Where the folder cannot link, they are renamed after it.
  std::vector<std::string> linked, left;
  if (database) {
    for (const char* j : kJournalSuffixes) {
      if (!taken(name + j)) continue;
      if (linkat(AT_FDCWD, eng::documentsPath(name + j).c_str(), AT_FDCWD, eng::documentsPath(to + j).c_str(), 0) == 0)
        linked.push_back(name + j);
      else
        left.push_back(j);
    }
  }
  std::error_code ec;
  fs::rename(eng::documentsPath(name), eng::documentsPath(to), ec);
  if (ec) {
    eng::logLine(name + ": cannot be moved aside: " + ec.message());
    for (const std::string& l : linked) fs::remove(eng::documentsPath(to + l.substr(name.size())), ec);
    if (database) Db::reopenAll();
    return "";
  }
  std::error_code sideEc;
  for (const std::string& l : linked) fs::remove(eng::documentsPath(l), sideEc);
  for (const std::string& j : left) fs::rename(eng::documentsPath(name + j), eng::documentsPath(to + j), sideEc);
  if (database) Db::reopenAll();
  return to;
}

// A move of data.db aside that a kill cut short left a side file under two
// names (one file, linked): under the damaged name only while data.db was not
// moved yet (the link is dropped; the move starts again if it must), under
// the live name too once it was (the live name is dropped, so the new
// database never takes the old one's log).
void finishCutMoves() {
  const std::string db = kDatabaseFile;
  const std::string damaged = db + ".damaged";
  std::error_code ec;
  fs::directory_iterator it(eng::documentsDir(), ec), end;
  std::vector<std::string> names;
  for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
  struct stat live {}, other {};
  for (const char* j : kJournalSuffixes) {
    const std::string side = db + j;
    if (lstat(eng::documentsPath(side).c_str(), &live) != 0 || !S_ISREG(live.st_mode) || live.st_nlink < 2) continue;
    for (const std::string& n : names) {
      if (n.size() <= side.size() || n.rfind(damaged, 0) != 0 || n.compare(n.size() - std::strlen(j), std::strlen(j), j) != 0)
        continue;
      if (lstat(eng::documentsPath(n).c_str(), &other) != 0 || other.st_ino != live.st_ino || other.st_dev != live.st_dev)
        continue;
      const std::string owner = n.substr(0, n.size() - std::strlen(j));
      if (!taken(db)) fs::remove(eng::documentsPath(side), ec);
      else if (!taken(owner)) fs::remove(eng::documentsPath(n), ec);
    }
  }
}

// A temporary file of a save that was cut short (".level.txt.tmpA1b2C3").
bool staleTempName(const std::string& n) {
  constexpr std::string_view kTmp = ".tmp";
  constexpr std::size_t kRandom = 6;  // what mkstemp puts in place of XXXXXX
  if (n.size() < 1 + kTmp.size() + kRandom || n[0] != '.') return false;
  std::string_view body = std::string_view(n).substr(1);
  std::size_t mark = body.size() - kRandom - kTmp.size();
  if (body.substr(mark, kTmp.size()) != kTmp) return false;
  for (char c : body.substr(mark + kTmp.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  std::string_view base = body.substr(0, mark);
  for (std::string_view f : {kGameDataFile, kLevelFile})
    if (base.substr(0, f.size()) == f && (base.size() == f.size() || base.substr(f.size(), 8) == ".damaged"))
      return true;
  return false;
}

void removeStaleTempFiles() {
  std::error_code ec;
  fs::directory_iterator it(eng::documentsDir(), ec), end;
  std::vector<fs::path> stale;
  for (; !ec && it != end; it.increment(ec)) {
    if (staleTempName(it->path().filename().string()) && !it->is_directory(ec)) stale.push_back(it->path());
  }
  for (const auto& p : stale) {
    if (fs::remove(p, ec)) eng::logLine(p.filename().string() + ": left by a save that never finished; removed.");
  }
}

// What stands at the name when it is not a plain file ("a directory"), or
// nothing.
std::optional<std::string> notAFile(const fs::file_status& st) {
  switch (st.type()) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return std::nullopt;
  }
}

void setAsideLinks() {
  // The database's side files first: they move with data.db when it is set
  // aside, and SQLite would follow a link in their place.
  const std::string db = kDatabaseFile;
  for (const std::string& name : {db + "-wal", db + "-shm", db + "-journal", std::string(kGameDataFile),
                                 std::string(kLevelFile), db}) {
    std::error_code ec;
    fs::path path = eng::documentsPath(name);
    const auto st = fs::symlink_status(path, ec);
    const bool sideFile = name != db && name.rfind(db, 0) == 0;
    if (fs::is_symlink(st)) {
      std::string target = fs::read_symlink(path, ec).string();
      std::string to = moveAside(name);
      if (to.empty()) continue;
      if (name == db) databaseSetAside() = true;
      eng::logLine(name + ": a link (to " + target + "), which the game never follows; the link is kept as " + to +
                   (sideFile ? " and the database goes on without it." : " and the file starts afresh."));
    } else if (auto what = notAFile(st); what && (sideFile || name == db)) {
      std::string to = moveAside(name);
      if (to.empty()) continue;
      if (name == db) databaseSetAside() = true;
      eng::logLine(name + ": " + *what + ", not a file" + (sideFile ? " of the database" : " holding a database") +
                   "; it is kept as " + to +
                   (sideFile ? " and the database goes on without it." : " and the statistics start afresh."));
    }
  }
}

// The first word of the table's definition that asks for more than the
// game's own table has (each column an INTEGER, the id its primary key), or
// nothing. The column names are the game's (checked before), so a word of
// the definition is either one of them or SQL of its own.
std::optional<std::string> constraintNotOurs(const std::string& sql) {
  static const std::set<std::string> ours = [] {
    std::set<std::string> w{"CREATE", "TABLE", "LEVELINFO", "INTEGER", "PRIMARY", "KEY", "IF", "NOT", "EXISTS"};
    for (const char* c : kLevelInfoColumns) {
      std::string u = c;
      for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      w.insert(u);
    }
    return w;
  }();
  std::string word;
  for (std::size_t i = 0; i <= sql.size(); ++i) {
    const char c = i < sql.size() ? sql[i] : ' ';
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      continue;
    }
    if (!word.empty() && !ours.count(word)) return word;
    word.clear();
  }
  return std::nullopt;
}

// The start's reads of data.db leave no file beside it. The last
// connection to close removes the log and its index, but on a disk too full
// for the index it cannot, and an empty log and part of an index stay. They
// are removed once the copy is read, when they hold nothing (the log is
// empty) and no other program uses them: SQLite's connections each hold a
// read lock on byte 128 of the index for as long as they use it.
void removeSideFilesOfTheReads() {
  {
    Db copy;  // reads the file into the game's copy, if nothing did yet
    copy.open(kDatabaseFile);
  }
  const std::string db = kDatabaseFile;
  std::error_code ec;
  const auto wal = fs::symlink_status(eng::documentsPath(db + "-wal"), ec);
  if (fs::exists(wal) && (!fs::is_regular_file(wal) || fs::file_size(eng::documentsPath(db + "-wal"), ec) != 0))
    return;
  int fd = ::open(eng::documentsPath(db + "-shm").c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) return;
  if (fd >= 0) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 128;
    lock.l_len = 1;
    const bool unused = fcntl(fd, F_SETLK, &lock) == 0;
    if (unused) fs::remove(eng::documentsPath(db + "-shm"), ec);
    ::close(fd);
    if (!unused) return;
  }
  fs::remove(eng::documentsPath(db + "-wal"), ec);
}

// What is wrong with levelInfo, or nothing when it is the game's table or
// not there at all (it is made then).
std::optional<std::string> levelInfoShapeFault(Db& db) {
  auto kinds =
      db.query("SELECT type FROM sqlite_master WHERE name = 'levelInfo' COLLATE NOCASE AND type != 'trigger'");
  if (kinds.empty()) return std::nullopt;
  std::string kind = kinds.front().text("type");
  if (kind != "table") return "levelInfo is " + std::string(kind == "index" ? "an " : "a ") + kind + ", not a table";
  std::vector<std::string> columns;
  for (auto& r : db.query("PRAGMA table_info(levelInfo)")) columns.push_back(r.text("name"));
  // A read that another program's lock refused for a moment says nothing of
  // the table (the copy tries the file on its own).
  if (db.lastErrorCode() != SQLITE_OK) return std::nullopt;
  if (std::equal(columns.begin(), columns.end(), std::begin(kLevelInfoColumns), std::end(kLevelInfoColumns))) {
    // Its rows are made with a new id each, which a table without rowids
    // cannot give.
    for (auto& r : db.query("PRAGMA main.table_list(levelInfo)"))
      if (r.integer("wr") != 0) return "the table levelInfo is made without rowids, not as the game's";
    // What the game does not make on it: a trigger or an index may refuse
    // or undo its changes, and a constraint refuse them.
    for (auto& r : db.query("SELECT type, name FROM sqlite_master WHERE tbl_name = 'levelInfo' COLLATE NOCASE AND "
                            "type IN ('trigger', 'index') ORDER BY rowid"))
      return "the table levelInfo has " + std::string(r.text("type") == "index" ? "an index" : "a trigger") + " (" +
             r.text("name") + "), which the game does not make";
    if (auto made = db.query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'levelInfo' COLLATE NOCASE");
        !made.empty()) {
      if (auto extra = constraintNotOurs(made.front().text("sql")))
        return "the table levelInfo has a constraint the game does not make (" + *extra + ")";
    }
    return std::nullopt;
  }
  std::string list;
  for (auto& c : columns) list += (list.empty() ? "" : ", ") + c;
  return "the table levelInfo has the columns (" + list + "), not the game's";
}

// What in the file's header says that this game's SQLite cannot use it as
// its own database, though it may open it: a file it can never write (the
// write version above the log's), or one written with a schema format it
// does not know. Nothing for a file too short to have a header, or one that
// is not a database at all (the quick check finds that).
std::optional<std::string> headerFault(const std::string& path) {
  unsigned char h[100];
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  ssize_t n = ::read(fd, h, sizeof h);
  ::close(fd);
  // SQLite takes a file shorter than its header for an empty database, and
  // would write over it.
  if (n > 0 && n < static_cast<ssize_t>(sizeof h))
    return "not a database (" + std::to_string(n) + (n == 1 ? " byte" : " bytes") + ", too short for one)";
  if (n != static_cast<ssize_t>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0) return std::nullopt;
  // 1 with a rollback journal, 2 with a write-ahead log.
  if (h[19] > 2) return "its header asks for a newer SQLite to read it (read version " + std::to_string(h[19]) + ")";
  if (h[18] > 2) return "its header asks for a newer SQLite to write it (write version " + std::to_string(h[18]) + ")";
  const std::uint32_t schemaFormat = (std::uint32_t{h[44]} << 24) | (std::uint32_t{h[45]} << 16) |
                                     (std::uint32_t{h[46]} << 8) | std::uint32_t{h[47]};
  if (schemaFormat > 4) return "its header names schema format " + std::to_string(schemaFormat) + ", which SQLite cannot read";
  return std::nullopt;
}

// The first problem a quick check reports, on one line.
std::string firstProblem(const std::vector<DbRow>& report) {
  std::vector<std::string> lines;
  for (const auto& r : report) {
    std::istringstream in(r.text("quick_check"));
    for (std::string l; std::getline(in, l);)
      if (!l.empty() && l.rfind("***", 0) != 0) lines.push_back(l);
  }
  if (lines.empty()) return "the quick check fails";
  return lines.front() + (lines.size() > 1 ? ", and " + std::to_string(lines.size() - 1) + " more" : "");
}

}  // namespace

std::int64_t addSaturated(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

int saturatedInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

std::string damagedCopyName(const std::string& name) {
  std::string base = name + ".damaged";
  auto free = [](const std::string& n) {
    if (taken(n)) return false;
    for (const char* j : kJournalSuffixes)
      if (taken(n + j)) return false;
    return true;
  };
  if (free(base)) return base;
  for (int i = 1;; ++i) {
    std::string n = base + "." + std::to_string(i);
    if (free(n)) return n;
  }
}

void prepareSavedFiles() {
  databaseSetAside() = false;
  Db::onCannotWrite([](const std::string& path, const std::string& why) {
    cannotSave(fs::path(path).parent_path().string(), fs::path(path).filename().string() + ": " + why);
  });
  if (eng::documentsDir().empty()) return;
  const std::string db = kDatabaseFile;
  const bool sideFilesBefore = taken(db + "-wal") || taken(db + "-shm");
  finishCutMoves();
  removeStaleTempFiles();
  setAsideLinks();
  setAsideDamagedDatabase();
  catchUpLevelProgress();
  if (!sideFilesBefore) removeSideFilesOfTheReads();
}

void catchUpLevelProgress() {
  if (databaseSetAside()) return;
  Db db;
  if (!db.open(kDatabaseFile) ||
      db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'levelInfo'").value_or(0) == 0)
    return;
  LevelProgress progress = readLevelProgress();
  // data.db is saved before level.txt: the levels right after the progress
  // that data.db holds as passed or skipped were cut short by the end of the
  // game. The progress never falls.
  const int from = progress.level() + 1;
  int to = progress.level();
  bool passed = false, skipped = false;
  for (int level = from; level <= 50; ++level) {
    auto rows = db.query(Sql("SELECT totalStar, levelSkip FROM levelInfo WHERE levelNo = ") << level);
    const bool won = std::any_of(rows.begin(), rows.end(), [](const DbRow& r) { return r.integer("totalStar") > 0; });
    const bool skip = std::any_of(rows.begin(), rows.end(), [](const DbRow& r) { return r.integer("levelSkip") == 1; });
    if (!won && !skip) break;
    passed |= won;
    skipped |= skip && !won;
    to = level;
  }
  if (to < from) return;
  progress.setLevel(to);
  writeLevelProgress(progress);
  const bool one = to == from;
  eng::logLine(std::string(kLevelFile) + ": " +
               (one ? "level " + std::to_string(from) + " was "
                    : "levels " + std::to_string(from) + " to " + std::to_string(to) + " were ") +
               (passed && skipped ? "passed or skipped" : passed ? "passed" : "skipped") +
               ", but the game ended before this file had " + (one ? "it" : "them") + "; the progress is now " +
               std::to_string(to) + ".");
}

std::optional<std::string> readDocumentText(const std::string& name) {
  auto it = unsaved().find(name);
  if (it != unsaved().end()) return it->second;
  if (auto saved = eng::unsavedDocument(name)) return saved;
  // Only a regular file is read, never through a link; what else is there
  // is looked at only when the read fails.
  std::optional<std::string> text = eng::readDocument(name);
  if (text) return text;
  std::error_code ec;
  const auto st = fs::symlink_status(eng::documentsPath(name), ec);
  if (fs::exists(st) && unreadable().insert(name).second) {
    eng::logLine(name +
                 (fs::is_symlink(st) ? " is a link, which the game never follows" : " is there but cannot be read") +
                 "; it is left untouched and this run's changes to it are kept in memory only.");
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
    eng::onSaveFailed([](const std::string& name, const std::string& folder, const std::string& why) {
      cannotSave(folder, name + ": " + why);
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
  keptDamaged().clear();
  lastGameData().reset();
  lastLevelProgress().reset();
  warnedReadOnly() = false;
}

// ---- game-data.txt ---------------------------------------------------------------

std::optional<GameData> loadGameData() {
  auto text = readDocumentText(kGameDataFile);
  if (!text) return std::nullopt;
  if (auto& last = lastGameData(); last && last->text == *text) return last->record;
  json j = parseSaved(*text);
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
  } else {
    lastGameData() = ParsedText<GameData>{std::move(*text), d};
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
  std::string text = j.dump();
  // Every key is there, so the text reads back as this record.
  if (d.skipCond.size() == 6) lastGameData() = ParsedText<GameData>{text, d};
  else lastGameData().reset();
  return writeDocumentText(kGameDataFile, std::move(text));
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
  if (auto& last = lastLevelProgress(); last && last->text == *text) return last->record;
  json j = parseSaved(*text);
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
  } else {
    lastLevelProgress() = ParsedText<LevelProgress>{std::move(*text), p};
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
  std::string text = j.dump();
  // Three entries in range read back as this record.
  const bool whole = p.entries.size() == 3 &&
                     std::all_of(p.entries.begin(), p.entries.end(), [](int v) { return v >= 0 && v <= 50; });
  if (whole) lastLevelProgress() = ParsedText<LevelProgress>{text, p};
  else lastLevelProgress().reset();
  return writeDocumentText(kLevelFile, std::move(text));
}

// ---- data.db -----------------------------------------------------------------------

bool createLevelInfoTable(Db& db, int totalLevel, bool report) {
  if (!db.isOpen()) return false;
  const bool existed =
      db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'levelInfo'").value_or(0) > 0;
  if (!db.exec(kCreateLevelInfoSql)) return false;
  auto count = db.scalar("SELECT count(*) as count FROM levelInfo");
  if (!count) return false;
  std::vector<int> missing;
  if (*count > 0) {
    std::set<std::int64_t> present;
    for (auto& r : db.query("SELECT levelNo FROM levelInfo")) present.insert(r.integer("levelNo"));
    for (int n = 1; n <= totalLevel; ++n)
      if (!present.count(n)) missing.push_back(n);
    if (missing.empty()) return true;
  } else {
    for (int n = 1; n <= totalLevel; ++n) missing.push_back(n);
  }
  // All rows or none.
  if (!db.begin()) return false;
  for (int n : missing) {
    if (!db.exec(Sql("INSERT INTO levelInfo VALUES (NULL, ") << n << ", 0, 0, 0, 0, 0, 0, 0, 1, 0); ")) {
      db.rollback();
      return false;
    }
  }
  if (!db.commit()) {
    db.rollback();
    return false;
  }
  if (*count > 0) {
    std::string list;
    for (int n : missing) list += (list.empty() ? "" : ", ") + std::to_string(n);
    eng::logLine(std::string(kDatabaseFile) + ": levelInfo has no row for level" + (missing.size() > 1 ? "s " : " ") +
                 list + "; " + (missing.size() > 1 ? "they are" : "it is") + " made again as never played.");
  } else if (report) {
    eng::logLine(std::string(kDatabaseFile) + ": " +
                 (existed ? "the table levelInfo has no rows" : "there is no table levelInfo") + "; it is made again with " +
                 std::to_string(totalLevel) + " rows of levels never played.");
  }
  Db::readSchemaAll();
  return true;
}

bool databaseStartedAfresh() { return databaseSetAside() || Db::inMemoryOnly(kDatabaseFile); }

bool setAsideDamagedDatabase() {
  if (!eng::documentExists(kDatabaseFile)) return false;
  std::string fault = headerFault(eng::documentsPath(kDatabaseFile)).value_or("");
  if (fault.empty()) {
    Db probe;
    if (!probe.openFile(kDatabaseFile)) return false;
    // Cheap at this size, and it reads every page: a file cut short after
    // its first page fails here, not in the middle of a level.
    auto rows = probe.query("PRAGMA quick_check");
    // What the file's schema asks of SQLite, not what the disk or another
    // program does (busy, full, an I/O error: the file is left for the copy
    // to try).
    auto schemaFault = [&] { return (probe.lastErrorCode() & 0xff) == SQLITE_ERROR; };
    if (rows.empty()) {
      if (probe.fileDamaged()) fault = "not a database";
      else if (schemaFault()) fault = "its schema cannot be read (" + probe.lastErrorMessage() + ")";
      else return false;
    } else if (rows.front().text("quick_check") != "ok") {
      fault = "damaged (" + firstProblem(rows) + ")";
    } else if (auto shape = levelInfoShapeFault(probe)) {
      fault = *shape;
    } else if (probe.query("VACUUM INTO 'file:/tarvello-start-check?vfs=memdb'"),
               schemaFault()) {
      // The game reads the file by copying it whole: a schema this SQLite
      // cannot copy (a collation or a function it does not have) would
      // leave every run without its statistics.
      fault = "its schema needs what this game's SQLite does not have (" + probe.lastErrorMessage() + ")";
    }
    // A sound file runs with a write-ahead log from now on (see db.h).
    if (fault.empty()) probe.query("PRAGMA journal_mode = WAL");
  }
  if (fault.empty()) return false;
  std::string to = moveAside(kDatabaseFile);
  if (to.empty()) return false;
  databaseSetAside() = true;
  eng::logLine(std::string(kDatabaseFile) + ": " + fault + "; it is kept as " + to +
               " and the statistics start afresh.");
  return true;
}

bool levelInfoPresent(int totalLevel) {
  Db probe;
  if (!probe.open(kDatabaseFile)) return false;
  auto has = probe.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'levelInfo'");
  if (!has || *has == 0) return false;
  auto rows = probe.scalar(Sql("SELECT count(DISTINCT levelNo) FROM levelInfo WHERE levelNo BETWEEN 1 AND ")
                           << totalLevel);
  return rows && *rows == totalLevel;
}

LevelInfoRow levelInfoRowFrom(const DbRow& r) {
  LevelInfoRow row;
  auto i = [&](const char* c, std::int64_t fb) { return r.integer(c, fb); };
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
