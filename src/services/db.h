// A small SQLite connection to a database file in the documents folder.
//
// SQL text is built only from string literals and integers (the Sql class
// accepts nothing else), so no outside text ever reaches a statement.
// Every module that uses data.db keeps a Db of its own; opening a Db again
// replaces (and closes) its earlier connection.
//
// The game never waits for the file on the frame thread. The connections of
// one file share a working copy in memory, read from the file when the first
// of them opens (read-only when the folder cannot be written, so what is
// saved is always read); every commit lands there at once and is handed, as
// its statements, to the save writer (engine/saves.h), which makes them one
// durable transaction on the file (write-ahead log, data.db-wal) before the
// files saved in the same frame. A transaction lands only when each of its
// statements runs on the file and changes as many rows there as it did in
// the copy. A file that cannot be written, that another program holds, or
// that refuses or undoes a change, leaves the statements with the writer,
// and the files saved behind them wait too: it tries again while the game
// runs, and waits a bounded time at the end; what has not landed then is
// given up with the files behind it (one console line). A file that lost its
// tables or rows while the game ran (removed, replaced) gets them again from
// what it last held, kept beside the copy, and another file put in its place
// (an older copy) gets back every row as the file last held it; the writer
// never makes the file but on purpose. The log is folded back into
// data.db by SQLite on the writer, and when the game ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct DbStore;

class Sql {
 public:
  template <std::size_t N>
  Sql(const char (&literal)[N]) : text_(literal), shape_(literal) {}  // NOLINT: implicit on purpose
  template <std::size_t N>
  Sql& operator<<(const char (&literal)[N]) {
    text_ += literal;
    shape_ += literal;
    return *this;
  }
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, char> &&
                                                     !std::is_same_v<I, bool>>>
  Sql& operator<<(I n) {
    text_ += std::to_string(n);
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
      if (n > static_cast<I>(INT64_MAX)) bindable_ = false;
    }
    shape_ += '?';
    numbers_.push_back(static_cast<std::int64_t>(n));
    return *this;
  }
  // The statement as written, its numbers in place.
  const std::string& text() const { return text_; }
  // The same statement with a parameter in place of each number, and the
  // numbers to bind: one prepared statement serves every value. Not
  // bindable when a number does not fit a parameter.
  const std::string& shape() const { return shape_; }
  const std::vector<std::int64_t>& numbers() const { return numbers_; }
  bool bindable() const { return bindable_; }

 private:
  std::string text_, shape_;
  std::vector<std::int64_t> numbers_;
  bool bindable_ = true;
};

// One change of the working copy as it goes to the file: the statement and
// how many rows it changed in the copy (its triggers' rows too). On the file
// it must change as many, or the file is not what the copy was made from.
struct DbChange {
  std::string sql;
  std::int64_t rows = 0;
};

struct DbRow {
  std::vector<std::string> names;
  std::vector<std::optional<std::string>> values;  // nullopt for NULL
  bool has(const std::string& column) const;
  std::int64_t integer(const std::string& column, std::int64_t fallback = 0) const;
  std::string text(const std::string& column, const std::string& fallback = "") const;
};

class Db {
 public:
  Db();
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Opens the named file of the documents folder, never through a symbolic
  // link: a connection to its working copy (empty when the file is missing;
  // the first change creates it). False, with a console line, when it
  // cannot be opened.
  bool open(const std::string& documentsName = "data.db");
  // A connection to the file itself, for the start-up checks: it reads and
  // writes the file on the calling thread, without waiting for a lock, and
  // leaves a failed query to its caller (no console line).
  bool openFile(const std::string& documentsName = "data.db");
  void close();
  bool isOpen() const { return handle_ != nullptr; }

  // Runs one or more statements; false (nothing reported further) on failure.
  bool exec(const Sql& sql);
  // Runs one statement and returns its rows (empty on failure).
  std::vector<DbRow> query(const Sql& sql);
  // The first column of the first row as an integer.
  std::optional<std::int64_t> scalar(const Sql& sql);
  // Statements are prepared once per connection and kept (with a parameter
  // in place of each number, see Sql::shape()); this prepares one ahead of
  // its first run, without running it.
  void prepare(const Sql& sql);
  // True when the file is not a database or is damaged (after a failed
  // statement of a connection to the file itself).
  bool fileDamaged() const;
  // SQLite's result code (SQLITE_OK when it ran) and words for the last query.
  int lastErrorCode() const { return lastError_.first; }
  const std::string& lastErrorMessage() const { return lastError_.second; }

  // Called (on the writer's thread) when changes cannot be written to the
  // file for a reason other than another program's lock, with the file's
  // path and SQLite's words for the reason.
  static void onCannotWrite(std::function<void(const std::string& path, const std::string& why)> listener);
  // The statements the file's working copy holds that the file does not
  // yet (0 when all is written), once the writer has done its work.
  static std::size_t unwrittenChanges(const std::string& documentsName = "data.db");
  // True when the file could not be read (another program held it whole):
  // its working copy started empty and is never written back.
  static bool inMemoryOnly(const std::string& documentsName = "data.db");

  // The statements between begin() and commit() are one transaction, made
  // durable together; rollback() drops them. begin() takes the write lock
  // at once, so no other writer can come between the transaction's reads
  // and its writes. False when the connection is closed or the step fails.
  bool begin();
  bool commit();
  void rollback();
  // A transaction for a scope: committed at its end (rolled back when the
  // commit fails), and nothing when it cannot begin.
  class Transaction {
   public:
    explicit Transaction(Db& db) : db_(db), open_(db.begin()) {}
    ~Transaction() {
      if (open_ && !db_.commit()) db_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    Db& db_;
    bool open_;
  };
  // Every open connection reads the database's tables now (at its opening,
  // and after a table was made), not at its next statement, which may come
  // in the middle of a play: the pole test's first read would pay for it.
  static void readSchemaAll();

  // Closes every open connection of the process after the writer's work
  // (waiting a bounded time, with a console line, for a file that another
  // program holds), so that the file can be moved or replaced and the next
  // connection reads it afresh; reopenAll() opens again those that
  // closeAll(true) closed.
  static void closeAll(bool reopenLater = false);
  static void reopenAll();

 private:
  sqlite3* handle_ = nullptr;
  std::shared_ptr<DbStore> store_;  // null for a connection to the file itself
  std::string name_;      // the documents name last opened
  bool reopen_ = false;   // closed by closeAll()
  std::pair<int, std::string> lastError_{0, ""};  // of the last query
  std::vector<DbChange> transaction_;  // the changes of the open transaction
  // Prepared statements by shape, kept for the connection's life; a shape
  // that cannot serve as one bound statement (see prepared()) maps to null
  // and runs as text.
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
  // A change outside a transaction, or a commit: it goes to the file.
  void committed(std::vector<DbChange> changes);
  // The prepared statement for the SQL, reset and bound, or null when it
  // cannot be prepared as one statement (it is then run as text).
  sqlite3_stmt* prepared(const Sql& sql);
  bool run(const Sql& sql);
  // A statement that ran on the copy and changed `rows` rows there: it goes
  // to the file with the open transaction, or alone.
  void keep(const Sql& sql, std::int64_t rows, bool inTransaction);
  void readSchema();
  bool finishOpen(sqlite3* h);
};
