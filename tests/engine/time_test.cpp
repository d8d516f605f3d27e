// Timers, tweens and per-frame listeners on the virtual clock.
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/runtime.h"
#include "engine_fixture.h"

using namespace eng;

using TimeTest = EngineTest;

TEST_F(TimeTest, TimersFireOnTheFirstFrameAtOrAfterTheirTimeAndRepeatFromTheSchedule) {
  // One timer setup and the clock readings expected from it, counted from the moment the timer is
  // made. An iterations value of 0 means no limit.
  struct Case {
    double delay;
    int iterations;
    std::vector<double> expected;  // clock readings at each firing within 400 ms
  };
  const double f = kFrameMs;
  // A frame lasts 1000 / 60 ms, about 16.67, so 100 ms is exactly six frames and 25 ms is first
  // reached at frame two, 33.33 ms. For the last case the third firing would be due at 450,
  // outside the 400 ms window.
  std::vector<Case> cases = {
      {100, 3, {100, 200, 300}},
      {25, 2, {2 * f, 50}},      // 25 falls between frames; the repeat is due at 50, not 2f + 25
      {0, 2, {f, 2 * f}},        // 0: the next frame
      {150, 0, {150, 300}},      // until cancelled
  };
  for (const auto& c : cases) {
    std::vector<double> fired;
    std::vector<int> counts;
    // The clock is not reset between cases, so firings are measured from here. They are compared
    // with a small tolerance because frame times are fractions.
    double start = nowMs();
    auto t = performWithDelay(c.delay, [&](const TimerEvent& e) {
      fired.push_back(nowMs() - start);
      counts.push_back(e.count);
    }, c.iterations);
    runFor(400);
    // The timer without a limit is still running here, and its callback refers to fired, counts
    // and start, which end with this pass of the loop. For the others the call finds a timer that
    // has already ended.
    cancelTimer(t);
    ASSERT_EQ(fired.size(), c.expected.size()) << "delay " << c.delay;
    for (size_t i = 0; i < fired.size(); ++i) {
      EXPECT_NEAR(fired[i], c.expected[i], 1e-6) << "delay " << c.delay << " firing " << i;
      EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(timerActive(t));
  }
}

TEST_F(TimeTest, TimerIsCancelledByItsOwnerRemovalAndByCancel) {
  auto g = newGroup(&stage());
  auto r = newRect(g.get(), 0, 0, 10, 10);
  int owned = 0, cancelled = 0;
  // The last argument makes r the owner. Both timers repeat without limit and fire at 100 and 200
  // ms within the 250 ms run; they differ in what ends them.
  auto t1 = performWithDelay(100, [&] { ++owned; }, 0, r);
  auto t2 = performWithDelay(100, [&] { ++cancelled; }, 0);
  runFor(250);
  EXPECT_EQ(owned, 2);
  EXPECT_EQ(cancelled, 2);
  g->removeSelf();  // the owner goes with its group
  cancelTimer(t2);
  cancelTimer(t2);      // twice is harmless
  cancelTimer(nullptr);
  EXPECT_FALSE(timerActive(t1));
  runFor(500);
  EXPECT_EQ(owned, 2);
  EXPECT_EQ(cancelled, 2);
  // A timer given an owner that is already gone never fires.
  int late = 0;
  // A delay of 0 would otherwise fire on the next frame, so the 100 ms run is ample to show that
  // it does not.
  performWithDelay(0, [&] { ++late; }, 1, r);
  runFor(100);
  EXPECT_EQ(late, 0);
}

TEST_F(TimeTest, EndedTimersAndTweensLetGoOfTheirCallbacks) {
  // A handle kept in the state its own callback captures must not keep it alive.
  auto held = std::make_shared<int>(0);
  auto fired = performWithDelay(10, [held] { ++*held; });
  auto cancelled = performWithDelay(10, [held] { ++*held; }, 0);
  auto r = newRect(&stage(), 0, 0, 1, 1);
  TweenParams p;
  p.time = 10;
  p.onComplete = [held] { ++*held; };
  auto done = tweenTo(r, p);
  p.time = 1000;
  auto stopped = tweenTo(r, p);
  // The local parameters hold a copy of the callback too, and it has to go before counting. What
  // remains is held itself, two timers and two tweens: five.
  p.onComplete = nullptr;
  EXPECT_EQ(held.use_count(), 5);
  // One frame reaches 16.67 ms, past the 10 ms of both timers and the short tween, so the counter
  // gets to 3. The long tween is then cancelled without adding to it.
  stepFrame();
  cancelTimer(cancelled);
  cancelTween(stopped);
  EXPECT_EQ(*held, 3);
  // The four handles are still in scope, so the callbacks must have been dropped by the ended
  // timers and tweens themselves.
  EXPECT_EQ(held.use_count(), 1);
}

TEST_F(TimeTest, TimerMadeInsideATimerCallbackWaitsForTheNextFrame) {
  std::vector<std::int64_t> frames;
  performWithDelay(50, [&] {
    frames.push_back(frameCount());
    // If a timer with no delay could fire in the frame that made it, one that kept making another
    // would hold that frame for ever.
    performWithDelay(0, [&] { frames.push_back(frameCount()); });
  });
  runFor(200);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(TimeTest, CancelledTweenStopsWhereItIsWithoutCompletion) {
  auto r = newRect(&stage(), 0, 0, 10, 10);
  bool done = false;
  TweenParams p;
  p.time = 500;
  p.alpha = 0;
  p.onComplete = [&] { done = true; };
  auto t = tweenTo(r, p);
  // Half of the 500 ms takes alpha from 1 halfway to 0. The later run goes well past the planned
  // end, so a tween still alive would show in both alpha and done.
  runFor(250);
  EXPECT_NEAR(r->alpha, 0.5, 1e-6);
  EXPECT_TRUE(tweenActive(t));
  cancelTween(t);
  runFor(1000);
  EXPECT_NEAR(r->alpha, 0.5, 1e-6);
  EXPECT_FALSE(done);
  EXPECT_FALSE(tweenActive(t));
}

TEST_F(TimeTest, OverlappingTweensOfOnePropertyBothRunAndComplete) {
  auto r = newRect(&stage(), 0, 0, 10, 10);
  r->x = 0;
  int firstDone = 0, secondDone = 0;
  TweenParams a;
  a.time = 1000;
  a.x = 100;
  a.onComplete = [&] { ++firstDone; };
  tweenTo(r, a);
  runFor(500);
  EXPECT_NEAR(r->x, 50, 1e-6);
  TweenParams b;
  b.time = 1000;
  b.x = 0;
  b.onComplete = [&] { ++secondDone; };
  // Starts from x = 50, where the first tween has got to. For the next 500 ms both write x, so no
  // value is checked there; the first then completes, and the second goes on alone to 0.
  tweenTo(r, b);  // does not cancel the first
  runFor(500);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 0);
  runFor(500);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
  EXPECT_NEAR(r->x, 0, 1e-6);
}

TEST_F(TimeTest, TweenTakesStartValuesWhenItsDelayHasPassedAndZeroTimeCompletesOnce) {
  auto r = newRect(&stage(), 0, 0, 10, 10);
  r->x = 0;
  r->rotation = 0;
  TweenParams p;
  p.time = 100;
  p.delay = 100;
  p.x = 100;
  p.rotation = 90;
  tweenTo(r, p);
  // runUntil takes a reading of the clock, not a length of time as runFor does.
  runUntil(50);
  EXPECT_EQ(r->x, 0);
  r->x = 50;  // moved before the delay ends: the tween starts from here
  // The delay ended at 100 ms with x at 50, so halfway through the tween x is 50 + (100 - 50) / 2
  // = 75. Had it kept the x of 0 from its creation, this would be 50.
  runUntil(150);
  EXPECT_NEAR(r->x, 75, 1e-6);
  EXPECT_NEAR(r->rotation, 45, 1e-6);
  runUntil(300);
  EXPECT_NEAR(r->x, 100, 1e-6);

  int done = 0;
  TweenParams z;
  z.time = 0;
  z.delay = 200;
  z.xScale = 2;
  z.yScale = -1;
  z.onComplete = [&] { ++done; };
  double start = nowMs();
  // With no duration the tween leaves the scales alone until 200 ms have passed, then sets them in
  // one go. Running on to 500 ms would reveal a second completion.
  tweenTo(r, z);
  runUntil(start + 150);
  EXPECT_EQ(r->xScale, 1);
  EXPECT_EQ(done, 0);
  runUntil(start + 500);
  EXPECT_EQ(r->xScale, 2);
  EXPECT_EQ(r->yScale, -1);
  EXPECT_EQ(done, 1);
}

TEST_F(TimeTest, TweenEndsWithItsObjectWithoutCompletion) {
  auto r = newRect(&stage(), 0, 0, 10, 10);
  bool done = false;
  TweenParams p;
  p.time = 300;
  p.y = 300;
  p.onComplete = [&] { done = true; };
  auto t = tweenTo(r, p);
  runFor(100);
  // The tween counts as ended straight away, with no frame in between. The 500 ms run below passes
  // its planned end at 300 ms, and y must not move at all.
  r->removeSelf();
  double y = r->y;
  EXPECT_FALSE(tweenActive(t));
  runFor(500);
  EXPECT_FALSE(done);
  EXPECT_EQ(r->y, y);
}

TEST_F(TimeTest, FrameListenersAddedOrRemovedDuringDispatch) {
  std::vector<std::string> calls;
  // Declared ahead of the listeners because the first callback reads b and added by reference:
  // their ids are assigned after that callback has been created.
  FrameListenerId b = 0, c = 0, added = 0;
  int frame = 0;
  addFrameListener([&] {
    ++frame;
    calls.push_back("a" + std::to_string(frame));
    if (frame == 1) {
      removeFrameListener(b);  // later in this frame: not called any more
      // A listener added during dispatch waits for the next frame, so n2 is its first call. It is
      // then last in line, behind c.
      added = addFrameListener([&] { calls.push_back("n" + std::to_string(frame)); });
    }
    if (frame == 3) removeFrameListener(added);  // before its turn
  });
  b = addFrameListener([&] { calls.push_back("b" + std::to_string(frame)); });
  c = addFrameListener([&] {
    calls.push_back("c" + std::to_string(frame));
    if (frame == 2) removeFrameListener(c);  // itself
  });
  for (int i = 0; i < 3; ++i) stepFrame();
  // Frame 1 skips b, frame 2 calls c for the last time and n for the first, and in frame 3 the
  // first listener removes n before it is reached.
  std::vector<std::string> want = {"a1", "c1", "a2", "c2", "n2", "a3"};
  EXPECT_EQ(calls, want);
}

// A callback may restart the engine (a test, a return to the start): the rest
// of that frame's timers and tweens belong to the engine that has gone.
TEST_F(TimeTest, ACallbackThatRestartsTheEngineEndsItsFramesTimersAndTweens) {
  std::vector<std::string> calls;
  // Logs who asked, starts a new engine from inside the running callback and gives it a timer.
  // That timer's entry in the log shows that the new engine works.
  auto restart = [&](const std::string& who) {
    calls.push_back(who);
    EngineConfig cfg = config();
    initEngine(cfg);
    performWithDelay(0, [&] { calls.push_back("new timer"); });
  };
  performWithDelay(10, [&] { restart("timer"); });
  performWithDelay(10, [&] { calls.push_back("old timer"); });
  // Both timers are due in this frame. The first one restarts the engine, so the second must be
  // dropped although its time has come.
  stepFrame();
  // Made after the first restart, since initEngine empties the stage and removes what was on it.
  auto r = newRect(&stage(), 0, 0, 10, 10);
  TweenParams p;
  p.time = 0;
  p.onComplete = [&] { restart("tween"); };
  tweenTo(r, p);
  TweenParams q;
  q.time = 0;
  q.onComplete = [&] { calls.push_back("old tween"); };
  tweenTo(r, q);
  // Timers run before tweens here: the log has "new timer" ahead of "tween". The tween then
  // restarts the engine, and the second tween, due in the same frame, is dropped.
  stepFrame();
  stepFrame();
  std::vector<std::string> want = {"timer", "new timer", "tween", "new timer"};
  EXPECT_EQ(calls, want);
}

TEST_F(TimeTest, ClockWallSecondsAndSeededRandom) {
  EXPECT_EQ(nowMs(), 0);
  std::int64_t start = wallSeconds();
  // runFor goes on to the first whole frame at or past the time asked for: 59 frames for 980 ms.
  // Wall seconds follow this clock, so they change when it reaches 1000 ms.
  runFor(980);  // 983.3 ms
  EXPECT_EQ(wallSeconds(), start);
  runFor(10);   // 1000 ms
  EXPECT_EQ(wallSeconds(), start + 1);
  seedRandom(7);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) a.push_back(randomInt(1, 6));
  // The same seed must give the same sequence again. Both ends of randomInt's range can occur,
  // while random01 stays below 1.
  seedRandom(7);
  for (int i = 0; i < 20; ++i) b.push_back(randomInt(1, 6));
  EXPECT_EQ(a, b);
  for (int v : a) EXPECT_TRUE(v >= 1 && v <= 6);
  double r = random01();
  EXPECT_TRUE(r >= 0 && r < 1);
}

