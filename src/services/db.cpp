#include "services/db.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/saves.h"

bool DbRow::has(const std::string& column) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return values[i].has_value();
  return false;
}

namespace {

// A value's text as an integer. SQLite keeps an integer past 64 bits as a
// real ("1.0e+20", "Inf"): it, and an integer text past the range, comes to
// the nearest end of the range, not to its first digits or to nothing.
// nullopt for a text that is no number.
std::optional<std::int64_t> integerOf(const std::string& text) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(text, &used);
    if (used == text.size() || std::strchr(".eE", text[used]) == nullptr) return v;
  } catch (const std::exception&) {
    // Past the range, or no integer at all: perhaps a real.
  }
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);  // past a double's range: infinite
  if (end == text.c_str() || d != d) return std::nullopt;
  if (d >= 9223372036854775808.0) return INT64_MAX;
  if (d < -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(d);
}

}  // namespace

std::int64_t DbRow::integer(const std::string& column, std::int64_t fallback) const {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != column) continue;
    if (!values[i]) return fallback;
    return integerOf(*values[i]).value_or(fallback);
  }
  return fallback;
}

std::string DbRow::text(const std::string& column, const std::string& fallback) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == column) return values[i] ? *values[i] : fallback;
  return fallback;
}

// The working copy of one database file, shared by every connection to it
// (an SQLite memory database), and what of it the file does not hold yet.
struct DbStore : std::enable_shared_from_this<DbStore> {
  std::string path;
  std::string memoryUri;
  sqlite3* anchor = nullptr;  // keeps the copy alive while no Db is open on it
  // False when the file could not be read: it is left as it is, and the
  // run's changes stay in the copy.
  bool writeBack = true;

  std::mutex pendingMutex;
  std::vector<std::vector<DbChange>> pending;  // transactions made here, not in the file yet

  // The file's side, on the writer (and at the end on the frame thread).
  std::mutex fileMutex;
  sqlite3* file = nullptr;
  // What the file holds as far as the game knows: the copy as it was read,
  // with every transaction that has landed. A file that lost its tables or
  // rows while the game ran gets them back from it.
  std::string mirrorUri;
  sqlite3* mirror = nullptr;
  bool closed = false;
  bool held = false;        // another program holds the file (said on the console)
  bool unwritable = false;  // said once
  bool refused = false;     // the file refuses a change (said once, until one lands)
  std::string why;          // why the last write did not land, for the end's line
  int busyMs = 0;           // how long the writer waits for a lock: never, but at the end

  void record(std::vector<DbChange> transaction);
  // On the writer: writes what the file does not hold yet as one durable
  // transaction. 0 when it holds everything; else when to try again (the
  // files saved behind it wait), negative for never.
  int apply();
  void finish();
  std::size_t unwritten() {
    std::lock_guard lock(pendingMutex);
    std::size_t n = 0;
    for (const auto& t : pending) n += t.size();
    return n;
  }
  // A copy of the working copy as it stands, for the mirror (at the start).
  void makeMirror(int made);
  // Which file is at the path: its device, inode and birth (where the file
  // system keeps it, so that a new file on a freed inode is told apart).
  struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    std::int64_t born = 0;
    bool operator==(const Identity&) const = default;
  };
  static std::optional<Identity> identityOf(const std::string& path);
  // The file the game last wrote (or read at the start); another file in
  // its place was put there by another program, perhaps an older copy.
  std::optional<Identity> identity;

 private:
  bool openFile();
  int failed(int rc, std::string message);
  int refuse(std::string message);
  int restore(std::string& restored);
  bool remade = false;          // openFile() made the file again, on purpose
  bool replaced = false;        // openFile() found another file in its place
  std::optional<Identity> opened;  // the file openFile() opened
  bool attached = false;        // the file's connection reads the mirror too
  int openFailure = SQLITE_OK;  // openFile()'s result and words when it fails
  std::string openMessage;
};

namespace {

// Every Db of the process.
std::set<Db*>& everyDb() {
  static auto* all = new std::set<Db*>;
  return *all;
}

// The working copies by file path, until closeAll().
std::map<std::string, std::shared_ptr<DbStore>>& stores() {
  static auto* all = new std::map<std::string, std::shared_ptr<DbStore>>;
  return *all;
}

std::mutex listenerMutex;
std::function<void(const std::string&, const std::string&)>& cannotWriteListener() {
  static auto* l = new std::function<void(const std::string&, const std::string&)>;
  return *l;
}

// How often the writer tries again a file that another program holds, and
// one it could not write for other reasons (a full disk may be freed).
constexpr int kHeldRetryMs = 250;
constexpr int kUnwritableRetryMs = 5000;
constexpr int kNeverRetry = -1;
// How long the end of the game waits for a file that another program holds.
constexpr int kEndWaitMs = 5000;

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The file's path as an SQLite URI with the given parameter.
std::string fileUri(const std::string& path, const char* parameter) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  return uri + "?" + parameter;
}

