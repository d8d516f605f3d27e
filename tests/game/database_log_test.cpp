// data.db's commits land in the working copy on the frame thread and reach
// the file on the writer, as one commit, ahead of the files saved in the
// same frame.
#include <filesystem>
#include <mutex>

#include "support/game_fixture.h"

namespace {
std::mutex stepsMutex;
std::vector<std::string> steps;
void logStep(const char* step, const std::string& what) {
  std::lock_guard lock(stepsMutex);
  steps.push_back(std::string(step) + " " + std::filesystem::path(what).filename().string());
}
}  // namespace

TEST_F(GameTest, CommitsReachTheFileOnTheWriterAheadOfTheFramesFiles) {
  startToMenu();
  Db db, file;
  ASSERT_TRUE(db.open("data.db"));
  ASSERT_TRUE(file.openFile("data.db"));
  steps.clear();
  eng::detail::setSaveStepHook(logStep);
  int n = 0;
  auto listener = eng::addFrameListener([&] {
    if (n) return;
    for (n = 1; n <= 1200; ++n)
      ASSERT_TRUE(db.exec(Sql("UPDATE levelInfo SET totalRetry = ") << n << " WHERE levelNo = " << 1 + n % 50));
    anim::LevelProgress p;
    p.setLevel(7);
    anim::writeLevelProgress(p);
    // Nothing of it is in the file while the frame runs.
    EXPECT_EQ(file.scalar("SELECT totalRetry FROM levelInfo WHERE levelNo = 2"), 0);
  });
  eng::stepFrame();
  eng::removeFrameListener(listener);
  eng::flushSaves();
  eng::detail::setSaveStepHook(nullptr);
  EXPECT_EQ(file.scalar("SELECT totalRetry FROM levelInfo WHERE levelNo = 2"), 1151);  // the last of 1 + n % 50 == 2
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "commit data.db"), 1);
  auto commit = std::find(steps.begin(), steps.end(), "commit data.db");
  auto write = std::find(steps.begin(), steps.end(), "write level.txt");
  EXPECT_LT(commit, write);
  EXPECT_NE(write, steps.end());
  EXPECT_EQ(dbRows()[1].totalRetry, 1151);
}
