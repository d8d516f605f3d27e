// The re-timing of timed obstacles across pause, suspend, resume and the
// result: the numbers it computes, and a bare mechanism (a start timer of
// 5000 ms and one movement of 7000 ms) on a sheet that holds nothing else,
// paused by its pause button and by an application suspend at chosen seconds.
#include <cmath>

#include "level_drive.h"
#include "levels/timed_obstacle.h"
#include "shell/scenes.h"

namespace {

TEST(TimedObstacleTimes, RemainingTimesByActiveSeconds) {
  struct Case {
    std::int64_t a;
    double delay, move;
  } cases[] = {
      {0, 5000, 12000},  {2, 3000, 10000}, {3, 2000, 9000}, {5, 0, 7000},
      {6, -1000, 6000},  {9, -4000, 3000}, {12, -7000, 0},  {14, -9000, -2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(lvl::retimedStartDelayMs(5000, c.a), c.delay);
    EXPECT_EQ(lvl::retimedMoveTimeMs(5000, 7000, c.a), c.move);
  }
}

// What the test mechanism saw.
struct MechanismLog {
  std::vector<double> starts, completions, resumes;
  std::vector<std::int64_t> activeAtResume;
  std::int64_t builtSecond = 0;
  double builtMs = 0;
};

// A rectangle (its centre) lowered from y 10 to y 140 over 7000 ms, 5000 ms after the build.
class Mover : public lvl::TimedObstacleItem {
 public:
  explicit Mover(std::shared_ptr<MechanismLog> log) : TimedObstacleItem(5000, 7000), log_(std::move(log)) {}
  void build(lvl::Visit& v) override {
    rect_ = eng::newRect(v.world.get(), 900, 0, 20, 20);
    rect_->name = "mover";
    log_->builtMs = eng::nowMs();
    log_->builtSecond = v.startSeconds;
    timing.arm(v, [this, &v]() {
      log_->starts.push_back(eng::nowMs());
      timing.start(v, {{rect_, std::nullopt, 140, std::nullopt,
                        [this]() { log_->completions.push_back(eng::nowMs()); }}});
    });
  }
  void resume(lvl::Visit& v) override {
    log_->resumes.push_back(eng::nowMs());
    log_->activeAtResume.push_back(v.activeSecondsAtResume());
    TimedObstacleItem::resume(v);
  }

 private:
  std::shared_ptr<MechanismLog> log_;
  std::shared_ptr<eng::Rect> rect_;
};

// The same movement armed by the event "moverArm" instead of the build.
class EventMover : public lvl::TimedObstacleItem {
 public:
  explicit EventMover(std::shared_ptr<MechanismLog> log)
      : TimedObstacleItem(5000, 7000, "moverArm"), log_(std::move(log)) {}
  void build(lvl::Visit& v) override {
    rect_ = eng::newRect(v.world.get(), 900, 0, 20, 20);
    rect_->name = "mover";
    log_->builtMs = eng::nowMs();
    armStart(v, [this, &v]() {
      log_->starts.push_back(eng::nowMs());
      timing.start(v, {{rect_, std::nullopt, 140, std::nullopt,
                        [this]() { log_->completions.push_back(eng::nowMs()); }}});
    });
  }
  void resume(lvl::Visit& v) override {
    log_->resumes.push_back(eng::nowMs());
    TimedObstacleItem::resume(v);
  }

 private:
  std::shared_ptr<MechanismLog> log_;
  std::shared_ptr<eng::Rect> rect_;
};

class TimedObstacleTest : public LevelDrive {
 protected:
  static constexpr int kLevel = 15;
  std::shared_ptr<MechanismLog> log = std::make_shared<MechanismLog>();

  bool eventArmed = false;
  void SetUp() override {
    LevelDrive::SetUp();
    auto l = log;
    auto* armed = &eventArmed;
    lvl::setSheetOverride(kLevel, [l, armed] {
      lvl::Sheet s;
      s.number = kLevel;
      s.worldWidth = 1920;
      s.theme = 1;
      s.floor = {{0, 2120}};
      s.poles = {1090, 1390, 210};
      s.items = {lvl::ItemUse::local("mover", [l, armed]() -> std::unique_ptr<lvl::Item> {
        if (*armed) return std::make_unique<EventMover>(l);
        return std::make_unique<Mover>(l);
      })};
      return std::optional<lvl::Sheet>(s);
    });
  }
  void TearDown() override {
    lvl::setSheetOverride(kLevel, nullptr);
    LevelDrive::TearDown();
  }
  // Into the level half-way through a wall-clock second, so that a pause
  // can fall in the last half second before the start step.
  void enter() {
    startToMenu();
    eng::gotoScene("levelSelection", eng::Effect::Fade);
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
    run(400);
    ASSERT_TRUE(runUntil([] { return std::fmod(eng::nowMs(), 1000.0) >= 480; }, 1100));
    eng::gotoScene(levelSceneName(kLevel));
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == levelSceneName(kLevel); }, 3000));
    ASSERT_NE(v(), nullptr);
    double frac = std::fmod(log->builtMs, 1000.0);
    ASSERT_GE(frac, 480);
    ASSERT_LT(frac, 540);
  }
  double sinceBuild() { return eng::nowMs() - log->builtMs; }
  void runToPlay(double ms) {
    ASSERT_TRUE(runUntil([&] { return sinceBuild() >= ms; }, ms + 1000));
  }
  double moverY() { return named("mover")->y; }
  void suspendApp() { systemEvent(eng::SystemEventType::Suspend); }
  void pauseByButton() {
    tapButton("pauseButton");
    run(600);
  }
  void resumeAfter(double ms) {
    run(ms);
    tapButton("resumeButton");
  }
};

