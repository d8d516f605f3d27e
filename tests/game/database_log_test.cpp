// data.db's write-ahead log: commits never fold it on the frame thread; the
// writer folds it back once it is long, and restarts it itself.
#include <filesystem>

#include "support/game_fixture.h"

namespace {
// The log's length and how much of it is folded into data.db, as a
// checkpoint that cannot wait reports them.
std::pair<std::int64_t, std::int64_t> logPages(Db& db) {
  auto rows = db.query("PRAGMA wal_checkpoint(PASSIVE)");
  if (rows.empty()) return {-1, -1};
  return {rows[0].integer("log"), rows[0].integer("checkpointed")};
}
}  // namespace

TEST_F(GameTest, TheLogIsFoldedBackByTheWriterOnceItIsLong) {
  startToMenu();
  Db db;
  ASSERT_TRUE(db.open("data.db"));
  // 1200 commits in one frame: the log grows past the fold point; no commit
  // folds it, the writer does once the frame has ended.
  int n = 0;
  auto listener = eng::addFrameListener([&] {
    if (n) return;
    for (n = 1; n <= 1200; ++n)
      ASSERT_TRUE(db.exec(Sql("UPDATE levelInfo SET totalRetry = ") << n << " WHERE levelNo = " << 1 + n % 50));
  });
  eng::stepFrame();
  eng::removeFrameListener(listener);
  eng::flushSaves();
  std::error_code ec;
  EXPECT_GT(std::filesystem::file_size(docPath("data.db-wal"), ec), 1000u * 4096u);
  // Started afresh by the writer: a commit now lands at its start.
  ASSERT_TRUE(db.exec("UPDATE levelInfo SET levelPlay = 1 WHERE levelNo = 1"));
  eng::flushSaves();
  auto [log, folded] = logPages(db);
  EXPECT_GE(log, 1);
  EXPECT_LT(log, 10) << "the log was not started afresh";
  // Nothing was lost on the way.
  auto rows = dbRows();
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[0].levelPlay, 1);
  EXPECT_EQ(rows[1].totalRetry, 1151);  // the last of 1 + n % 50 == 2 below 1201
  (void)folded;
}
