#include "services/db.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/saves.h"

bool DbRow::has(const std::string& column) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return values[i].has_value();
  return false;
}

std::int64_t DbRow::integer(const std::string& column, std::int64_t fallback) const {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != column) continue;
    if (!values[i]) return fallback;
    try {
      return std::stoll(*values[i]);
    } catch (...) {
      return fallback;
    }
  }
  return fallback;
}

std::string DbRow::text(const std::string& column, const std::string& fallback) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return values[i] ? *values[i] : fallback;
  return fallback;
}

namespace {

// Every Db of the process.
std::set<Db*>& everyDb() {
  static auto* all = new std::set<Db*>;
  return *all;
}

// How long a statement waits for a file another connection holds.
constexpr int kBusyMs = 5000;

// The log's length (in pages) at which the writer folds it back into the
// database (SQLite's own default for the point of a checkpoint).
constexpr int kFoldPages = 1000;

// Databases whose log has grown past kFoldPages since their last fold.
std::set<std::string>& longLogs() {
  static std::set<std::string> s;
  return s;
}

// Called by SQLite on the frame thread after a commit, with the log's length.
int afterCommit(void*, sqlite3* h, const char*, int pages) {
  if (pages >= kFoldPages) {
    if (const char* path = sqlite3_db_filename(h, "main")) longLogs().insert(path);
  }
  return SQLITE_OK;
}

// On the writer's thread: makes the log of the database durable, so every
// commit so far survives a crash of the machine too, and when asked folds it
// back into the database. A connection of its own, closed again, so none is
// left open on a file that start-up may set aside.
void syncLog(const std::string& path, bool fold) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    if (h) sqlite3_close_v2(h);
    return;
  }
  sqlite3_busy_timeout(h, 0);
  // A read opens the log.
  sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods)
    log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
  int logPages = 0, folded = 0;
  if (fold &&
      sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &folded) == SQLITE_OK &&
      logPages > 0 && folded == logPages) {
    // The next commit starts the log afresh, which syncs its header: let that
    // be this commit, here, rather than the game's next one on the frame
    // thread. It writes a row as it stands (skipped when the game is writing).
    sqlite3_exec(h, "UPDATE levelInfo SET id = id WHERE id = (SELECT min(id) FROM levelInfo)", nullptr, nullptr,
                 nullptr);
  }
  sqlite3_close_v2(h);
}

}  // namespace

Db::Db() { everyDb().insert(this); }

Db::~Db() {
  close();
  everyDb().erase(this);
}

void Db::close() {
  for (auto& [shape, st] : statements_) sqlite3_finalize(st);
  statements_.clear();
  if (handle_) sqlite3_close_v2(handle_);
  handle_ = nullptr;
  reopen_ = false;
}

void Db::closeAll(bool reopenLater) {
  eng::flushSaves();
  for (Db* d : everyDb()) {
    bool wasOpen = d->handle_ != nullptr;
    d->close();
    d->reopen_ = reopenLater && wasOpen;
  }
}

void Db::reopenAll() {
  for (Db* d : everyDb())
    if (d->reopen_) d->open(d->name_);
}

bool Db::open(const std::string& documentsName) {
  close();
  name_ = documentsName;
  std::string path = eng::documentsPath(documentsName);
  std::error_code ec;
  const bool fresh = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
  sqlite3* h = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    eng::logLine("database: cannot open " + path + ": " + (h ? sqlite3_errmsg(h) : sqlite3_errstr(rc)));
    if (h) sqlite3_close_v2(h);
    return false;
  }
  sqlite3_busy_timeout(h, kBusyMs);
  // A new file is made with a log at once; one that is there already is
  // switched by the start-up check, once it has found the file sound (a
  // damaged file is kept aside as it was).
  if (fresh) sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(h, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  // The writer folds the log back, never a commit on the frame thread.
  sqlite3_wal_hook(h, afterCommit, nullptr);
  handle_ = h;
  readSchema();
  prepare("BEGIN IMMEDIATE");
  prepare("COMMIT");
  prepare("ROLLBACK");
  return true;
}

