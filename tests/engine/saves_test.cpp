// The save writer: order, what reads see before the disk has it, the steps
// before a frame's files, skipped saves, flushes at suspend and exit, a save
// that cannot be written, and the saves of a child made by fork().
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/saves.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// Every step the writer takes, in order.
std::mutex stepsMutex;
std::vector<std::string> steps;
void recordStep(const char* step, const std::string& what) {
  std::lock_guard lock(stepsMutex);
  steps.push_back(std::string(step) + " " + std::filesystem::path(what).filename().string());
}

class SavesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    steps.clear();
    detail::setSaveStepHook(recordStep);
  }
  void TearDown() override {
    flushSaves();
    detail::setSaveStepHook(nullptr);
    forgetFailedSaves();
    EngineTest::TearDown();
  }
  // The files' first steps, in the order the writer began them.
  std::vector<std::string> begun() {
    std::lock_guard lock(stepsMutex);
    std::vector<std::string> out;
    for (auto& s : steps)
      if (s.rfind("write ", 0) == 0 || s.rfind("before ", 0) == 0) out.push_back(s);
    return out;
  }
};

}  // namespace

TEST_F(SavesTest, AFramesSavesAreReadBackAtOnceAndWrittenInOrderAfterItsSteps) {
  std::vector<std::string> seenByStep;
  addFrameListener([&] {
    if (frameCount() != 1) return;
    saveDocument("level.txt", "[1]");
    saveDocument("game-data.txt", "{\"a\":1}");
    saveDocument("game-data.txt", "{\"a\":2}");  // right behind the one it replaces
    saveDocument("level.txt", "[2]");
    beforeFrameSaves("db", [] { return 0; });
    beforeFrameSaves("db", [] { return 0; });  // once a frame
    // The game reads what it saved, whatever the disk holds yet.
    EXPECT_EQ(unsavedDocument("level.txt").value_or(""), "[2]");
    EXPECT_EQ(unsavedDocument("game-data.txt").value_or(""), "{\"a\":2}");
    // Nothing is handed over before the frame ends.
    EXPECT_TRUE(begun().empty());
  });
  stepFrame();
  EXPECT_TRUE(flushSaves());
  EXPECT_EQ(begun(), (std::vector<std::string>{"before db", "write level.txt", "write game-data.txt",
                                               "write level.txt"}));
  EXPECT_EQ(readDocument("level.txt").value_or(""), "[2]");
  EXPECT_EQ(readDocument("game-data.txt").value_or(""), "{\"a\":2}");
  EXPECT_FALSE(unsavedDocument("level.txt"));
  // Every save is whole: a temporary file, its sync, the rename, the folder's sync.
  std::lock_guard lock(stepsMutex);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "folder sync level.txt"), 2);
}

TEST_F(SavesTest, SuspendAndExitWaitForTheWriter) {
  addFrameListener([] {
    if (frameCount() == 1) saveDocument("level.txt", "[1]");
  });
  addSystemListener([](SystemEventType t) {
    if (t == SystemEventType::Suspend) saveDocument("game-data.txt", "suspended");
    if (t == SystemEventType::Exit) saveDocument("level.txt", "[exit]");
  });
  stepFrame();
  injectSystemEvent(SystemEventType::Suspend);
  stepFrame();
  // The suspend's own save is on the disk when its frame ends, and the saves
  // before it.
  EXPECT_EQ(readDocument("game-data.txt").value_or(""), "suspended");
  EXPECT_EQ(readDocument("level.txt").value_or(""), "[1]");
  injectSystemEvent(SystemEventType::Exit);
  stepFrame();
  EXPECT_EQ(readDocument("level.txt").value_or(""), "[exit]");
}

TEST_F(SavesTest, ASaveThatCannotBeWrittenIsKeptForTheRun) {
  std::string failedName, failedFolder, failedWhy;
  onSaveFailed([&](const std::string& name, const std::string& folder, const std::string& why) {
    failedName = name;
    failedFolder = folder;
    failedWhy = why;
  });
  ASSERT_TRUE(writeDocument("level.txt", "[0]"));
  // A folder where the file should be: its rename fails.
  std::filesystem::create_directory(dir / "game-data.txt");
  std::filesystem::create_directory(dir / "game-data.txt" / "x");
  saveDocument("game-data.txt", "kept");
  saveDocument("level.txt", "[5]");
  EXPECT_FALSE(flushSaves());
  onSaveFailed(nullptr);
  EXPECT_EQ(failedName, "game-data.txt");
  EXPECT_EQ(failedFolder, dir.string());
  EXPECT_NE(failedWhy.find("rename failed"), std::string::npos) << failedWhy;
  EXPECT_EQ(unsavedDocument("game-data.txt").value_or(""), "kept");
  // The saves after it go on.
  EXPECT_EQ(readDocument("level.txt").value_or(""), "[5]");
  // A later save that is written ends the copy kept in memory.
  std::filesystem::remove_all(dir / "game-data.txt");
  saveDocument("game-data.txt", "written");
  EXPECT_TRUE(flushSaves());
  EXPECT_FALSE(unsavedDocument("game-data.txt"));
  EXPECT_EQ(readDocument("game-data.txt").value_or(""), "written");
}

