// The two-image push button.
#include "button.h"

#include "runtime.h"

namespace eng {

// Builds a group from a default image, an optional second image that starts hidden and an optional
// text, and turns touches on it into press and release callbacks. One touch listener drives it:
// Began sets tracking_ and asks for the finger's focus, Moved swaps the images, and Ended or
// Cancelled gives both up and may report a release. The handlers are copied from the spec into
// public members, and those members are what runs.
Button::Button(ButtonSpec spec) : spec_(std::move(spec)) {
  buttonId = spec_.id;
  name = spec_.id;
  onPress = spec_.onPress;
  onRelease = spec_.onRelease;
  double uw = spec_.defaultW, uh = spec_.defaultH;
  up_ = newImageRect(this, spec_.defaultSrc, uw, uh);
  if (!spec_.overSrc.empty()) {
    double ow = spec_.overW > 0 ? spec_.overW : uw, oh = spec_.overH > 0 ? spec_.overH : uh;
    over_ = newImageRect(this, spec_.overSrc, ow, oh);
    over_->isVisible = false;
  }
  if (!spec_.text.empty()) {
    auto t = newText(this, spec_.text, 0, 0, spec_.font.empty() ? kSystemFont : spec_.font,
                     spec_.textSize > 0 ? spec_.textSize : 14);
    t->x = 0;
    t->y = 0;
    t->color = spec_.textColor;
  }
  addTouchListener([this](const TouchEvent& e) { return handleTouch(e); });
}

bool Button::pressedShown() const { return over_ && over_->isVisible; }

bool Button::handleTouch(const TouchEvent& e) {
  // A handler may drop the last outside reference to the button, so this one lasts until the call
  // returns. The button must be owned by a shared_ptr, or shared_from_this throws.
  auto keep = shared_from_this();
  auto showPressed = [this](bool on) {
    if (!over_) return;
    over_->isVisible = on;
    up_->isVisible = !on;
  };
  switch (e.phase) {
    case Phase::Began: {
      tracking_ = true;
      setFocus(this, e.id);
      showPressed(isActive);
      ButtonEvent ev;
      ev.type = ButtonEvent::Press;
      ev.button = this;
      ev.x = e.x;
      ev.y = e.y;
      auto fn = onPress;  // the handler may remove the button (and clear onPress)
      if (fn) fn(ev);
      return true;
    }
    case Phase::Moved:
      // Without a Began on this button first, a move changes no image but still counts as handled.
      if (tracking_) showPressed(isActive && hitTest(e.x, e.y));
      return true;
    case Phase::Ended:
    case Phase::Cancelled: {
      bool wasTracking = tracking_;
      tracking_ = false;
      showPressed(false);
      setFocus(nullptr, e.id);
      // showPressed(false) has already run, so the end point is tested against the default image
      // and any text, not the pressed image. A cancelled touch reports nothing.
      if (wasTracking && e.phase == Phase::Ended && !removed() && hitTest(e.x, e.y)) {
        ButtonEvent ev;
        ev.type = ButtonEvent::Release;
        ev.button = this;
        ev.x = e.x;
        ev.y = e.y;
        auto fn = onRelease;
        if (fn) fn(ev);
      }
      return true;
    }
  }
  return true;
}

// The spec keeps its own copies of the handlers, so both pairs are cleared; either one alone would
// keep the captured objects alive. The base call comes first and sets removed_, which makes a
// second call return at once.
void Button::removeTree() {
  if (removed_) return;
  Group::removeTree();
  onPress = nullptr;
  onRelease = nullptr;
  spec_.onPress = nullptr;
  spec_.onRelease = nullptr;
}

std::shared_ptr<Button> newButton(Group* parent, ButtonSpec spec) {
  auto b = std::make_shared<Button>(std::move(spec));
  if (parent) parent->insert(b);
  return b;
}

std::shared_ptr<Button> newButton(Group* parent, const std::string& id, const std::string& image, double w,
                                  double h, const std::string& pressed, double pw, double ph, double x, double y,
                                  std::function<void(const ButtonEvent&)> onRelease) {
  ButtonSpec spec;
  spec.id = id;
  spec.defaultSrc = image;
  spec.defaultW = w;
  spec.defaultH = h;
  spec.overSrc = pressed;
  spec.overW = pw;
  spec.overH = ph;
  spec.onRelease = std::move(onRelease);
  auto b = newButton(parent, std::move(spec));
  b->x = x;
  b->y = y;
  return b;
}

}  // namespace eng