TEST_F(TimeTest, InitEngineStartsFromNothing) {
  int calls = 0;
  auto r = newRect(&stage(), 0, 0, 100, 100);
  // Besides counting, this takes the focus, so the focus check after the restart has something to
  // find cleared.
  r->addTouchListener([&](const TouchEvent&) { ++calls; setFocus(r.get()); return true; });
  performWithDelay(10, [&] { ++calls; }, 0);
  addFrameListener([&] { ++calls; });
  addScreenTouchListener([&](const TouchEvent&) { ++calls; return true; });
  addKeyListener([&](const KeyEvent&) { ++calls; return true; });
  TweenParams p;
  p.time = 100;
  p.onComplete = [&] { ++calls; };
  tweenTo(r, p);
  showAlert("t", "m", {"OK"}, [&](int) { ++calls; });
  injectTouch(Phase::Began, 10, 10);  // still queued
  runFor(50);
  trace("old");

  initEngine(config());
  // Set to zero after the restart, because the old callbacks were free to run until then. From
  // here on a call means that something survived.
  calls = 0;
  EXPECT_EQ(nowMs(), 0);
  EXPECT_TRUE(traceLines().empty());
  EXPECT_FALSE(alertOpen());
  EXPECT_EQ(stage().numChildren(), 0);
  EXPECT_EQ(overlay().numChildren(), 0);
  EXPECT_EQ(focusOf(0), nullptr);
  EXPECT_TRUE(r->removed());
  // New input and 500 ms of frames give the old listeners, timer and tween a chance to fire; the
  // tween would have been done within 100 ms.
  injectTouch(Phase::Began, 10, 10);
  injectKey("back", Phase::Began);
  runFor(500);
  EXPECT_EQ(calls, 0);
}

TEST_F(TimeTest, TraceIsKeptInMemoryOnlyWhenAskedFor) {
  // A game left running with tracing off (or printing it) must not grow.
  for (bool print : {false, true}) {
    EngineConfig cfg = config();
    cfg.keepTrace = false;
    cfg.trace = print;
    // Started before the output is captured, so the check below concerns what trace() prints and
    // nothing from the start itself.
    initEngine(cfg);
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 1000; ++i) trace("scene menu");
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(traceLines().empty());
    EXPECT_EQ(out.empty(), !print);
  }
  EngineConfig cfg = config();
  cfg.keepTrace = true;
  cfg.trace = false;
  initEngine(cfg);
  trace("scene menu");
  ASSERT_EQ(traceLines().size(), 1u);
  // The line starts with the clock, still 0 because no frame has run since initEngine.
  EXPECT_EQ(traceLines()[0], "0 scene menu");
}
