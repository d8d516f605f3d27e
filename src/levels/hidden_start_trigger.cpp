/*
 * Builds an unseen star as a position marker, compares the car with it on each test, and takes it
 * away on firing.
 */
#include "levels/hidden_start_trigger.h"

#include "level/visit.h"
#include "services/anim.h"
#include "services/run_state.h"

namespace lvl {

HiddenStartTrigger::HiddenStartTrigger(Params& p) : x_(p.num("triggerX")), y_(p.num("triggerY", 190)) {}

void HiddenStartTrigger::build(Visit& v) {
  star_ = eng::newImageRect(v.world.get(), "star-big.png", 25, 25);
  star_->x = x_;
  star_->y = y_;
  star_->isVisible = false;
  star_->name = "triggerStar";
}

bool HiddenStartTrigger::test(Visit& v, bool mechanismStarted) {
  if (mechanismStarted || !v.car || v.car->removed()) return false;
  // Before build there is no star, so the configured x is the threshold.
  double sx = star_ ? star_->x : x_;
  if (!(v.car->x >= sx)) return false;
  anim::playSound(runState().StarRatingSound, 0);
  removeStar();
  return true;
}

void HiddenStartTrigger::removeStar() {
  // star_ stays set after removal, so the removed() check makes a repeat call do nothing.
  if (star_ && !star_->removed()) star_->removeSelf();
}

}  // namespace lvl
