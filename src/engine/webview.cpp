/*
 * Keeps one shared popup record. showWebPopup closes any earlier popup, builds a panel on the
 * overlay, puts the first address to the listener through navigateWebPopup and, if it is allowed,
 * passes it to openUrl. showWebPopup and cancelWebPopup both raise the generation, which tells
 * code returning from a listener whether its popup is still current.
 */
#include "engine/webview.h"

#include <memory>

#include "engine/display.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace eng {

namespace {

struct WebPopup {
  bool open = false;
  int generation = 0;
  UrlRequestListener listener;
  std::string address;
  GroupPtr panel;
};

WebPopup& W() {
  static WebPopup w;
  return w;
}

// What stands where the page would be drawn; it takes the touches a real
// view would take.
GroupPtr buildPanel(double x, double y, double w, double h) {
  auto g = newGroup(&overlay());
  g->name = "webPopup";
  auto r = newRect(g.get(), x, y, w, h);
  r->fill = Color{240, 240, 240, 1};
  auto t = newText(g.get(), "The page is open in your web browser.", x + 10, y + 10, kSystemFont, 14);
  t->color = Color{60, 60, 60, 1};
  g->addTouchListener([](const TouchEvent&) { return true; });
  g->addTapListener([](const TapEvent&) { return true; });
  return g;
}

}  // namespace

void showWebPopup(double x, double y, double w, double h, const std::string& url, UrlRequestListener listener) {
  cancelWebPopup();
  auto& s = W();
  s.open = true;
  int gen = ++s.generation;
  s.listener = std::move(listener);
  s.address.clear();
  s.panel = buildPanel(x, y, w, h);
  trace("webview open");
  if (navigateWebPopup(url) && s.open && s.generation == gen) openUrl(url);
}

void cancelWebPopup() {
  auto& s = W();
  if (!s.open) return;
  s.open = false;
  ++s.generation;
  s.listener = nullptr;
  s.address.clear();
  if (s.panel && !s.panel->removed()) s.panel->removeSelf();
  s.panel.reset();
  trace("webview close");
}

bool webPopupOpen() {
  auto& s = W();
  // A new engine drops the overlay and with it the panel.
  if (s.open && s.panel && s.panel->removed()) {
    // The address is left as it is: webPopupAddress asks this function first, and the next
    // showWebPopup clears it.
    s.open = false;
    s.listener = nullptr;
    s.panel.reset();
  }
  return s.open;
}

std::string webPopupAddress() { return webPopupOpen() ? W().address : ""; }

bool navigateWebPopup(const std::string& url) {
  if (!webPopupOpen()) return false;
  auto& s = W();
  int gen = s.generation;
  // The copy keeps the function object alive if cancelWebPopup clears the stored one during the
  // call.
  UrlRequestListener l = s.listener;  // the listener may close or replace the view
  bool allow = l ? l(url) : true;
  // With gen 1, a listener that cancels leaves open false; one that shows another popup leaves
  // open true but generation 3, which only the number reveals.
  if (!s.open || s.generation != gen) return false;
  if (!allow) return false;
  s.address = url;
  return true;
}

}  // namespace eng