TEST_F(SavesTest, AChildMadeByForkSavesThroughAWriterOfItsOwn) {
  // The parent's writer thread runs; the child has none of it.
  saveDocument("level.txt", "[parent]");
  ASSERT_TRUE(flushSaves());
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(10);  // a save handed to the parent's writer would wait for ever
    saveDocument("game-data.txt", "child");
    bool ok = flushSaves() && readDocument("game-data.txt").value_or("") == "child";
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  // The parent's writer goes on.
  saveDocument("level.txt", "[parent 2]");
  EXPECT_TRUE(flushSaves());
  EXPECT_EQ(readDocument("level.txt").value_or(""), "[parent 2]");
  EXPECT_EQ(readDocument("game-data.txt").value_or(""), "child");
}

// A step that cannot do its work yet (a database another program holds)
// holds back the files of its frame and every later save: none reaches the
// disk ahead of it, no frame or flush waits for it, and reads see the saves.
// Once it lands they follow in order; given up at the end, none is written.
TEST_F(SavesTest, AStepThatCannotLandHoldsBackTheFilesBehindIt) {
  for (bool landsLater : {true, false}) {
    SCOPED_TRACE(landsLater ? "lands later" : "given up");
    ASSERT_TRUE(writeDocument("level.txt", "[0]"));
    ASSERT_TRUE(writeDocument("game-data.txt", "{}"));
    {
      std::lock_guard lock(stepsMutex);
      steps.clear();
    }
    std::atomic<int> tries{0};
    std::atomic<bool> canLand{false};
    // One frame's saves: the step, then level.txt; then game-data.txt
    // outside a frame, behind them.
    beforeFrameSaves("db", [&] {
      ++tries;
      return canLand ? 0 : 20;
    });
    saveDocument("level.txt", "[1]");
    stepFrame();
    saveDocument("game-data.txt", "{\"later\":1}");
    EXPECT_FALSE(flushSaves());
    EXPECT_TRUE(savesHeldBack());
    while (tries < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // tried again meanwhile
    saveDocument("level.txt", "[11]");
    stepFrame();
    EXPECT_FALSE(flushSaves());
    EXPECT_EQ(readDocument("level.txt").value_or(""), "[0]");
    EXPECT_EQ(readDocument("game-data.txt").value_or(""), "{}");
    EXPECT_EQ(unsavedDocument("level.txt").value_or(""), "[11]");
    EXPECT_EQ(unsavedDocument("game-data.txt").value_or(""), "{\"later\":1}");
    if (landsLater) {
      canLand = true;
      retryHeldBackSaves();
      EXPECT_TRUE(flushSaves());
      EXPECT_EQ(readDocument("level.txt").value_or(""), "[11]");
      EXPECT_EQ(readDocument("game-data.txt").value_or(""), "{\"later\":1}");
      EXPECT_TRUE(giveUpHeldBackSaves().empty());
    } else {
      EXPECT_EQ(giveUpHeldBackSaves(), (std::vector<std::string>{"level.txt", "game-data.txt"}));
      saveDocument("game-data.txt", "{\"after\":1}");  // the run's later saves are not written either
      stepFrame();
      flushSaves();
      EXPECT_FALSE(savesHeldBack());
      EXPECT_EQ(readDocument("level.txt").value_or(""), "[0]");
      EXPECT_EQ(readDocument("game-data.txt").value_or(""), "{}");
      EXPECT_EQ(unsavedDocument("game-data.txt").value_or(""), "{\"after\":1}");
    }
    // The step ran (and ran again) before any file it held back, which then
    // went in the order they were saved.
    std::vector<std::string> b = begun();
    auto firstWrite = std::find_if(b.begin(), b.end(), [](const std::string& x) { return x.rfind("write", 0) == 0; });
    EXPECT_GE(std::count(b.begin(), firstWrite, "before db"), 3);
    const std::vector<std::string> written(firstWrite, b.end());
    const std::vector<std::string> inOrder = {"write level.txt", "write game-data.txt", "write level.txt"};
    EXPECT_EQ(written, landsLater ? inOrder : std::vector<std::string>());
    forgetFailedSaves();
  }
}
