// Hidden start trigger: an invisible star ("star-big.png" 25 x 25, never
// shown) that starts a timed mechanism early. Every stop-detector frame in
// which the mechanism has not started and the car's centre x has reached the
// star's x, the trigger fires once: StarRatingSound plays and the star leaves
// the world group; the mechanism then runs its start step. Only the star's x
// counts; its y has no effect. The mechanism's started flag keeps it from
// firing twice, and a start by the mechanism's own timer removes the star.
//
// A mechanism item (drawbridge, breaking bridge) holds one, builds its star
// right before its own objects and tests it in its stopDetectorFrame hook.
// Pause, resume, suspend, retry and the result do nothing to it: the stop
// detector runs only while the car drives.
#pragma once

#include <memory>

#include "engine/display.h"
#include "level/item.h"

namespace lvl {

class Visit;

class HiddenStartTrigger {
 public:
  HiddenStartTrigger(double x, double y) : x_(x), y_(y) {}
  // Reads "triggerX" and "triggerY" of the mechanism's parameters.
  explicit HiddenStartTrigger(Params& p);

  void build(Visit& v);
  // The stop detector's test; true in the frame in which it fires (the sound
  // played and the star removed), after which the caller starts its mechanism.
  bool test(Visit& v, bool mechanismStarted);
  void removeStar();
  const std::shared_ptr<eng::Image>& star() const { return star_; }

 private:
  double x_, y_;
  std::shared_ptr<eng::Image> star_;
};

}  // namespace lvl
