// The power meter, Go and the run: the standstill watcher, the stop detector,
// the camera with its intro pan, follow and swipe panning, the end of a run.
#include <cmath>

#include "engine/audio.h"
#include "engine/physics.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "services/run_state.h"

namespace lvl {

// ---- the meter ---------------------------------------------------------------------

void Visit::showSpeed() {
  if (speedText) speedText->setText(std::to_string(shownSpeed()));
}

void Visit::placeThumb() {
  // The thumb is placed from the middle of its track. With a track of 100 a fraction of 1 gives
  // -50, which is the top since y grows downwards, and 0.5 gives the middle.
  if (slider) slider->placeThumbs(-(slider->thumbMax - slider->thumbMin) * (fraction() - 0.5));
  showSpeed();
}

void Visit::setMeter(int m) {
  meter = std::clamp(m, 0, 150);
  placeThumb();
}

bool Visit::sliderEvent(const SliderEvent& e) {
  if (e.phase == "press")
    for (auto& it : items) it->meterPress(*this, MeterControl::Slider);
  // Dragging changes the value and the number at once, rounded down, so 87.9 counts as 87. The
  // thumb is not placed from here. Items hear only the press and the release, and the release
  // counts as a change even if the value is the same.
  if (e.phase == "moved" || e.phase == "release") {
    meter = std::clamp(static_cast<int>(std::floor(e.value)), 0, 150);
    if (e.phase == "release") anim::playSound(runState().tapSound1, 0);
    showSpeed();
  }
  if (e.phase == "release")
    for (auto& it : items) it->meterRelease(*this, MeterControl::Slider, true);
  return true;
}

void Visit::upRelease() {
  if (!upButton->isActive) return;
  // Up lowers the meter and down raises it, since the value is 0 at one end and 150 at the other.
  // At the end of the range nothing moves, but the items are still told, with changed false.
  bool changed = meter > 0;
  if (changed) {
    --meter;
    placeThumb();
  }
  for (auto& it : items) it->meterRelease(*this, MeterControl::Up, changed);
}

void Visit::downRelease() {
  if (!downButton->isActive) return;
  bool changed = meter < 150;
  if (changed) {
    ++meter;
    placeThumb();
  }
  for (auto& it : items) it->meterRelease(*this, MeterControl::Down, changed);
}

// ---- the intro pan ---------------------------------------------------------------------

void Visit::introPan() {
  auto& rs = runState();
  // Stays 0 until introEnded(). A resume that finds 0 starts the pan afresh, so a pause during the
  // pan does not leave the level without its Go button.
  rs.PlayFlag = 0;
  eng::cancelTimer(introTimer);
  for (auto& it : items)
    if (it->introPan(*this)) return;
  // The world jumps to show the poles and then glides back to 0, where the car waits.
  double jump = introJumpX();
  world->x = jump;
  eng::TweenParams p;
  p.time = sheet.introPan.time;
  p.delay = sheet.introPan.delay;
  p.x = 0;
  p.onComplete = [this]() { introEnded(); };
  introTween = tween(world, p);
}

double Visit::introJumpX() const {
  // Without a jump in the sheet, the left pole is put 150 from the screen's left edge, but not
  // past the end of the world. For W 1920, a pole at 1000 gives -850, and one at 1500, beyond
  // 1440, gives -1440.
  return sheet.introPan.jumpX ? *sheet.introPan.jumpX : (PL > W - 480 ? -(W - 480.0) : -PL + 150);
}

void Visit::introEnded() {
  auto& rs = runState();
  rs.PlayFlag = 1;
  goButton->isVisible = true;
  pauseButton->isVisible = true;
  anim::playSound(rs.CarStartSound, 0);
  anim::playSound(rs.CarAfterStartSound, -1, channels::kIdleEngine);
}

// ---- Go ------------------------------------------------------------------------------------

void Visit::goPress() {
  if (!goButton->isActive) return;
  for (auto& it : items)
    if (it->goPress(*this)) return;
}

bool Visit::refuseSpeedZero() {
  if (shownSpeed() != 0) return false;
  eng::showAlert("Note:", "Please set car speed greater than zero", {"OK"}, nullptr);
  return true;
}

void Visit::goRelease() {
  if (!goButton->isActive) return;
  // Go hides as the drive starts but keeps the touch that began on it: a
  // release that lands once the car has been pushed is not a new Go.
  if (started && runFlag) return;
  // Asked before the zero-speed check, so an item that takes over Go must deal with speed zero
  // itself.
  for (auto& it : items)
    if (it->goRelease(*this)) return;
  if (opt.goTapSound) anim::playSound(runState().tapSound, 0);
  if (refuseSpeedZero()) return;
  goCommon();
}

// Two steps, because an item can arm the run and launch it later. In between runFlag is set and
// started is not, a state that resumeRelease() also allows for.
void Visit::goCommon() {
  goArm();
  goLaunch();
}

// The one source of this statement, so that what build() prepares and what goArm() runs have the
// same text.
Sql Visit::levelPlaySql() const { return Sql("UPDATE levelInfo SET levelPlay = 1 WHERE levelNo = ") << N << "; "; }

void Visit::goArm() {
  runFlag = true;
  if (opt.goWritesLevelPlay && levelPlay == 0 && !levelPlayWritten) {
    module.db.exec(levelPlaySql());
    levelPlayWritten = true;
  }
  upButton->isActive = false;
  downButton->isActive = false;
}

void Visit::goLaunch() {
  eng::stopChannel(channels::kIdleEngine);
  if (opt.goStartsRunningLoop) {
    // Full volume: the speed bands of an earlier run left the channel low.
    eng::setVolume(channels::kRunningEngine, 1);
    anim::playSound(runState().CarRunningSound, -1, channels::kRunningEngine);
  }
  runStart();
  if (car && !car->removed()) car->play(1, 12, true);
  goButton->isVisible = false;
  slider->isVisible = false;
  startWatcher();
}

void Visit::runStart() {
  // Set before the push, and standstill cleared before the stop detector is added: a leftover true
  // would end the run at its first frame.
  started = true;
  standstill = false;  // a watcher before the push saw the car held, not stopped
  addStopDetector();
  carPush();
}

void Visit::carPush() {
  double vx = anim::carSpeed(meter), vy = 0;
  // Items change the speed through the references, one after another, before it is given to the
  // body.
  for (auto& it : items) it->carPush(*this, vx, vy);
  if (car && !car->removed())
    if (auto* b = eng::physics::bodyOf(car.get())) b->setLinearVelocity(vx, vy);
  addCamera();
}

// ---- the standstill watcher ------------------------------------------------------------------

void Visit::startWatcher(double periodMs) {
  // Cancelling first means that there is one watcher at most, however often a run is started or
  // resumed.
  eng::cancelTimer(watcher);
  watcher = after(periodMs, [this]() { watcherTick(); }, 0);
}

void Visit::watcherTick() {
  if (!runFlag || !car || car->removed()) {
    if (opt.watcherStopsWhenIdle) eng::cancelTimer(watcher);
    return;
  }
  double x = car->x;
  // Moving back by more than 1 since the last tick counts as rolling back: from 900 to 898.5 does,
  // to 899.5 does not. The watcher then stops, and the stop detector alone decides the end. Only
  // an exactly equal x counts as standing still.
  if (x < lastX - 1) {
    reversing = true;
    car->playBackwards(28, 13, true);
    eng::cancelTimer(watcher);
  } else if (x == lastX) {
    car->stop();
    standstill = true;
  }
  lastX = x;
}

// ---- the camera frame handler --------------------------------------------------------------

void Visit::cameraFrame() {
  double x = carX();
  // Keeps the car at screen x 240 while the world has room to scroll. At W 1920 that is for x from
  // 240 to 1680; nearer the edges the world stays where it was.
  if (x > 240 && x < W - 240) world->x = 240 - x;
  for (auto& it : items) it->cameraFrame(*this);
  auto& rs = runState();
  if (!hornDone && x >= hornX) {
    anim::playSound(rs.CarHornSound, 0, channels::kHorn);
    eng::setVolume(channels::kHorn, 0.75);
    hornDone = true;
  }
  // Items may add sounds while the world is built (a speed bump its own).
  if (proximityMarks.size() < proximity.size()) proximityMarks.resize(proximity.size(), false);
  for (std::size_t i = 0; i < proximity.size(); ++i) {
    if (proximityMarks[i]) continue;
    const auto& p = proximity[i];
    // With plus the sound comes after the object, otherwise before it: x 900 and distance 100 give
    // 1000 or 800.
    double at = p.plus ? p.x + p.distance : p.x - p.distance;
    // A sound whose condition does not hold is not marked, so it is tried again each frame and can
    // still play further on.
    if (x >= at && (!p.when || p.when(*this))) {
      anim::playSound(rs.*(p.sound), 0);
      proximityMarks[i] = true;
    }
  }
  if (car && !car->removed()) carVelocity(module.vx, module.vy);
}

// ---- the stop detector -------------------------------------------------------------------------

void Visit::stopDetectorFrame() {
  if (!car || car->removed()) return;
  carVelocity(module.vx, module.vy);
  double vx = module.vx;
  // Each band is entered once in a run and lowers the engine's volume with the speed. A car
  // rolling back is left out, or these frames would replace the backward ones the watcher started.
  if (!reversing) {
    if (vx > 100 && vx < 250 && !bandA) {
      bandA = true;
      eng::setVolume(channels::kRunningEngine, 0.7);
      car->play(13, 28, true);
    } else if (vx <= 100 && !bandB) {
      bandB = true;
      eng::setVolume(channels::kRunningEngine, 0.4);
      car->play(29, 48, true);
    }
  }
  if (vx < opt.wentBackBelow) wentBack = true;
  for (auto& it : items) it->stopDetectorFrame(*this);
  if (gone_ || !stopDetectorId) return;  // an item ended the run or the visit
  // An item that returns true has settled the matter for this frame, and the common test is
  // skipped.
  for (auto& it : items)
    if (it->endOfRunTest(*this)) return;
  if (endOfRunTestCommon()) endOfRun();
}

bool Visit::backAtRest() const { return wentBack && module.vx == 0 && module.vy == 0; }

bool Visit::endOfRunTestCommon() const {
  double x = carX();
  // The run ends when a car that has rolled back moves forward again or comes to rest, when it
  // leaves the road at either end, when it drops below 400, or when the watcher found it standing.
  return (wentBack && (module.vx > 0 || backAtRest())) || x > opt.roadEnd || x < 0 || carY() > 400 || standstill;
}

void Visit::endOfRun() {
  pauseButton->isVisible = false;
  pauseButton->isActive = false;
  eng::stopChannel(channels::kRunningEngine);
  if (car && !car->removed()) car->stop();
  removeSystemListener();
  runFlag = false;
  // Keeps this from running again on the next frame. The pole test follows one second later.
  removeStopDetector();
  for (auto& it : items) it->runEnded(*this);
  checkPosition = [this]() {
    if (!retried) poleTestStep();
  };
  eng::cancelTimer(poleTimer);
  poleTimer = after(1000, [this]() {
    // checkPosition is looked up when the timer fires, so a change to it within that second
    // counts.
    if (checkPosition) checkPosition();
  });
}

// ---- swipe panning --------------------------------------------------------------------------------

bool Visit::swipe(const eng::TouchEvent& e) {
  double X = world->x;
  double d = e.xStart - e.x, r = e.x - e.xStart;
  std::optional<double> to;
  double end = -(W - 480.0);
  // A longer drag pans further: from 30 by 240, from 150 by 480, from 300 by 960, and less than 30
  // does nothing. Near the end the pan stops there: at W 1920 a short drag left takes -600 to
  // -840, but -1300 to -1440. Drags to the right do the same towards 0.
  if (d >= 30 && d < 150) to = X < -(W - 720.0) ? end : X - 240;
  else if (d >= 150 && d < 300) to = X < -(W - 960.0) ? end : X - 480;
  else if (d >= 300) to = X < -(W - 1440.0) ? end : X - 960;
  if (r >= 30 && r < 150) to = X > -240 ? 0 : X + 240;
  else if (r >= 150 && r < 300) to = X > -480 ? 0 : X + 480;
  else if (r >= 300) to = X > -960 ? 0 : X + 960;
  if (to) {
    eng::TweenParams p;
    p.time = 700;
    p.x = *to;
    tween(world, p);
  }
  return false;
}

}  // namespace lvl
