#include "services/db.h"

#include <sqlite3.h>

#include "engine/platform.h"
#include "engine/runtime.h"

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

Db::~Db() { close(); }

void Db::close() {
  if (handle_) sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

bool Db::open(const std::string& documentsName) {
  close();
  std::string path = eng::documentsPath(documentsName);
  sqlite3* h = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    eng::logLine("database: cannot open " + path + ": " + (h ? sqlite3_errmsg(h) : sqlite3_errstr(rc)));
    if (h) sqlite3_close_v2(h);
    return false;
  }
  sqlite3_busy_timeout(h, 1000);
  handle_ = h;
  return true;
}

bool Db::exec(const Sql& sql) {
  if (!handle_) return false;
  char* err = nullptr;
  int rc = sqlite3_exec(handle_, sql.text().c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    eng::logLine(std::string("database: statement failed: ") + (err ? err : sqlite3_errstr(rc)));
    sqlite3_free(err);
    return false;
  }
  return true;
}

std::vector<DbRow> Db::query(const Sql& sql) {
  std::vector<DbRow> rows;
  if (!handle_) return rows;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(handle_, sql.text().c_str(), -1, &st, nullptr) != SQLITE_OK) {
    eng::logLine(std::string("database: query failed: ") + sqlite3_errmsg(handle_));
    return rows;
  }
  int cols = sqlite3_column_count(st);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    DbRow row;
    for (int c = 0; c < cols; ++c) {
      row.names.emplace_back(sqlite3_column_name(st, c));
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
  sqlite3_finalize(st);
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
