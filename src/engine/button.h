// Two-image push button. A press is reported when a touch begins on the
// button, a release when that touch ends inside it, whatever isActive says;
// isActive only decides whether the pressed image shows. Handlers decide for
// themselves whether to act on an inactive button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display.h"

namespace eng {

struct ButtonEvent {
  enum Type { Press, Release } type = Press;
  class Button* button = nullptr;
  double x = 0, y = 0;
};

struct ButtonSpec {
  std::string id;
  std::string defaultSrc;  double defaultW = 0, defaultH = 0;
  std::string overSrc;     double overW = 0, overH = 0;
  std::function<void(const ButtonEvent&)> onPress;
  std::function<void(const ButtonEvent&)> onRelease;
  // Optional text drawn over the images.
  std::string text; std::string font; double textSize = 0; Color textColor;
};

class Button : public Group {
 public:
  explicit Button(ButtonSpec spec);
  bool isActive = true;
  const std::string& id() const { return spec_.id; }
  bool pressedShown() const;
  std::function<void(const ButtonEvent&)> onPress, onRelease;
 protected:
  // Removal also drops the handlers (they often hold the panel that holds the button).
  void removeTree() override;
 private:
  bool handleTouch(const TouchEvent& e);
  ButtonSpec spec_;
  std::shared_ptr<Image> up_, over_;
  bool tracking_ = false;
};

// Centred at (0, 0) of its own group; place it with x/y.
std::shared_ptr<Button> newButton(Group* parent, ButtonSpec spec);
// The common case: a default and a pressed image, centred at (x, y).
std::shared_ptr<Button> newButton(Group* parent, const std::string& id, const std::string& image, double w,
                                  double h, const std::string& pressed, double pw, double ph, double x, double y,
                                  std::function<void(const ButtonEvent&)> onRelease = nullptr);

}  // namespace eng
