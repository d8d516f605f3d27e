// Timed obstacle re-timing: how a mechanism that moves by itself at times
// counted from the scene build (a lowering gate, a drawbridge, a breaking
// bridge, a railway crossing, a windmill...) keeps those times in active play
// time, that is the play time not spent paused.
//
// The common form is a start timer of D ms armed at the scene build, whose
// start step sets the started flag and issues the movement tweens (time T,
// delay 10 ms). The platform clock goes on while the level is paused, so:
//   pause, suspend   cancel the start timer and every movement tween; the
//                    objects stay where they are;
//   resume           with A the active seconds of the pause (the common
//                    scene's start seconds, pause start and paused seconds):
//                    not started: a new start timer of D - 1000 A ms (0 or
//                    less runs the start step at once); started: every
//                    movement tween again, also one that had finished, to the
//                    same end value with the same completion, no delay, over
//                    D + T - 1000 A ms (0 or less: end values at once, then
//                    the completion);
//   retry, result    cancel the timer and the tweens for good: nothing of the
//                    mechanism runs again in that scene.
// A position trigger may run the start step before D (start()); the movement
// then counts from that start, not from D: a resume issues the tweens over
// T less the active time since the movement began, so a pause never makes
// an early movement jump ahead or drag on (for a start by the timer this is
// the D + T - 1000 A above). A mechanism may instead keep counting an early
// movement from D (countFromDueTime): a resume then issues it over
// D + T - 1000 A like a start by the timer, so after a pause it ends when the
// active play time reaches D + T, later than it would have without the pause.
//
// Armed by an event: a mechanism whose start timer waits for something that
// happens during play (a crane's set-down, a zone-1 stop) rather than the
// build. Its sheet names the event (the parameter "armOn"); the item keeps
// its start step at the build (wait()) and arms the start timer when the
// event is announced (armNow()). Every time of the rule above then counts
// from that moment: A is the active seconds from the event to the resume, so
// a pause after the event leaves the delay that was left, not the time since
// the build. A resume before the event arms nothing. A trigger that starts
// the mechanism before its event counts as the start timer firing then.
//
// The other form has no start timer: the movement tweens are issued at the
// build with D as their delay (issueAtBuild; the falling gap cover). The
// mechanism counts as started from the build, so every resume, whether the
// objects were still waiting, moving or already at their end, issues the
// tweens again over D + T - 1000 A ms with their completions.
//
// A mechanism holds one TimedObstacle and calls it from its hooks, or derives
// from TimedObstacleItem, which does that for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/runtime.h"
#include "level/item.h"

namespace lvl {

class Visit;

// The start timer's delay at a resume whose pause had `activeSeconds`.
double retimedStartDelayMs(double startDelayMs, std::int64_t activeSeconds);
// The movement tweens' time at such a resume.
double retimedMoveTimeMs(double startDelayMs, double moveMs, std::int64_t activeSeconds);

class TimedObstacle {
 public:
  // One movement tween: the object, the end values it moves to and the step
  // that runs when it ends (again after each re-issue).
  struct Move {
    eng::ObjPtr obj;
    std::optional<double> x, y, rotation;
    std::function<void()> onComplete;
  };

  TimedObstacle(double startDelayMs, double moveMs, double moveDelayMs = 10)
      : D_(startDelayMs), T_(moveMs), moveDelay_(moveDelayMs) {}

  // Scene build: arms the start timer, which runs `startStep`. The start step
  // is the mechanism's; it calls start() with its moves.
  void arm(Visit& v, std::function<void()> startStep);
  // The event-armed form: wait() at the build keeps the start step; armNow()
  // at the event arms the start timer (once; nothing once started or stopped).
  void wait(std::function<void()> startStep);
  void armNow(Visit& v);
  // The start step's common part: the start timer cancelled (a trigger may
  // come before it), the started flag set and the moves issued over T after
  // the move delay. Does nothing once started or stopped.
  void start(Visit& v, std::vector<Move> moves = {});
  // Runs the mechanism's start step now (a position trigger before D).
  void startNow();
  // An early start (by a trigger) counts its movement from when the start
  // timer was due, not from its own start (see above). Off by default.
  void countFromDueTime(bool on) { fromDue_ = on; }
  // The form without a start timer: started at once, the moves issued over T
  // after a delay of D (the move delay plays no part).
  void issueAtBuild(Visit& v, std::vector<Move> moves);

  // Pause and suspend: the timer and the tweens cancelled.
  void halt();
  // Resume: re-arms the timer or re-issues the tweens by the active seconds.
  void resume(Visit& v);
  // Retry and the result: halted for good.
  void stop();

  bool armed() const { return armed_; }
  bool started() const { return started_; }
  bool stopped() const { return stopped_; }
  bool waiting() const { return eng::timerActive(timer_); }
  double startDelayMs() const { return D_; }
  double moveMs() const { return T_; }
  // The times the last resume gave (for the mechanism's own additions).
  double lastResumeDelayMs() const { return lastDelay_; }

 private:
  void issue(Visit& v, double time, double delay);
  void fire();  // the start timer's end: the start step, marked as the timer's
  double D_, T_, moveDelay_;
  std::function<void()> startStep_;
  eng::TimerHandle timer_;
  std::vector<Move> moves_;
  std::vector<eng::TweenHandle> tweens_;
  bool started_ = false, stopped_ = false;
  bool armed_ = false;
  double armedAtMs_ = 0;  // active play time (whole seconds, in ms) of the arming
  double startedAtMs_ = 0;  // the same of the movement's start
  bool byTimer_ = false;    // the start step runs from the start timer
  bool fromDue_ = false;    // an early movement counts from the timer's due time
  double lastDelay_ = 0;
};

// A catalogue item whose one timed mechanism follows the rule: the hooks of
// pause, suspend, resume, retry and the result call its TimedObstacle. A
// subclass that adds to a hook calls the base's too.
//
// armOn: the event that arms the start timer (Visit::announce), or empty for
// the build. The mechanism's build calls armStart() with its start step.
class TimedObstacleItem : public Item {
 public:
  TimedObstacleItem(double startDelayMs, double moveMs, std::string armOn = {})
      : timing(startDelayMs, moveMs), armOn_(std::move(armOn)) {}
  void pause(Visit&) override { timing.halt(); }
  void suspend(Visit&) override { timing.halt(); }
  void resume(Visit& v) override { timing.resume(v); }
  void retry(Visit&) override { timing.stop(); }
  void resultFinal(Visit&) override { timing.stop(); }
  void notify(Visit& v, const std::string& event) override {
    if (!armOn_.empty() && event == armOn_) timing.armNow(v);
  }

  // At the build: the start timer armed now, or kept for the event.
  void armStart(Visit& v, std::function<void()> startStep) {
    if (armOn_.empty()) timing.arm(v, std::move(startStep));
    else timing.wait(std::move(startStep));
  }
  const std::string& armOn() const { return armOn_; }

  TimedObstacle timing;

 private:
  std::string armOn_;
};

// Reads a mechanism's "armOn" parameter: an event name, "" (the build) when
// absent.
std::string readArmOn(Params& p);

}  // namespace lvl
