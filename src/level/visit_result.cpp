// The pole test and the result flow: counting and scoring a success, the car
// blast of a failure, the banners, the effects and the panels.
#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/particles.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "services/anim_kit.h"
#include "services/run_state.h"

namespace lvl {

// The car must stand between the poles by its whole half width, Carx, on both sides. With poles at
// 1000 and 1200, Carx 59 and no margin, its centre has to lie above 1059 and below 1141; exactly
// 1059 fails. Items can only turn a pass into a failure, not the reverse.
bool Visit::successTest() {
  double x = carX();
  double cx = runState().Carx;
  if (!(x - cx > PL && x + cx + opt.rightMargin < PR)) return false;
  for (auto& it : items)
    if (!it->successCondition(*this)) return false;
  return true;
}

void Visit::poleTestStep() {
  if (retried || gone_) return;
  // Noted before the items are asked and before a failure removes the car, after which carX() and
  // carY() would give 0.
  outcome.tested = true;
  outcome.x = carX();
  outcome.y = carY();
  for (auto& it : items)
    if (it->poleTest(*this)) return;
  if (successTest()) success();
  else failure();
}

void Visit::success() {
  auto& rs = runState();
  module.checkComplete = 1;
  outcome.passed = true;
  endSeconds = eng::wallSeconds();
  {
    // The result's rows go in as one commit, at the end of this block.
    Db::Transaction rows(anim::db());
    anim::calculateTime(anim::kAttemptSuccess, N, startSeconds, endSeconds, pausedSeconds);
    // Tells retryRelease() that this attempt is already counted, so a retry while the banner is up
    // does not add a failed one.
    attemptCounted = true;
    // Saved progress only moves up: replaying level 5 with progress at 12 writes nothing.
    if (progress < N) {
      auto lp = anim::readLevelProgress();
      lp.setLevel(N, rs.mainLevel);
      anim::writeLevelProgress(lp);
    }
    module.carStopPart = PL;
    // The space between the poles is split into equal slices; 200 between them and 10 slices would
    // make each 20 wide. The car's place is rounded down to a whole number first.
    anim::calculateScore(N, PL, (PR - PL) / sliceCount, static_cast<int>(std::floor(carX())), sliceCount,
                         startSeconds, endSeconds, pausedSeconds);
  }
  resultStep();
}

void Visit::failure() {
  // First, because the blast needs the car's position and the car is removed at its end. The
  // record must then be made before resultStep(), which reads checkComplete.
  blastCar();
  recordFailure();
  resultStep();
}

void Visit::blastCar() {
  auto blast = anim::CarBlast(carX(), carY(), W);
  if (blast) hud->insert(blast);
  anim::playSound(runState().CarBlastSound, 0);
  if (car) car->removeSelf();  // takes its body with it
}

void Visit::recordFailure() {
  auto& rs = runState();
  module.checkComplete = 0;
  outcome.passed = false;
  // Saves the progress that build() lowered to a checkpoint, so a failure can set the stored level
  // back: 14 stored with a checkpoint at 10 becomes 10.
  module.levelUpdate = progress;
  progressRecord.setLevel(module.levelUpdate, rs.mainLevel);
  anim::writeLevelProgress(progressRecord);
}

void Visit::resultCommonStart() {
  // Leaves the meter in the module, where the next build() looks for it first.
  if (opt.storesMeter) module.MiterArrowY = meter;
}

// An item that returns true takes over the whole result; the clean-up below, resultShown and the
// flows are then left to it. Only when none does is every item given resultFinal().
void Visit::resultStep() {
  resultCommonStart();
  for (auto& it : items)
    if (it->resultStep(*this)) return;
  for (auto& it : items) it->resultFinal(*this);
  removeCamera();
  removeSwipe();
  removeSystemListener();
  eng::cancelTimer(watcher);
  resultShown = true;
  if (module.checkComplete == 1) successFlow();
  else failureFlow();
}

void Visit::successFlow() {
  auto& rs = runState();
  // Kept within 1 to 3, so a stored 0 still shows the one-star banner and anything above 3 the
  // best one.
  int s = std::clamp(anim::readGameData().playlevelStar, 1, 3);
  outcome.stars = s;
  if (s == 1) {
    anim::playSound(rs.GoodSound, 0);
    banner = eng::newImageRect(root.get(), "good.png", 170, 49);
  } else if (s == 2) {
    anim::playSound(rs.NiceSound, 0);
    banner = eng::newImageRect(root.get(), "perfact.png", 150, 49);
  } else {
    anim::playSound(rs.wellDoneSound, 0);
    banner = eng::newImageRect(root.get(), "awesome.png", 345, 49);
    if (auto fw = anim::fireWorks()) hud->insert(fw);
  }
  banner->x = 240;
  banner->y = 160;
  banner->name = "banner";
  if (auto badge = anim::textCandyAnim()) hud->insert(badge);
  banner->toFront();
  // The banner starts tiny and invisible, and the first tween grows it to full size.
  banner->xScale = banner->yScale = 0.1;
  banner->alpha = 0;

  eng::TweenParams t1;
  t1.time = 500;
  t1.delay = 300;
  t1.alpha = 1;
  t1.xScale = t1.yScale = 1;
  t1.onComplete = [this, s]() {
    if (s == 3)
      if (auto fw = anim::fireWorks()) hud->insert(fw);
  };
  // Stored so that retryRelease() can cancel it.
  resultTweens.push_back(tween(banner, t1));

  // The banner is already at scale 1 by then, so as set here this tween serves as a clock: its
  // end, 3000 + 500 ms from now, brings the panel. Items may alter it before it starts.
  eng::TweenParams t2;
  t2.time = 500;
  t2.delay = 3000;
  t2.xScale = 1;
  t2.onComplete = [this]() {
    anim::playSound(runState().levelCompSound, 0);
    if (retried) return;
    retryButton->isActive = false;
    for (auto& it : items)
      if (it->successPanel(*this)) return;
    successPanelStep();
  };
  for (auto& it : items) it->successBanner(*this, t2);
  resultTweens.push_back(tween(banner, t2));
}

void Visit::successPanelStep() {
  // The score is read back from the level's row through the module's connection; without a row it
  // shows as 0.
  module.db.open(anim::kDatabaseFile);
  std::int64_t score = 0;
  if (auto row = anim::readLevelInfoRow(module.db, N)) score = row->levelScore;
  outcome.score = anim::saturatedInt(score);
  scoreText->setText(art.scoreTextPrefix + std::to_string(score));
  anim::PanelContext ctx = panelContext;
  ctx.pausedSeconds = pausedSeconds;
  auto panel = anim::levelCompleteScreen(ctx);
  panel->name = "levelCompletePanel";
  root->insert(panel);
  panel->toFront();
  eng::TweenParams p;
  p.time = 500;
  p.y = art.completePanelY;
  tween(panel, p);
  outcome.panelShown = true;
}

void Visit::failureFlow() {
  banner = eng::newImageRect(root.get(), "level-failed.png", 365, 42);
  banner->x = 240;
  banner->y = 160;
  banner->name = "banner";
  banner->toFront();
  banner->xScale = banner->yScale = 0.1;
  banner->alpha = 0;
  eng::TweenParams a;
  a.time = 500;
  a.alpha = 1;
  a.xScale = a.yScale = 1;
  a.onComplete = []() { anim::playSound(runState().levelFailSound, 0); };
  tween(banner, a);
  // Both tweens start together on the same banner. The first is done at 500 ms, the second shrinks
  // it from 1000 to 1500 ms and then opens the panel. They are not in resultTweens, so the test of
  // retried is what keeps the panel away after a retry.
  eng::TweenParams b;
  b.time = 500;
  b.delay = 1000;
  b.alpha = 0;
  b.xScale = b.yScale = 0.1;
  b.onComplete = [this]() {
    if (retried) return;
    retryButton->isActive = false;
    failurePanelStep();
  };
  tween(banner, b);
}

void Visit::failurePanelStep() {
  anim::PanelContext ctx = panelContext;
  ctx.pausedSeconds = pausedSeconds;
  // A skipped level counts in the progress (the skip saves it there), so
  // the progress alone says whether the next level is open: a skip that
  // data.db holds and level.txt does not must not open a locked level.
  bool nextAllowed = N <= progress;
  // Items can withhold the next button, but the skip button below depends on the progress alone.
  // With progress 10, failing level 10 offers next and failing level 11 offers the skip; an item's
  // refusal on level 10 brings neither.
  bool offerNext = nextAllowed;
  for (auto& it : items)
    if (!it->failedPanelNext(*this)) offerNext = false;
  auto panel = anim::levelFailed(ctx, offerNext ? 1 : 0);
  panel->name = "levelFailedPanel";
  root->insert(panel);
  panel->toFront();
  eng::TweenParams p;
  p.time = 500;
  p.y = 300;
  tween(panel, p);
  if (!nextAllowed) {
    auto skip = anim::displaySkipButton(ctx);
    skip->name = "skipButtonGroup";
    root->insert(skip);
    tween(skip, p);
  }
  outcome.panelShown = true;
}

}  // namespace lvl
