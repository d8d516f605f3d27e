// The slider control: a track and a thumb that the player drags along it,
// reporting a value between a minimum and a maximum. The power meter of every
// level is one (vertical, 0 to 150); the control knows nothing of the game.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"

namespace lvl {

struct SliderEvent {
  double value = 0;
  std::string id;  // the control's id, "0" when none was given
  std::string phase;  // "press", "moved" or "release"
};

struct SliderOptions {
  std::string track, thumbDefault, thumbOver;  // image files; empty: not drawn
  double minValue = 0, maxValue = 100;
  std::optional<double> value;  // start value; minValue when absent
  bool isVertical = false;
  // onPress / onRelease get the raw touch and are used only without onEvent.
  std::function<bool(const SliderEvent&)> onEvent;
  std::function<bool(const eng::TouchEvent&)> onPress, onRelease;
  double x = 0, y = 0;
  std::string id;
};

class Slider : public eng::Group {
 public:
  explicit Slider(const SliderOptions& o);

  std::shared_ptr<eng::Image> track, thumbDefault, thumbOver;  // thumbs may be null
  double minValue = 0, maxValue = 100, range = 100;
  double value = 0;  // a fraction, never made whole
  bool isVertical = false;
  double thumbMin = 0, thumbMax = 0;  // limits of the thumb's centre along the axis
  bool isFocus = false;
  std::string id;

  // Moves both thumb pictures to p along the axis (relative to the control).
  void placeThumbs(double p);

 private:
  bool handleTouch(const eng::TouchEvent& e);
  std::function<bool(const SliderEvent&)> onEvent_;
  std::function<bool(const eng::TouchEvent&)> onPress_, onRelease_;
};

std::shared_ptr<Slider> newSlider(const SliderOptions& o);

// The sizes the control draws its pictures at, whatever the files' own sizes.
constexpr double kTrackW = 15, kTrackH = 240, kThumbW = 45, kThumbH = 55;

}  // namespace lvl