// Two pauses before the start step (one by the button, one by a suspend)
// move it by the paused whole seconds only: it runs at 5 s of play. The
// movement then takes its full time after its 10 ms delay.
TEST_F(TimedObstacleTest, PausesBeforeTheStartShiftItByThePausedSeconds) {
  enter();
  waitForGo();
  runToPlay(2600);
  pauseByButton();
  resumeAfter(5000);
  ASSERT_EQ(log->activeAtResume.back(), 3);
  runToPlay(9000);  // 4 s of play: 9.5 s on the clock less 5 paused
  suspendApp();
  resumeAfter(8000);
  ASSERT_EQ(log->activeAtResume.back(), 4);
  EXPECT_TRUE(log->starts.empty());
  EXPECT_EQ(moverY(), 10);
  ASSERT_TRUE(runUntil([&] { return !log->starts.empty(); }, 3000));
  EXPECT_NEAR(log->starts[0] - log->resumes.back(), 1000, eng::kFrameMs);
  ASSERT_TRUE(runUntil([&] { return !log->completions.empty(); }, 8000));
  EXPECT_NEAR(log->completions[0] - log->starts[0], 7010, 2 * eng::kFrameMs);
  EXPECT_EQ(moverY(), 140);
  run(2000);
  EXPECT_EQ(log->completions.size(), 1u);
}

// A pause in the last half second before the start step counts 5 whole
// seconds of play: the resume runs the start step at once.
TEST_F(TimedObstacleTest, PauseShortlyBeforeTheStartStartsItAtTheResume) {
  enter();
  waitForGo();
  runToPlay(4600);
  ASSERT_TRUE(log->starts.empty());
  pauseByButton();
  resumeAfter(3000);
  ASSERT_EQ(log->activeAtResume.back(), 5);
  ASSERT_EQ(log->starts.size(), 1u);
  EXPECT_EQ(log->starts[0], log->resumes.back());
  ASSERT_TRUE(runUntil([&] { return !log->completions.empty(); }, 8000));
  EXPECT_NEAR(log->completions[0] - log->starts[0], 7010, 2 * eng::kFrameMs);
}

