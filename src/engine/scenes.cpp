// The scene manager with popups and the fade, and the modal alert box.
#include <algorithm>
#include <map>

#include "internal.h"
#include "runtime.h"

namespace eng {

namespace {

// The two halves of a fade. At 60 frames a second, 100 ms is 6 frames and 200 ms is 12.
constexpr double kFadeOutMs = 100, kFadeInMs = 200;

struct Pending {
  std::string name;
  Effect effect = Effect::None;
};

// The popup fields are set together and cleared together, and an empty `popup` means none is open.
// Modules are held as raw pointers and are not deleted here, so a registered module must outlive
// its use.
struct Scenes {
  std::map<std::string, SceneModule*> registry;  // survives initEngine
  std::string current;
  GroupPtr currentGroup;
  SceneModule* currentModule = nullptr;
  std::optional<Pending> pending;
  std::string popup;
  GroupPtr popupGroup;
  SceneModule* popupModule = nullptr;
  std::shared_ptr<Rect> fade;
};

// Built on first use, so a scene can be registered before initEngine, even from a static
// initializer.
Scenes& SC() {
  static Scenes s;
  return s;
}

// Looks at direct children only; -1 when the object is not among them.
int indexIn(Group& g, const DisplayObject* o) {
  for (int i = 0; i < g.numChildren(); ++i)
    if (g.child(i).get() == o) return i;
  return -1;
}

// Puts a root group right above the current scene's: with the scene at index 0, the new group goes
// in at 1. During a switch the outgoing scene is still the current one, so its removal afterwards
// leaves the new group in its place.
void insertAboveScene(const GroupPtr& g) {
  auto& sc = SC();
  int at = sc.currentGroup ? indexIn(stage(), sc.currentGroup.get()) : -1;
  if (at >= 0) {
    stage().insert(at + 1, g);
  } else {
    stage().insert(g);
  }
}

// Runs after the switch is done, so both halves play over the incoming scene. A fade still running
// is replaced: its rectangle is removed, which ends its tween without completion.
void startFade() {
  auto& sc = SC();
  if (sc.fade) sc.fade->removeSelf();
  auto r = newRect(&overlay(), 0, 0, kStageWidth, kStageHeight);
  r->fill = Color{0, 0, 0, 1};
  r->alpha = 0;
  r->name = "sceneFade";
  sc.fade = r;
  TweenParams out;
  out.time = kFadeOutMs;
  out.alpha = 1;
  // The callbacks hold the rectangle weakly, so a waiting tween callback does not by itself keep a
  // removed one alive.
  std::weak_ptr<Rect> weak = r;
  out.onComplete = [weak] {
    auto f = weak.lock();
    if (!f || f->removed()) return;
    TweenParams in;
    in.time = kFadeInMs;
    in.alpha = 0;
    in.onComplete = [weak] {
      auto f2 = weak.lock();
      if (f2) f2->removeSelf();
      // Only this fade's own entry is cleared; a newer fade may have taken its place.
      if (SC().fade == f2) SC().fade.reset();
    };
    tweenTo(f, in);
  };
  tweenTo(r, out);
}

// The state is cleared before any scene code runs, so an unloadMe() that calls closePopup() finds
// no popup and returns at once instead of unloading twice.
void closePopupNow() {
  auto& sc = SC();
  if (sc.popup.empty()) return;
  auto g = sc.popupGroup;
  auto* m = sc.popupModule;
  sc.popup.clear();
  sc.popupGroup.reset();
  sc.popupModule = nullptr;
  if (g) g->removeSelf();
  if (m) m->unloadMe();
}

// The name is looked up first, so an unknown one leaves the scene and its popup as they were.
// While create() runs, currentScene() still gives the outgoing name; by the time the old module's
// unloadMe() runs, it gives the new one.
void switchTo(const Pending& p) {
  auto& sc = SC();
  auto it = sc.registry.find(p.name);
  if (it == sc.registry.end() || !it->second) {
    logLine("scene switch: no scene named " + p.name);
    return;
  }
  closePopupNow();
  SceneModule* incoming = it->second;
  GroupPtr g = incoming->create();
  if (!g) g = std::make_shared<Group>();
  g->name = p.name;
  insertAboveScene(g);
  GroupPtr oldGroup = sc.currentGroup;
  SceneModule* oldModule = sc.currentModule;
  sc.current = p.name;
  sc.currentGroup = g;
  sc.currentModule = incoming;
  if (oldGroup) oldGroup->removeSelf();
  if (oldModule) oldModule->unloadMe();
  trace("scene " + p.name);
  if (p.effect == Effect::Fade) startFade();
}

// ---- alert state ----
struct Alert {
  bool open = false;
  AlertInfo info;
  std::function<void(int)> onButton;
  GroupPtr group;
  std::vector<std::shared_ptr<Rect>> buttons;
  std::map<int, int> pressed;  // finger -> button index where it began
};

Alert& AL() {
  static Alert a;
  return a;
}

// The 1-based button under the point, as the callback counts them, or 0 for none.
int alertButtonAt(double x, double y) {
  auto& a = AL();
  for (size_t i = 0; i < a.buttons.size(); ++i)
    if (a.buttons[i]->hitTest(x, y)) return static_cast<int>(i) + 1;
  return 0;
}

// Escapes quotes, backslashes and newlines, so an alert's trace stays on one line and its parts
// can be told apart.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Splits a message into lines that fit the box.
std::vector<std::string> wrap(const std::string& text, double size, double maxW) {
  // Fills lines greedily, word by word. Runs of spaces shrink to one, while newlines are kept:
  // "a\n\nb" gives "a", "" and "b".
  std::vector<std::string> lines;
  std::string line, word;
  auto fits = [&](const std::string& s) {
    double w, h;
    measureText(kSystemFont, size, s, w, h);
    return w <= maxW;
  };
  auto flushWord = [&] {
    if (word.empty()) return;
    std::string cand = line.empty() ? word : line + " " + word;
    // A word too wide for the box gets a line to itself and is not broken.
    if (fits(cand) || line.empty()) {
      line = cand;
    } else {
      lines.push_back(line);
      line = word;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flushWord();
    } else if (c == '\n') {
      flushWord();
      lines.push_back(line);
      line.clear();
    } else {
      word += c;
    }
  }
  flushWord();
  // Empty text still gives one line, so the box keeps room for a message.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void buildAlert() {
  auto& a = AL();
  const double boxW = 320, pad = 12, titleSize = 17, msgSize = 14, btnH = 34;
  auto g = newGroup(&overlay());
  g->name = "alert";
  auto dim = newRect(g.get(), 0, 0, kStageWidth, kStageHeight);
  dim->fill = Color{0, 0, 0, 0.5};
  dim->name = "alertDim";
  auto lines = wrap(a.info.message, msgSize, boxW - 2 * pad);
  double lineH = msgSize * 1.3;
  // With a one-line message: 12 + 23.8 + 18.2 + 12 + 34 + 12 = 112, so the top is at (320 - 112) /
  // 2 = 104.
  double boxH = pad + titleSize * 1.4 + lines.size() * lineH + pad + btnH + pad;
  double left = (kStageWidth - boxW) / 2, top = (kStageHeight - boxH) / 2;
  auto box = newRect(g.get(), left, top, boxW, boxH);
  box->fill = Color{38, 38, 42, 0.97};
  box->stroke = Color{200, 200, 200, 1};
  box->strokeWidth = 1;
  box->name = "alertBox";
  double y = top + pad;
  auto title = newText(g.get(), a.info.title, 0, y, "Arial-BoldMT", titleSize);
  title->x = kStageWidth / 2;
  title->name = "alertTitle";
  y += titleSize * 1.4;
  for (auto& l : lines) {
    auto t = newText(g.get(), l, 0, y, kSystemFont, msgSize);
    t->x = kStageWidth / 2;
    t->color = Color{220, 220, 220, 1};
    t->name = "alertMessage";
    y += lineH;
  }
  y += pad;
  // At least 1, since the width below divides by it. Two buttons are (320 - 24 - 8) / 2 = 144 wide
  // each.
  size_t n = std::max<size_t>(a.info.buttons.size(), 1);
  double gap = 8, bw = (boxW - 2 * pad - gap * (n - 1)) / n;
  a.buttons.clear();
  for (size_t i = 0; i < a.info.buttons.size(); ++i) {
    double bl = left + pad + i * (bw + gap);
    auto b = newRect(g.get(), bl, y, bw, btnH);
    b->fill = Color{70, 70, 78, 1};
    b->stroke = Color{150, 150, 160, 1};
    b->strokeWidth = 1;
    b->name = "alertButton";
    b->buttonId = "alertButton" + std::to_string(i + 1);
    // Kept in the order of info.buttons, because alertButtonAt() turns the position into the
    // answer.
    a.buttons.push_back(b);
    auto t = newText(g.get(), a.info.buttons[i], 0, 0, "Arial-BoldMT", 15);
    t->x = bl + bw / 2;
    t->y = y + btnH / 2;
    t->name = "alertButtonLabel";
  }
  a.group = g;
}

}  // namespace

namespace detail {

// Drops the references without calling unloadMe(); the registry is left alone.
void resetScenes() {
  auto& sc = SC();
  sc.current.clear();
  sc.currentGroup.reset();
  sc.currentModule = nullptr;
  sc.pending.reset();
  sc.popup.clear();
  sc.popupGroup.reset();
  sc.popupModule = nullptr;
  sc.fade.reset();
}

void endOfFrameScenes() {
  auto& sc = SC();
  if (!sc.pending) return;
  // Copied, because the reset destroys the original. Resetting after the switch would lose a
  // request made by create().
  Pending p = *sc.pending;
  sc.pending.reset();  // a switch asked for by create() waits for the next frame
  switchTo(p);
}

// Closes the box without running its callback.
void resetAlerts() {
  auto& a = AL();
  if (a.group) a.group->removeSelf();
  a = Alert{};
}

void alertTouch(const TouchEvent& e) {
  auto& a = AL();
  if (!a.open) return;
  if (e.phase == Phase::Began) {
    a.pressed[e.id] = alertButtonAt(e.x, e.y);
  } else if (e.phase == Phase::Ended) {
    // A finger that went down before the alert opened has no entry and counts as 0, so lifting it
    // over a button answers nothing. Pressing button 1 and releasing on 2 does nothing either.
    int began = a.pressed.count(e.id) ? a.pressed[e.id] : 0;
    a.pressed.erase(e.id);
    int now = alertButtonAt(e.x, e.y);
    if (began > 0 && began == now) answerAlert(now);
  } else if (e.phase == Phase::Cancelled) {
    a.pressed.erase(e.id);
  }
}

void alertTap(double x, double y) {
  // With no alert open the button list is empty, so nothing is hit.
  int b = alertButtonAt(x, y);
  if (b > 0) answerAlert(b);
}

}  // namespace detail

// ---- scenes -------------------------------------------------------------------------------

void registerScene(const std::string& name, SceneModule* module) { SC().registry[name] = module; }

bool sceneRegistered(const std::string& name) {
  auto it = SC().registry.find(name);
  return it != SC().registry.end() && it->second;
}

void gotoScene(const std::string& name, Effect effect) {
  auto& sc = SC();
  // Once a switch is pending, the latest request replaces it, even one for the current scene: in
  // "a", asking for "b" and then "a" builds "a" anew.
  if (name == sc.current && !sc.pending) {
    logLine("scene switch to the current scene " + name + " ignored");
    return;
  }
  sc.pending = Pending{name, effect};
}

std::string currentScene() { return SC().current; }

// Works at once, unlike gotoScene(). An unknown name leaves an open popup as it is, and
// currentPopup() is empty while create() runs.
void showPopup(const std::string& name) {
  auto& sc = SC();
  auto it = sc.registry.find(name);
  if (it == sc.registry.end() || !it->second) {
    logLine("popup: no scene named " + name);
    return;
  }
  closePopupNow();
  GroupPtr g = it->second->create();
  if (!g) g = std::make_shared<Group>();
  g->name = name;
  insertAboveScene(g);
  sc.popup = name;
  sc.popupGroup = g;
  sc.popupModule = it->second;
  trace("popup " + name);
}

void closePopup() { closePopupNow(); }

std::string currentPopup() { return SC().popup; }

// ---- alerts --------------------------------------------------------------------------------

bool showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int)> onButton) {
  auto& a = AL();
  if (a.open) {
    logLine("alert \"" + title + "\" not shown: another alert is open");
    return false;
  }
  a.open = true;
  a.info = AlertInfo{title, message, buttons};
  a.onButton = std::move(onButton);
  a.pressed.clear();
  buildAlert();
  std::string line = "alert ";
  line += quoted(title);
  line += ' ';
  line += quoted(message);
  for (auto& b : buttons) {
    line += ' ';
    line += quoted(b);
  }
  trace(line);
  return true;
}

bool alertOpen() { return AL().open; }

std::optional<AlertInfo> openAlert() {
  if (!AL().open) return std::nullopt;
  return AL().info;
}

bool answerAlert(int button) {
  auto& a = AL();
  if (!a.open) return false;
  // A number out of range leaves the alert open.
  if (button < 1 || button > static_cast<int>(a.info.buttons.size())) return false;
  // The callback and group are taken out and the alert is reset before the callback runs, so the
  // callback may open another alert without being refused or having it wiped.
  auto cb = std::move(a.onButton);
  auto g = a.group;
  a = Alert{};
  if (g) g->removeSelf();
  if (cb) cb(button);
  return true;
}

}  // namespace eng