// Is the file's folder on a file system mounted read-only?
bool onReadOnlyMount(const std::string& path) {
  struct statvfs fs {};
  return statvfs(std::filesystem::path(path).parent_path().c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

// SQLite's words for the connection's last failure, with the system's
// reason under it ("disk I/O error: No space left on device"). On a
// read-only mount the last system call SQLite made may have failed for a
// reason of its own (a side file it could not find when it fell back to
// reading): the reason is the mount.
std::string words(sqlite3* h, const std::string& path) {
  std::string w = sqlite3_errmsg(h);
  if (onReadOnlyMount(path)) return w + ": " + std::strerror(EROFS);
  if (int e = sqlite3_system_errno(h); e != 0) w += std::string(": ") + std::strerror(e);
  return w;
}

bool heldByOther(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// A failure of the file itself, not of the statement: the statement is kept
// and tried again.
bool fileFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_READONLY: case SQLITE_IOERR: case SQLITE_FULL:
    case SQLITE_CANTOPEN: case SQLITE_PERM: case SQLITE_NOTADB: case SQLITE_CORRUPT: case SQLITE_NOMEM:
    case SQLITE_AUTH: case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

// Copies the database at the URI into the (empty) working copy; SQLite's
// result, and its words in `why`. The copy is made afresh, so it keeps no log
// of its own whatever the file's journal mode.
int copyInto(const DbStore& s, const std::string& uri, int flags, std::string& why) {
  sqlite3* src = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &src, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(src, 0);
    // The copy's name is made by storeFor(): no quote in it.
    rc = sqlite3_exec(src, ("VACUUM INTO '" + s.memoryUri + "'").c_str(), nullptr, nullptr, nullptr);
  }
  why = src ? sqlite3_errmsg(src) : sqlite3_errstr(rc);
  if (src) sqlite3_close_v2(src);
  return rc;
}

// The working copy of the file, made (and read from the file) when there is
// none. Null when not even a memory database can be had.
std::shared_ptr<DbStore> storeFor(const std::string& path) {
  auto& all = stores();
  if (auto it = all.find(path); it != all.end()) return it->second;
  static int made = 0;
  auto s = std::make_shared<DbStore>();
  s->path = path;
  s->memoryUri = "file:/tarvello-" + std::to_string(getpid()) + "-" + std::to_string(++made) + "?vfs=memdb";
  if (sqlite3_open_v2(s->memoryUri.c_str(), &s->anchor, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                      nullptr) != SQLITE_OK) {
    eng::logLine("database: no memory for the copy of " + path + ": " +
                 (s->anchor ? sqlite3_errmsg(s->anchor) : "out of memory"));
    if (s->anchor) sqlite3_close_v2(s->anchor);
    return nullptr;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    // Opening makes the file, empty, as it always did (quietly not in a
    // folder that cannot be written).
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  } else if (S_ISREG(st.st_mode) && st.st_size > 0) {
    std::string why;
    // Read through a connection that may write, as the last connection to
    // close removes the log and its index (a read-only one leaves them
    // behind); it changes nothing.
    int rc = copyInto(*s, fileUri(path, "mode=rw"), SQLITE_OPEN_READWRITE, why);
    if (rc != SQLITE_OK && !heldByOther(rc) && (rc & 0xff) != SQLITE_NOTADB)
      rc = copyInto(*s, fileUri(path, "mode=ro"), SQLITE_OPEN_READONLY, why);
    // A folder that cannot be written has no room for the log's index: the
    // file is read as it stands, without one.
    if (rc != SQLITE_OK && !heldByOther(rc) && (rc & 0xff) != SQLITE_NOTADB)
      rc = copyInto(*s, fileUri(path, "immutable=1"), SQLITE_OPEN_READONLY, why);
    if (rc != SQLITE_OK) {
      s->writeBack = false;
      eng::logLine(fileName(path) + (heldByOther(rc) ? " is held by another program and cannot be read now"
                                                     : " cannot be read (" + why + ")") +
                   ": this run starts without its statistics and keeps its own in memory; the file is left as it is.");
    }
  }
  if (s->writeBack) s->makeMirror(made);  // (the copy's number names the mirror too)
  s->identity = DbStore::identityOf(path);
  all[path] = s;
  return s;
}

}  // namespace

void DbStore::makeMirror(int made) {
  mirrorUri = "file:/tarvello-" + std::to_string(getpid()) + "-" + std::to_string(made) + "-file?vfs=memdb";
  if (sqlite3_open_v2(mirrorUri.c_str(), &mirror, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK &&
      sqlite3_exec(anchor, ("VACUUM INTO '" + mirrorUri + "'").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
    return;
  // Without it the writer cannot put back what the file loses: it writes on as before.
  eng::logLine("database: no memory for a second copy of " + path + ": " +
               (mirror ? sqlite3_errmsg(mirror) : "out of memory"));
  if (mirror) sqlite3_close_v2(mirror);
  mirror = nullptr;
}

void DbStore::record(std::vector<DbChange> transaction) {
  // A copy that is never written back still holds back the files saved
  // behind its changes: they must not claim what the file does not hold.
  {
    std::lock_guard lock(pendingMutex);
    pending.push_back(std::move(transaction));
  }
  eng::beforeFrameSaves("write " + path, [self = shared_from_this()] { return self->apply(); });
}

std::optional<DbStore::Identity> DbStore::identityOf(const std::string& path) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &sx) != 0 || !S_ISREG(sx.stx_mode))
    return std::nullopt;
  Identity id{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino, 0};
  if (sx.stx_mask & STATX_BTIME) id.born = std::int64_t{sx.stx_btime.tv_sec} * 1000000000 + sx.stx_btime.tv_nsec;
  return id;
}

bool DbStore::openFile() {
  if (file) return true;
  remade = false;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    // Gone while the game ran (removed, or its folder made anew): made again
    // here on purpose, from the mirror. SQLite itself never makes the file,
    // so a write cannot land in a new empty database by accident.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      openFailure = SQLITE_CANTOPEN;
      openMessage = std::string("unable to open database file: ") +
                    std::strerror(onReadOnlyMount(path) ? EROFS : errno);
      return false;
    }
    ::close(fd);
    remade = true;
    st.st_size = 0;
  }
  opened = identityOf(path);
  replaced = !remade && identity && opened && *identity != *opened;
  int rc = sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI,
                           nullptr);
  if (rc != SQLITE_OK) {
    openFailure = rc;
    openMessage = file ? words(file, path) : sqlite3_errstr(rc);
    if (file) sqlite3_close_v2(file);
    file = nullptr;
    return false;
  }
  sqlite3_busy_timeout(file, busyMs);
  // A new file is made with a log; one that is there was switched to it by
  // the start-up check.
  if (st.st_size == 0) sqlite3_exec(file, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  // Each transaction is durable when its commit returns: the files saved
  // behind it never reach the disk ahead of it.
  sqlite3_exec(file, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  // The mirror is read beside the file, to put back what the file lost.
  attached = mirror && sqlite3_exec(file, ("ATTACH '" + mirrorUri + "' AS game").c_str(), nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
  return true;
}

int DbStore::failed(int rc, std::string message) {
  if (file) sqlite3_close_v2(file);
  file = nullptr;
  if (heldByOther(rc)) {
    why = "held by another program";
    if (!held) {
      held = true;
      eng::logLine(fileName(path) + " is held by another program: the game goes on, and what this run stores "
                   "is written to it once the other program lets go.");
    }
    return kHeldRetryMs;
  }
  why = message;
  if (!unwritable) {
    unwritable = true;
    std::function<void(const std::string&, const std::string&)> l;
    {
      std::lock_guard lock(listenerMutex);
      l = cannotWriteListener();
    }
    if (l) l(path, message);
  }
  return kUnwritableRetryMs;
}

// The file took a change otherwise than the copy did (a trigger, a
// constraint or a table of another program's): nothing of the transaction
// lands, and what was saved behind it waits with it. It is tried again, as
// the other program may undo what it did.
int DbStore::refuse(std::string message) {
  if (file && !sqlite3_get_autocommit(file)) sqlite3_exec(file, "ROLLBACK", nullptr, nullptr, nullptr);
  if (file) sqlite3_close_v2(file);
  file = nullptr;
  why = message;
  if (!refused) {
    refused = true;
    eng::logLine(fileName(path) + " refuses a change of this run (" + message +
                 "): the change waits, with what was saved behind it, and is tried again every " +
                 std::to_string(kUnwritableRetryMs / 1000) + " s.");
  }
  return kUnwritableRetryMs;
}

namespace {
std::string quotedName(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}
}  // namespace

// Inside the writer's transaction: the tables and rows that the mirror holds
// and the file lost are made again from it. SQLite's result; what was made
// again, in words, in `restored`.
int DbStore::restore(std::string& restored) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(file,
                              "SELECT name, sql FROM game.sqlite_master WHERE type = 'table' AND "
                              "substr(name, 1, 7) != 'sqlite_' ORDER BY rowid",
                              -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::vector<std::pair<std::string, std::string>> tables;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return rc;
  std::vector<std::string> lost;
  for (const auto& [name, sql] : tables) {
    const std::string table = quotedName(name);
    // Rows are matched by rowid: a table without them only comes back whole.
    bool rowids = sqlite3_prepare_v2(file, ("SELECT rowid FROM game." + table).c_str(), -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    bool there = false;
    rc = sqlite3_prepare_v2(file, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?", -1, &st,
                            nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    there = rc == SQLITE_ROW;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    if (!there && (rc = sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return rc;
    if (there && !rowids) continue;
    // Another file in the file's place (an older copy) may hold the rows
    // otherwise: they are put back as the file last held them.
    std::int64_t changed = 0;
    if (there && replaced) {
      rc = sqlite3_exec(file,
                        ("DELETE FROM main." + table + " WHERE rowid IN (SELECT tarvello_rowid FROM (SELECT rowid AS "
                         "tarvello_rowid, * FROM game." + table + " EXCEPT SELECT rowid, * FROM main." + table + "))")
                            .c_str(),
                        nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return rc;
      changed = sqlite3_changes64(file);
    }
    rc = sqlite3_exec(file,
                      ("INSERT INTO main." + table + " SELECT * FROM game." + table +
                       (rowids ? " WHERE rowid NOT IN (SELECT rowid FROM main." + table + ")" : std::string()))
                          .c_str(),
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    const auto rows = sqlite3_changes64(file) - changed;
    if (!there) lost.push_back("its table " + name);
    if (there && rows > 0) lost.push_back(std::to_string(rows) + (rows == 1 ? " row of " : " rows of ") + name);
    if (changed > 0)
      lost.push_back("what " + std::to_string(changed) + (changed == 1 ? " row" : " rows") + " of " + name + " held");
  }
  for (std::size_t i = 0; i < lost.size(); ++i)
    restored += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
  return SQLITE_OK;
}

int DbStore::apply() {
  std::lock_guard fileLock(fileMutex);
  std::vector<std::vector<DbChange>> work;
  {
    std::lock_guard lock(pendingMutex);
    work = pending;
  }
  if (work.empty()) return 0;
  // Never read, so never written: it waits for the end, which gives it up.
  if (!writeBack || closed) return kNeverRetry;
  if (!openFile()) return failed(openFailure, openMessage);
  // The file is open only while the writer writes it: another program may
  // take it whole (exclusive locking) between two writes, and the last
  // connection's close folds the log back into it.
  struct CloseAfter {
    DbStore& s;
    ~CloseAfter() {
      if (s.file) sqlite3_close_v2(s.file);
      s.file = nullptr;
    }
  } closeAfter{*this};
  // SQLite's words for a failure, taken before a rollback puts its own there.
  auto fault = [&](int rc) {
    std::string message = words(file, path);
    if (!sqlite3_get_autocommit(file)) sqlite3_exec(file, "ROLLBACK", nullptr, nullptr, nullptr);
    return fileFault(rc) ? failed(rc, message) : refuse(message);
  };
  int rc = sqlite3_exec(file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fault(rc);
  std::string restored;
  if (attached && (rc = restore(restored)) != SQLITE_OK) return fault(rc);
  // A step lands whole or not at all: every change must run, and change on
  // the file as many rows as it did in the copy.
  for (const auto& transaction : work) {
    for (const auto& change : transaction) {
      const std::int64_t before = sqlite3_total_changes64(file);
      rc = sqlite3_exec(file, change.sql.c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fault(rc);
      const std::int64_t rows = sqlite3_total_changes64(file) - before;
      if (rows != change.rows)
        return refuse("it changed " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                      " where the game's copy changed " + std::to_string(change.rows));
    }
  }
  eng::detail::saveStep("commit", path);
  rc = sqlite3_exec(file, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fault(rc);
  if (mirror) {
    for (const auto& transaction : work)
      for (const auto& change : transaction) sqlite3_exec(mirror, change.sql.c_str(), nullptr, nullptr, nullptr);
  }
  {
    std::lock_guard lock(pendingMutex);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(work.size()));
  }
  if (remade && !restored.empty())
    eng::logLine(fileName(path) + " was gone while the game ran; it is made again from the game's copy, with what "
                 "this run stored.");
  else if (!restored.empty())
    eng::logLine(fileName(path) + " lost " + restored + " while the game ran; the game's copy puts back what was " +
                 "lost, with what this run stored.");
  if (held) {
    held = false;
    eng::logLine(fileName(path) + ": the other program has let go of it; what this run stored is written.");
  }
  unwritable = false;
  refused = false;
  why.clear();
  identity = opened;
  return 0;
}

void DbStore::finish() {
  eng::flushSaves();
  bool wait = false;
  {
    std::lock_guard fileLock(fileMutex);
    wait = writeBack && unwritten() > 0;
    busyMs = kEndWaitMs;
    if (wait && held)
      eng::logLine(fileName(path) + " is held by another program: waiting up to " +
                   std::to_string(kEndWaitMs / 1000) + " s for it to let go, so that what this run stored reaches it.");
  }
  // The last try, on the writer (it waits for a lock up to the end's time).
  if (wait) eng::retryHeldBackSaves();
  if (std::size_t left = unwritten()) {
    // What waited behind these changes is not written either: no file may
    // claim what the database does not hold.
    std::vector<std::string> files = eng::giveUpHeldBackSaves();
    std::string also;
    for (std::size_t i = 0; i < files.size(); ++i)
      also += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i];
    std::string changes = std::to_string(left) + (left == 1 ? " change of this run is" : " changes of this run are");
    std::string line;
    {
      std::lock_guard fileLock(fileMutex);
      if (!writeBack) line = fileName(path) + " could not be read when the game started, so it is left as it is: " +
                             changes + " not saved";
      else if (held) line = fileName(path) + " is still held by another program: " + changes + " not saved";
      else if (refused) line = fileName(path) + " still refuses a change of this run (" + why + "): " + changes + " not saved";
      else line = fileName(path) + " cannot be written (" + why + "): " + changes + " not saved";
    }
    eng::logLine(line + (also.empty() ? "" : std::string(", nor what was saved behind ") + (left == 1 ? "it" : "them") +
                                                 " in " + also) +
                 ".");
  }
  std::lock_guard fileLock(fileMutex);
  closed = true;
  if (mirror) sqlite3_close_v2(mirror);
  mirror = nullptr;
  if (anchor) sqlite3_close_v2(anchor);
  anchor = nullptr;
}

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
  store_.reset();
  transaction_.clear();
  reopen_ = false;
}

void Db::closeAll(bool reopenLater) {
  eng::flushSaves();
  for (Db* d : everyDb()) {
    bool wasOpen = d->handle_ != nullptr;
    d->close();
    d->reopen_ = reopenLater && wasOpen;
  }
  auto all = std::move(stores());
  stores().clear();
  for (auto& [path, s] : all) s->finish();
}

void Db::reopenAll() {
  for (Db* d : everyDb())
    if (d->reopen_) d->open(d->name_);
}

void Db::onCannotWrite(std::function<void(const std::string&, const std::string&)> listener) {
  std::lock_guard lock(listenerMutex);
  cannotWriteListener() = std::move(listener);
}

std::size_t Db::unwrittenChanges(const std::string& documentsName) {
  eng::flushSaves();
  auto it = stores().find(eng::documentsPath(documentsName));
  return it == stores().end() ? 0 : it->second->unwritten();
}

bool Db::inMemoryOnly(const std::string& documentsName) {
  auto it = stores().find(eng::documentsPath(documentsName));
  return it != stores().end() && !it->second->writeBack;
}

bool Db::open(const std::string& documentsName) {
  close();
  name_ = documentsName;
  auto store = storeFor(eng::documentsPath(documentsName));
  if (!store) return false;
  sqlite3* h = nullptr;
  int rc = sqlite3_open_v2(store->memoryUri.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    eng::logLine("database: cannot open the copy of " + store->path + ": " + (h ? sqlite3_errmsg(h) : sqlite3_errstr(rc)));
    if (h) sqlite3_close_v2(h);
    return false;
  }
  store_ = std::move(store);
  return finishOpen(h);
}

bool Db::openFile(const std::string& documentsName) {
  close();
  name_ = documentsName;
  std::string path = eng::documentsPath(documentsName);
  sqlite3* h = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    eng::logLine("database: cannot open " + path + ": " + (h ? sqlite3_errmsg(h) : sqlite3_errstr(rc)));
    if (h) sqlite3_close_v2(h);
    return false;
  }
  return finishOpen(h);
}

bool Db::finishOpen(sqlite3* h) {
  // Nothing here waits for a lock: the copy has no other process, and the
  // start-up checks take a file that is busy as it is.
  sqlite3_busy_timeout(h, 0);
  handle_ = h;
  readSchema();
  prepare("BEGIN IMMEDIATE");
  prepare("COMMIT");
  prepare("ROLLBACK");
  return true;
}

void Db::readSchema() {
  if (!handle_) return;
  // Any read loads the schema.
  sqlite3_exec(handle_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

void Db::readSchemaAll() {
  for (Db* d : everyDb()) d->readSchema();
}

namespace {
// A pragma sets up a connection or looks at the file; it changes no row, and
// the writer's connection has settings of its own.
bool pragma(const std::string& statement) {
  std::size_t i = statement.find_first_not_of(" \t\r\n");
  return i != std::string::npos && strncasecmp(statement.c_str() + i, "PRAGMA", 6) == 0;
}
}  // namespace

void Db::committed(std::vector<DbChange> changes) {
  std::erase_if(changes, [](const DbChange& c) { return pragma(c.sql); });
  if (store_ && !changes.empty()) store_->record(std::move(changes));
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
  const bool inTransaction = !sqlite3_get_autocommit(handle_);
  const std::int64_t before = sqlite3_total_changes64(handle_);
  if (!run(sql)) return false;
  keep(sql, sqlite3_total_changes64(handle_) - before, inTransaction);
  return true;
}

void Db::keep(const Sql& sql, std::int64_t rows, bool inTransaction) {
  DbChange change{sql.text(), rows};
  if (inTransaction) transaction_.push_back(std::move(change));
  else if (sqlite3_get_autocommit(handle_)) committed({std::move(change)});  // its own commit
  // (else it began a transaction: not a change of its own)
}

void Db::prepare(const Sql& sql) {
  if (handle_) prepared(sql);
}

bool Db::begin() {
  if (!handle_ || !run("BEGIN IMMEDIATE")) return false;
  transaction_.clear();
  return true;
}

bool Db::commit() {
  if (!handle_ || sqlite3_get_autocommit(handle_)) return false;
  if (!run("COMMIT")) return false;
  committed(std::move(transaction_));
  transaction_.clear();
  return true;
}

void Db::rollback() {
  if (handle_ && !sqlite3_get_autocommit(handle_)) run("ROLLBACK");
  transaction_.clear();
}

std::vector<DbRow> Db::query(const Sql& sql) {
  std::vector<DbRow> rows;
  if (!handle_) return rows;
  sqlite3_stmt* st = prepared(sql);
  const bool kept = st != nullptr;
  if (!kept && sqlite3_prepare_v2(handle_, sql.text().c_str(), -1, &st, nullptr) != SQLITE_OK) {
    lastError_ = {sqlite3_extended_errcode(handle_), sqlite3_errmsg(handle_)};
    if (store_) eng::logLine(std::string("database: query failed: ") + sqlite3_errmsg(handle_));
    return rows;
  }
  int cols = 0;
  std::vector<std::string> names;
  const bool inTransaction = !sqlite3_get_autocommit(handle_);
  const std::int64_t before = sqlite3_total_changes64(handle_);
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
  lastError_ = {rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(handle_),
                rc == SQLITE_DONE ? "" : sqlite3_errmsg(handle_)};
  if (rc != SQLITE_DONE && store_) eng::logLine(std::string("database: query failed: ") + sqlite3_errmsg(handle_));
  // A statement that changed the copy goes to the file as exec() does.
  if (rc == SQLITE_DONE && !sqlite3_stmt_readonly(st)) keep(sql, sqlite3_total_changes64(handle_) - before, inTransaction);
  if (kept) sqlite3_reset(st);
  else sqlite3_finalize(st);
  return rows;
}

std::optional<std::int64_t> Db::scalar(const Sql& sql) {
  auto rows = query(sql);
  if (rows.empty() || rows[0].values.empty() || !rows[0].values[0]) return std::nullopt;
  return integerOf(*rows[0].values[0]);
}


bool Db::fileDamaged() const {
  if (!handle_) return false;
  int rc = sqlite3_errcode(handle_);
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}