void Db::readSchema() {
  if (!handle_) return;
  // Any read loads the schema and opens the log. A file that is busy is left
  // to the next statement, which waits for it as it always did.
  sqlite3_busy_timeout(handle_, 0);
  sqlite3_exec(handle_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(handle_, kBusyMs);
}

void Db::readSchemaAll() {
  for (Db* d : everyDb()) d->readSchema();
}

void Db::changed() {
  const char* file = sqlite3_db_filename(handle_, "main");
  if (!file || !*file) return;
  std::string path = file;
  bool fold = longLogs().erase(path) > 0;
  eng::beforeFrameSaves((fold ? "fold " : "sync ") + path, [path, fold] { syncLog(path, fold); });
}

sqlite3_stmt* Db::prepared(const Sql& sql) {
  if (!sql.bindable()) return nullptr;
  sqlite3_stmt* st = nullptr;
  if (auto it = statements_.find(sql.shape()); it != statements_.end()) {
    st = it->second;
  } else {
    const char* tail = nullptr;
    // A statement that cannot be prepared is not kept: the text reports
    // its fault, and it may be preparable later (its table made).
    if (sqlite3_prepare_v3(handle_, sql.shape().c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, &tail) != SQLITE_OK)
      return nullptr;
    while (tail && std::isspace(static_cast<unsigned char>(*tail))) ++tail;
    // One statement, every number a parameter of its own, and no column
    // named after one (a column "5" would be named "?").
    bool single = st && (!tail || !*tail) &&
                  sqlite3_bind_parameter_count(st) == static_cast<int>(sql.numbers().size());
    for (int c = 0; single && !sql.numbers().empty() && c < sqlite3_column_count(st); ++c) {
      const char* name = sqlite3_column_name(st, c);
      if (!name || std::strchr(name, '?')) single = false;
    }
    if (!single) {
      sqlite3_finalize(st);
      st = nullptr;
    }
    constexpr std::size_t kMaxStatements = 64;
    if (statements_.size() >= kMaxStatements) {
      for (auto& [shape, old] : statements_) sqlite3_finalize(old);
      statements_.clear();
    }
    statements_.emplace(sql.shape(), st);
  }
  if (!st) return nullptr;
  const auto& numbers = sql.numbers();
  for (std::size_t i = 0; i < numbers.size(); ++i) sqlite3_bind_int64(st, static_cast<int>(i) + 1, numbers[i]);
  return st;
}

bool Db::run(const Sql& sql) {
  if (sqlite3_stmt* st = prepared(sql)) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) eng::logLine(std::string("database: statement failed: ") + sqlite3_errmsg(handle_));
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  }
  char* err = nullptr;
  int rc = sqlite3_exec(handle_, sql.text().c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    eng::logLine(std::string("database: statement failed: ") + (err ? err : sqlite3_errstr(rc)));
    sqlite3_free(err);
    return false;
  }
  return true;
}

bool Db::exec(const Sql& sql) {
  if (!handle_) return false;
  // Outside a transaction the statement is its own commit.
  if (sqlite3_get_autocommit(handle_)) eng::detail::saveStep("commit", sql.text());
  if (!run(sql)) return false;
  if (sqlite3_get_autocommit(handle_)) changed();
  return true;
}

void Db::prepare(const Sql& sql) {
  if (handle_) prepared(sql);
}

bool Db::begin() { return handle_ && run("BEGIN IMMEDIATE"); }

bool Db::commit() {
  if (!handle_ || sqlite3_get_autocommit(handle_)) return false;
  eng::detail::saveStep("commit", "COMMIT");
  if (!run("COMMIT")) return false;
  changed();
  return true;
}

void Db::rollback() {
  if (handle_ && !sqlite3_get_autocommit(handle_)) run("ROLLBACK");
}

std::vector<DbRow> Db::query(const Sql& sql) {
  std::vector<DbRow> rows;
  if (!handle_) return rows;
  sqlite3_stmt* st = prepared(sql);
  const bool kept = st != nullptr;
  if (!kept && sqlite3_prepare_v2(handle_, sql.text().c_str(), -1, &st, nullptr) != SQLITE_OK) {
    eng::logLine(std::string("database: query failed: ") + sqlite3_errmsg(handle_));
    return rows;
  }
  int cols = 0;
  std::vector<std::string> names;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (rows.empty()) {
      // Known once the statement runs (a changed table prepares it anew).
      cols = sqlite3_column_count(st);
      for (int c = 0; c < cols; ++c) names.emplace_back(sqlite3_column_name(st, c));
    }
    DbRow row;
    row.names = names;
    row.values.reserve(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      if (sqlite3_column_type(st, c) == SQLITE_NULL) {
        row.values.emplace_back(std::nullopt);
      } else {
        const unsigned char* t = sqlite3_column_text(st, c);
        row.values.emplace_back(std::string(t ? reinterpret_cast<const char*>(t) : ""));
      }
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) eng::logLine(std::string("database: query failed: ") + sqlite3_errmsg(handle_));
  if (kept) sqlite3_reset(st);
  else sqlite3_finalize(st);
  return rows;
}

std::optional<std::int64_t> Db::scalar(const Sql& sql) {
  auto rows = query(sql);
  if (rows.empty() || rows[0].values.empty() || !rows[0].values[0]) return std::nullopt;
  try {
    return std::stoll(*rows[0].values[0]);
  } catch (...) {
    return std::nullopt;
  }
}

bool Db::fileDamaged() const {
  if (!handle_) return false;
  int rc = sqlite3_errcode(handle_);
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}
