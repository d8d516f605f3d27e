// data.db's statements: each is prepared once per connection and run again
// with its numbers bound, giving what its text would; a transaction reaches
// the file as one commit, once it is made.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {
std::vector<std::string> commits;
void countCommit(const char* step, const std::string& what) {
  if (std::string(step) == "commit") commits.push_back(what);
}
}  // namespace

class DbStatements : public GameTest {
 protected:
  Db db;
  void SetUp() override {
    GameTest::SetUp();
    startToMenu();
    ASSERT_TRUE(db.open("t.db"));
    ASSERT_TRUE(db.exec("CREATE TABLE t (a INTEGER, b TEXT)"));
  }
  void TearDown() override {
    eng::detail::setSaveStepHook(nullptr);
    GameTest::TearDown();
  }
  std::int64_t count(const Sql& where) { return db.scalar(where).value_or(-1); }
};

TEST_F(DbStatements, AKeptStatementGivesWhatItsTextWould) {
  // Run twice each, the second time from the kept statement.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(db.exec(Sql("INSERT INTO t VALUES (") << 5 + round << ", '5')"));
    // A number inside quotes is text, not a parameter.
    EXPECT_EQ(count(Sql("SELECT count(*) FROM t WHERE b = '") << 5 << "'"), round + 1);
    EXPECT_EQ(count(Sql("SELECT count(*) FROM t WHERE a = ") << 5 + round), 1);
    // A column named after a number keeps the number's name.
    auto rows = db.query(Sql("SELECT ") << 7 << ", a AS x FROM t ORDER BY a LIMIT 1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].names, (std::vector<std::string>{"7", "x"}));
    EXPECT_EQ(rows[0].integer("7"), 7);
    // Two statements in one text both run.
    ASSERT_TRUE(db.exec(Sql("UPDATE t SET b = 'u' WHERE a = ") << 6 << "; UPDATE t SET b = 'v' WHERE a = " << 5 << ";"));
    EXPECT_EQ(count("SELECT count(*) FROM t WHERE b = 'v'"), 1);
    ASSERT_TRUE(db.exec("UPDATE t SET b = '5'"));
  }
  // A number too large for a parameter stays in the text.
  EXPECT_EQ(db.query(Sql("SELECT ") << std::uint64_t{18446744073709551615u} << " AS n")[0].text("n"),
            db.query("SELECT 18446744073709551615 AS n")[0].text("n"));
}

TEST_F(DbStatements, AStatementFollowsItsTableAndReportsItsFault) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(db.exec(Sql("UPDATE u SET a = ") << 1));
  EXPECT_TRUE(db.query(Sql("SELECT a FROM u WHERE a = ") << 1).empty());
  std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("database: statement failed: no such table: u"), std::string::npos) << console;
  EXPECT_NE(console.find("database: query failed: no such table: u"), std::string::npos) << console;
  // Once the table is there, the same statements run.
  ASSERT_TRUE(db.exec("CREATE TABLE u (a INTEGER)"));
  ASSERT_TRUE(db.exec("INSERT INTO u VALUES (1)"));
  EXPECT_TRUE(db.exec(Sql("UPDATE u SET a = ") << 2));
  EXPECT_EQ(db.query(Sql("SELECT a FROM u WHERE a = ") << 2).size(), 1u);
  // A kept statement sees a table changed by another connection.
  ASSERT_TRUE(db.exec(Sql("INSERT INTO t VALUES (") << 1 << ", 'x')"));
  auto all = Sql("SELECT * FROM t WHERE a = ") << 1;
  EXPECT_EQ(db.query(all)[0].names.size(), 2u);
  {
    Db other;
    ASSERT_TRUE(other.open("t.db"));
    ASSERT_TRUE(other.exec("ALTER TABLE t ADD COLUMN c INTEGER DEFAULT 3"));
  }
  auto rows = db.query(all);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(rows[0].integer("c"), 3);
}

TEST_F(DbStatements, ATransactionReachesTheFileAsOneCommitWhenMade) {
  ASSERT_TRUE(db.exec("INSERT INTO t VALUES (1, 'x')"));
  eng::flushSaves();
  Db file;
  ASSERT_TRUE(file.openFile("t.db"));
  eng::detail::setSaveStepHook(countCommit);
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    commits.clear();
    ASSERT_TRUE(db.begin());
    for (int n = 2; n <= 4; ++n) ASSERT_TRUE(db.exec(Sql("UPDATE t SET a = ") << n));
    // This connection reads its own writes; the file still holds the last commit.
    EXPECT_EQ(count("SELECT a FROM t"), 4);
    eng::flushSaves();
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(file.scalar("SELECT a FROM t"), 1);
    if (keep) {
      ASSERT_TRUE(db.commit());
      eng::flushSaves();
      EXPECT_EQ(commits.size(), 1u);
      EXPECT_EQ(file.scalar("SELECT a FROM t"), 4);
    } else {
      db.rollback();
      eng::flushSaves();
      EXPECT_TRUE(commits.empty());
      EXPECT_EQ(count("SELECT a FROM t"), 1);
    }
  }
  // Outside a transaction every statement is its own commit; a scope's
  // transaction commits at its end.
  commits.clear();
  ASSERT_TRUE(db.exec("UPDATE t SET a = 5"));
  eng::flushSaves();
  EXPECT_EQ(commits.size(), 1u);
  {
    Db::Transaction scope(db);
    ASSERT_TRUE(db.exec("UPDATE t SET a = 6"));
    ASSERT_TRUE(db.exec("UPDATE t SET b = 'y'"));
  }
  eng::flushSaves();
  EXPECT_EQ(commits.size(), 2u);
  EXPECT_EQ(file.scalar("SELECT a FROM t"), 6);
  EXPECT_FALSE(db.commit());  // none open
}

// A value read as an integer: SQLite keeps an integer past 64 bits as a real
// and gives it as text ("1.0e+20"); that, and an integer text past the range,
// reads as the nearest end of the range, in a row as by scalar().
TEST_F(DbStatements, IntegersPastTheRangeReadAsItsEnds) {
  struct Case {
    Sql select;
    std::optional<std::int64_t> want;
  };
  const Case cases[] = {
      {Sql("SELECT 9223372036854775807 AS v"), INT64_MAX},
      {Sql("SELECT -9223372036854775808 AS v"), INT64_MIN},
      {Sql("SELECT 9223372036854775808 AS v"), INT64_MAX},
      {Sql("SELECT 1e20 AS v"), INT64_MAX},
      {Sql("SELECT -1e20 AS v"), INT64_MIN},
      {Sql("SELECT 1e999 AS v"), INT64_MAX},
      {Sql("SELECT -1e999 AS v"), INT64_MIN},
      {Sql("SELECT '99999999999999999999' AS v"), INT64_MAX},
      {Sql("SELECT '1e999' AS v"), INT64_MAX},
      {Sql("SELECT 2.9 AS v"), 2},
      {Sql("SELECT -2.9 AS v"), -2},
      {Sql("SELECT '3 stars' AS v"), 3},
      {Sql("SELECT 'none' AS v"), std::nullopt},
      {Sql("SELECT '' AS v"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.select.text());
    EXPECT_EQ(db.scalar(c.select), c.want);
    auto rows = db.query(c.select);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer("v", 7), c.want.value_or(7));
  }
}