// A pause during the movement stops the object at once; the resume takes it
// to its end at 12 s of play (no new 10 ms delay).
TEST_F(TimedObstacleTest, PauseDuringTheMovementFreezesItAndTheResumeKeepsTheEnd) {
  enter();
  waitForGo();
  runToPlay(8600);  // 9 whole seconds of play
  ASSERT_EQ(log->starts.size(), 1u);
  pauseByButton();
  double y = moverY();
  EXPECT_GT(y, 10);
  EXPECT_LT(y, 140);
  run(3000);
  EXPECT_EQ(moverY(), y);
  tapButton("resumeButton");
  ASSERT_EQ(log->activeAtResume.back(), 9);
  ASSERT_TRUE(runUntil([&] { return !log->completions.empty(); }, 5000));
  EXPECT_NEAR(log->completions[0] - log->resumes.back(), 3000, 2 * eng::kFrameMs);
  EXPECT_EQ(moverY(), 140);
}

// Pauses after the end move nothing; each resume runs the completion again,
// at once, as the re-issued movement has no time left.
TEST_F(TimedObstacleTest, PausesAfterTheEndRunTheCompletionAgain) {
  enter();
  waitForGo();
  runToPlay(13000);
  ASSERT_EQ(log->completions.size(), 1u);
  for (int i = 0; i < 2; ++i) {
    pauseByButton();
    resumeAfter(1000);
    frames(1);
    EXPECT_EQ(moverY(), 140);
    ASSERT_EQ(log->completions.size(), 2u + i);
    EXPECT_NEAR(log->completions.back(), log->resumes.back(), eng::kFrameMs);
    run(600);  // the pause button is back once the panel has slid out
  }
  EXPECT_GE(log->activeAtResume.front(), 13);
}

// The result step stops the mechanism where it is; nothing runs afterwards.
TEST_F(TimedObstacleTest, TheResultStopsTheMovementWhereItIs) {
  enter();
  waitForGo();
  runToPlay(5500);
  goAt(149);  // a crawl that ends at once
  ASSERT_TRUE(runToPoleTest(5000));
  ASSERT_FALSE(v()->outcome.passed);
  double y = moverY();
  EXPECT_GT(y, 10);
  EXPECT_LT(y, 140);
  run(10000);
  EXPECT_EQ(moverY(), y);
  EXPECT_TRUE(log->completions.empty());
}

// Armed by an event: a resume before the event arms nothing; after it the
// delay counts from the event, so a pause 2 s after it leaves 3 s (not the
// time since the build, which is long past 5 s), and a pause during the
// movement keeps its end 12 s of play after the event.
TEST_F(TimedObstacleTest, EventArmedCountsFromTheEvent) {
  eventArmed = true;
  enter();
  waitForGo();
  runToPlay(3000);
  pauseByButton();
  resumeAfter(2000);
  runToPlay(9000);
  EXPECT_TRUE(log->starts.empty());  // nothing armed by the build or the resume
  ASSERT_TRUE(runUntil([] { return std::fmod(eng::nowMs(), 1000.0) >= 500; }, 1100));
  v()->announce("moverArm");
  double armedAt = eng::nowMs();
  v()->announce("moverArm");  // a second event changes nothing
  run(2000);
  pauseByButton();
  resumeAfter(4000);
  ASSERT_TRUE(runUntil([&] { return !log->starts.empty(); }, 5000));
  EXPECT_NEAR(log->starts[0] - log->resumes.back(), 3000, eng::kFrameMs);
  run(3000);
  pauseByButton();
  double y = moverY();
  resumeAfter(2000);
  EXPECT_EQ(moverY(), y);
  ASSERT_TRUE(runUntil([&] { return !log->completions.empty(); }, 10000));
  // 12 s of play after the event: the event, 2 s, the 4.6 s pause, 3 s more
  // of the start's delay and 3 s of the movement, the 2.6 s pause, the rest.
  double played = log->completions[0] - armedAt - 4600 - 2600;
  EXPECT_NEAR(played, 12000, 1000);
  EXPECT_EQ(moverY(), 140);
}

}  // namespace
