#include "levels/timed_obstacle.h"

#include "level/visit.h"

namespace lvl {

double retimedStartDelayMs(double startDelayMs, std::int64_t activeSeconds) {
  return startDelayMs - 1000.0 * static_cast<double>(activeSeconds);
}

double retimedMoveTimeMs(double startDelayMs, double moveMs, std::int64_t activeSeconds) {
  return startDelayMs + moveMs - 1000.0 * static_cast<double>(activeSeconds);
}

namespace {
// Whole seconds of play so far (not paused), in ms.
double activeMsNow(const Visit& v) {
  return 1000.0 * static_cast<double>(eng::wallSeconds() - v.startSeconds - v.pausedSeconds.value_or(0));
}
}  // namespace

std::string readArmOn(Params& p) { return p.str("armOn", ""); }

void TimedObstacle::arm(Visit& v, std::function<void()> startStep) {
  startStep_ = std::move(startStep);
  eng::cancelTimer(timer_);
  armed_ = true;
  armedAtMs_ = 0;  // the build
  if (stopped_ || started_) return;
  timer_ = v.after(D_, [this]() { fire(); });
}

void TimedObstacle::fire() {
  byTimer_ = true;
  if (startStep_) startStep_();
  byTimer_ = false;
}

void TimedObstacle::wait(std::function<void()> startStep) { startStep_ = std::move(startStep); }

void TimedObstacle::armNow(Visit& v) {
  if (armed_ || stopped_ || started_) return;
  armed_ = true;
  armedAtMs_ = activeMsNow(v);
  eng::cancelTimer(timer_);
  timer_ = v.after(D_, [this]() { fire(); });
}

void TimedObstacle::start(Visit& v, std::vector<Move> moves) {
  eng::cancelTimer(timer_);
  if (started_ || stopped_) return;
  if (!armed_) {  // started before its event: as if the start timer fired now
    armed_ = true;
    armedAtMs_ = activeMsNow(v) - D_;
  }
  // The movement's own start: when the start timer was due, or now when a
  // trigger came first (unless the mechanism counts that from the due time too).
  startedAtMs_ = byTimer_ || fromDue_ ? armedAtMs_ + D_ : activeMsNow(v);
  started_ = true;
  moves_ = std::move(moves);
  issue(v, T_, moveDelay_);
}

void TimedObstacle::startNow() {
  if (started_ || stopped_) return;
  eng::cancelTimer(timer_);
  if (startStep_) startStep_();
}

void TimedObstacle::issueAtBuild(Visit& v, std::vector<Move> moves) {
  eng::cancelTimer(timer_);
  if (started_ || stopped_) return;
  armed_ = true;
  armedAtMs_ = 0;     // the build
  startedAtMs_ = D_;  // the movement begins after its delay
  started_ = true;
  moves_ = std::move(moves);
  issue(v, T_, D_);
}

void TimedObstacle::issue(Visit& v, double time, double delay) {
  for (auto& t : tweens_) eng::cancelTween(t);
  tweens_.clear();
  for (const auto& m : moves_) {
    if (!m.obj || m.obj->removed()) continue;
    if (time <= 0 && delay <= 0) {  // no time left: at the end values now
      if (m.x) m.obj->x = *m.x;
      if (m.y) m.obj->y = *m.y;
      if (m.rotation) m.obj->rotation = *m.rotation;
    }
    eng::TweenParams p;
    p.time = time;  // 0 or less: the end values at once, then the completion
    p.delay = delay;
    p.x = m.x;
    p.y = m.y;
    p.rotation = m.rotation;
    p.onComplete = m.onComplete;
    tweens_.push_back(v.tween(m.obj, std::move(p)));
  }
}

void TimedObstacle::halt() {
  eng::cancelTimer(timer_);
  for (auto& t : tweens_) eng::cancelTween(t);
  tweens_.clear();
}

void TimedObstacle::resume(Visit& v) {
  if (stopped_ || !armed_) return;  // before its event nothing is armed
  // Counted from the arming: the active seconds since the build less those
  // before the event; the movement from its own start.
  std::int64_t a = v.activeSecondsAtResume();
  if (!started_) {
    lastDelay_ = retimedStartDelayMs(D_, a) + armedAtMs_;
    eng::cancelTimer(timer_);
    if (lastDelay_ <= 0) {
      fire();
    } else {
      timer_ = v.after(lastDelay_, [this]() { fire(); });
    }
    return;
  }
  lastDelay_ = retimedMoveTimeMs(0, T_, a) + startedAtMs_;
  issue(v, lastDelay_, 0);
}

void TimedObstacle::stop() {
  halt();
  stopped_ = true;
}

}  // namespace lvl
