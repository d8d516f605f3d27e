// Retry, pause, resume and the suspend step of a visit.
#include <algorithm>

#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "services/run_state.h"
#include "shell/scenes.h"

namespace lvl {

void Visit::retryRelease() {
  if (!retryButton->isActive || !opt.pauseAndRetry) return;
  auto& rs = runState();
  retryButton->isActive = false;
  anim::playSound(rs.tapSound, 0);
  eng::stopChannel(channels::kIdleEngine);
  eng::stopChannel(channels::kRunningEngine);
  eng::stopChannel(channels::kLevelMusic);
  if (opt.storesMeter) module.MiterArrowY = meter;
  retried = true;
  eng::particles::cleanUp();
  endSeconds = eng::wallSeconds();
  // A success is counted by its pole test; a retry in the seconds before the
  // complete panel does not count that attempt again.
  if (!attemptCounted) {
    anim::calculateTime(anim::kAttemptFailed, N, startSeconds, endSeconds, pausedSeconds);
    attemptCounted = true;
  }
  eng::cancelTween(introTween);
  for (auto& it : items) it->cancelIntro(*this);
  removeSwipe();
  for (auto& t : resultTweens) eng::cancelTween(t);
  removeSystemListener();
  removeStopDetector();
  removeCamera();
  eng::cancelTimer(watcher);
  if (car && !car->removed()) car->stop();
  for (auto& it : items) it->retry(*this);
  *panelContext.left = true;
  eng::gotoScene("loadlevel", eng::Effect::Fade);
}

void Visit::pauseRelease() {
  if (!pauseButton->isActive || !opt.pauseAndRetry) return;
  downButton->toBack();
  upButton->toBack();
  anim::playSound(runState().tapSound, 0);
  eng::physics::pause();
  upButton->isActive = false;
  downButton->isActive = false;
  eng::cancelTween(introTween);
  for (auto& it : items) it->cancelIntro(*this);
  retryButton->isActive = false;
  pauseStart = eng::wallSeconds();
  goButton->isActive = false;
  slider->isVisible = false;
  if (runFlag) carVelocity(module.vx, module.vy);
  removeSwipe();
  removeSystemListener();
  removeStopDetector();
  removeCamera();
  eng::cancelTimer(watcher);
  pauseButton->isActive = false;
  resumeButton->isVisible = true;
  if (car && !car->removed()) car->stop();
  for (auto& it : items) it->pause(*this);
  pausePanel->isVisible = true;
  eng::TweenParams p;
  p.time = 500;
  p.y = art.pausePanelY;
  tween(pausePanel, p);
}

void Visit::resumeRelease() {
  if (!resumeButton->isActive || !resumeButton->isVisible) return;
  auto& rs = runState();
  if (rs.PlayFlag == 0) {
    eng::cancelTimer(introTimer);
    introTimer = after(10, [this]() { introPan(); });
  }
  // Back to the front of the meter, behind the HUD group as at set-up: the
  // pause panel sliding out and the top bar stay in front of them.
  for (const auto& b : {downButton, upButton}) {
    b->toFront();
    const auto& kids = root->children();
    auto at = std::find(kids.begin(), kids.end(), hud);
    root->insert(static_cast<int>(at - kids.begin()), b);
  }
  eng::TweenParams p;
  p.time = 500;
  p.y = 0;
  p.onComplete = [this]() {
    pausePanel->isVisible = false;
    pauseButton->isActive = opt.pauseAndRetry;
  };
  resumeSlideOut = tween(pausePanel, p);
  if (!runFlag) {
    upButton->isActive = true;
    downButton->isActive = true;
    slider->isVisible = true;
  }
  goButton->isActive = true;
  eng::physics::resume();
  retryButton->isActive = opt.pauseAndRetry;
  resumeSeconds = eng::wallSeconds();
  pausedSeconds = pausedSeconds.value_or(0) + (resumeSeconds - pauseStart);
  panelContext.pausedSeconds = pausedSeconds;
  for (auto& it : items) it->resume(*this);
  // Until the car has had its push (a downhill start's press or release
  // before its run start) there is no run to watch or follow: a watcher now
  // would find the car resting at its chock and end the coming run at once.
  if (runFlag && started && car && !car->removed()) {
    car->resume();
    startWatcher(opt.resumeWatcherMs);
    if (auto* b = eng::physics::bodyOf(car.get())) b->setLinearVelocity(module.vx, module.vy);
    addCamera();
  }
  if (started) addStopDetector();
  addSwipe();
  addSystemListener();
  resumeButton->isVisible = false;
}

void Visit::suspend() {
  auto& rs = runState();
  pauseStart = eng::wallSeconds();
  // The velocity of this moment: the frame handlers read theirs before the
  // frame's physics step, so resuming with that would change the run. The
  // body keeps its turning speed itself while physics is paused.
  if (runFlag) carVelocity(module.vx, module.vy);
  eng::stopChannel(channels::kIdleEngine);
  eng::stopChannel(channels::kRunningEngine);
  if (opt.suspendStopsMusic) eng::stopChannel(channels::kLevelMusic);
  removeSwipe();
  removeSystemListener();
  removeStopDetector();
  // A suspend before the intro pan has begun: the pan starts with the resume.
  if (eng::timerActive(introTimer)) {
    eng::cancelTimer(introTimer);
    rs.PlayFlag = 0;
  }
  // An item's own opening pans stop with the common one (appSuspend below).
  for (auto& it : items) it->cancelIntro(*this);
  for (auto& it : items) it->suspend(*this);

  anim::SuspendTargets t;
  if (eng::tweenActive(introTween)) t.introPan = introTween;
  t.go = goButton;
  t.slider = slider;
  t.car = car && !car->removed() ? car : nullptr;
  if (cameraId) t.camera = cameraId;
  t.standstill = watcher;
  t.pauseButton = pauseButton;
  t.resumeButton = resumeButton;
  t.pausePanel = pausePanel;
  t.retry = retryButton;
  anim::appSuspend(t);
  // The meter's buttons go behind the world as the pause button sends them,
  // so that no touch on the pause panel reaches them.
  downButton->toBack();
  upButton->toBack();
  upButton->isActive = false;
  downButton->isActive = false;
  cameraId = 0;  // appSuspend took the camera handler and the watcher away
  eng::cancelTimer(watcher);
  if (eng::tweenActive(resumeSlideOut)) eng::cancelTween(resumeSlideOut);
}

}  // namespace lvl
