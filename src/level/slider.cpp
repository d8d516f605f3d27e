#include "level/slider.h"

#include <algorithm>

#include "engine/runtime.h"

namespace lvl {

Slider::Slider(const SliderOptions& o)
    : minValue(o.minValue),
      maxValue(o.maxValue),
      range(o.maxValue - o.minValue),
      value(o.value.value_or(o.minValue)),
      isVertical(o.isVertical),
      id(o.id.empty() ? "0" : o.id),
      onEvent_(o.onEvent),
      onPress_(o.onPress),
      onRelease_(o.onRelease) {
  name = "slider";
  // The pictures are drawn at fixed sizes centred on the origin; a vertical
  // track stands 240 high, a horizontal one lies 240 wide.
  double tw = isVertical ? kTrackW : kTrackH, th = isVertical ? kTrackH : kTrackW;
  if (!o.track.empty()) {
    track = eng::newImageRect(this, o.track, tw, th);
    track->x = 0, track->y = 0;
  }
  if (!o.thumbDefault.empty()) {
    thumbDefault = eng::newImageRect(this, o.thumbDefault, kThumbW, kThumbH);
    thumbDefault->x = 0, thumbDefault->y = 0;
  }
  if (!o.thumbOver.empty()) {
    thumbOver = eng::newImageRect(this, o.thumbOver, kThumbW, kThumbH);
    thumbOver->x = 0, thumbOver->y = 0;
    thumbOver->isVisible = false;
  }
  // Thumb limits measured before the control is moved: the track's edge less
  // the thumb's edge along the axis (-92.5 and +92.5 with the fixed sizes).
  double trackHalf = (isVertical ? th : tw) / 2;
  double thumbHalf = (isVertical ? kThumbH : kThumbW) / 2;
  thumbMin = -trackHalf + thumbHalf;
  thumbMax = trackHalf - thumbHalf;
  x = o.x;
  y = o.y;
  addTouchListener([this](const eng::TouchEvent& e) { return handleTouch(e); });
}

void Slider::placeThumbs(double p) {
  for (auto* t : {thumbDefault.get(), thumbOver.get()}) {
    if (!t) continue;
    if (isVertical) t->y = p; else t->x = p;
  }
}

bool Slider::handleTouch(const eng::TouchEvent& e) {
  bool result = true;
  if (e.phase == eng::Phase::Began) {
    if (thumbOver) {
      thumbOver->isVisible = true;
      if (thumbDefault) thumbDefault->isVisible = false;
    }
    if (onEvent_) result = onEvent_({value, id, "press"});
    else if (onPress_) result = onPress_(e);
    eng::setFocus(this, e.id);
    isFocus = true;
    return result;
  }
  if (!isFocus) return true;
  // The control's origin on the stage.
  double ox = 0, oy = 0;
  stageTransform().apply(refX(), refY(), ox, oy);
  double p = isVertical ? e.y - oy : e.x - ox;
  p = std::clamp(p, thumbMin, thumbMax);
  placeThumbs(p);
  double before = value;
  value = (p - thumbMin) / (thumbMax - thumbMin) * range + minValue;
  if (e.phase == eng::Phase::Moved) {
    if (value != before && onEvent_) result = onEvent_({value, id, "moved"});
    return result;
  }
  // Ended or cancelled.
  if (thumbDefault) thumbDefault->isVisible = true;
  if (thumbOver) thumbOver->isVisible = false;
  if (e.phase == eng::Phase::Ended) {
    if (onEvent_) result = onEvent_({value, id, "release"});
    else if (onRelease_) result = onRelease_(e);
  }
  eng::setFocus(nullptr, e.id);
  isFocus = false;
  return result;
}

std::shared_ptr<Slider> newSlider(const SliderOptions& o) { return std::make_shared<Slider>(o); }

}  // namespace lvl
