// The run time: clock, timers, tweens, per-frame listeners, input and touch
// dispatch, application events and keys, the frame loop, trace and the
// engine's lifetime. Scenes and alerts live in scenes.cpp.
#include "runtime.h"

#include <signal.h>
#include <time.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>

#include "audio.h"
#include "internal.h"
#include "particles.h"
#include "physics.h"
#include "saves.h"
#include "sprite.h"

namespace eng {

// Advances the game in fixed steps of a simulated clock and calls back everything that waits on
// it. Game code and back end mostly just change one shared State; stepFrame then passes the queued
// input to alerts, display objects and screen listeners, and after that runs frame listeners,
// timers, tweens, physics, sprites, particles and scenes, in that order. Callbacks may add, cancel
// or reset things while a loop is running, so the loops work on copies, hold handles and watch a
// reset count. initEngine sets up the configuration and a clean state, shutdownEngine flushes
// saves and empties it. A first stop signal only leaves a mark, which the next frame turns into
// the exit event.
class Timer {
 public:
  double delay = 0, due = 0;
  int iterations = 1, count = 0;
  std::int64_t createdFrame = 0;
  std::function<void(const TimerEvent&)> fn;
  std::weak_ptr<DisplayObject> owner;
  bool hasOwner = false;
  bool active = true;
  bool ownerGone() const {
    if (!hasOwner) return false;
    auto o = owner.lock();
    return !o || o->removed();
  }
};

// One running change of an object's properties. The object is held weakly, so a tween does not
// keep it alive; runTweens drops the tween once the object is gone or removed.
class Tween {
 public:
  std::weak_ptr<DisplayObject> obj;
  TweenParams p;
  double begin = 0;
  bool started = false, active = true;
  // Start values, read from the object on the tween's first active frame and not when it is made,
  // so a delayed tween starts from wherever the object is by then.
  double sx = 0, sy = 0, sxs = 1, sys = 1, sa = 1, sr = 0;
  bool objGone() const {
    auto o = obj.lock();
    return !o || o->removed();
  }
};

namespace {

// Slack for comparing clock values, which are fractions such as 1000/3: without it a rounding
// error could make something due now wait one more frame.
constexpr double kEps = 1e-6;
constexpr double kTapSlop = 10;  // a touch that ends this near its start is also a tap

// One queued input of any kind. The type decides which fields count: Touch uses phase, position
// and id, Tap the position, Key the key and phase, System only sys.
struct Input {
  enum Type { Touch, Tap, Key, System } type = Touch;
  Phase phase = Phase::Began;
  double x = 0, y = 0;
  int id = 0;
  std::string key;
  SystemEventType sys = SystemEventType::Start;
};

// Kept per touch id from its first event until it ends or is cancelled, so later events can report
// where the touch started.
struct Finger {
  double xStart = 0, yStart = 0;
  bool toAlert = false;  // began while an alert was open: the alert owns it
};

struct State {
  EngineConfig cfg;
  GroupPtr stage, overlay;
  std::int64_t frames = 0;
  double now = 0;
  bool inFrame = false;
  std::vector<TimerHandle> timers;
  std::vector<TweenHandle> tweens;
  // The listener maps are ordered by id and ids only grow, so listeners run in the order they were
  // added.
  std::map<int, std::function<void()>> frameListeners;
  // One counter serves all the listener maps. A reset leaves it alone, so an id kept from before
  // the reset cannot remove a newer listener.
  int nextId = 1;
  std::map<int, TouchListener> screenTouch;
  std::map<int, TapListener> screenTap;
  std::map<int, std::function<void(SystemEventType)>> systemListeners;
  std::map<int, std::function<bool(const KeyEvent&)>> keyListeners;
  // Plain pointers that do not own their objects: detail::objectRemoved has to take an object out
  // of here before it dies.
  std::map<int, DisplayObject*> focus;
  std::map<int, Finger> fingers;
  std::deque<Input> queue;
  bool exitRequested = false, exitSent = false;
  std::mt19937_64 rng{1};
  std::vector<std::string> traceLines;
  bool initialised = false;
  std::uint64_t resets = 0;  // a frame's loops stop when the engine is reset under them
  // Objects still held by the stage or overlay are destroyed after this body has run, and may call
  // objectRemoved. The flag is a static outside the instance, so it can still be read then.
  ~State() { alive = false; }
  static inline bool alive = true;
};

State& S() {
  static State s;
  return s;
}

void ensureRoots() {
  auto& s = S();
  if (!s.stage) s.stage = std::make_shared<Group>();
  if (!s.overlay) s.overlay = std::make_shared<Group>();
}

// Objects with listeners of the wanted kind under a stage point, front first.
// A group comes after its children (the event bubbles up to it).
void collectHits(DisplayObject* o, double x, double y, bool tap, std::vector<DisplayObject*>& out) {
  if (!o->isVisible || o->removed()) return;
  if (o->kind() == Kind::Group) {
    // Only looked at: the hit tests change nothing.
    const auto& kids = static_cast<Group*>(o)->children();
    // Children are walked from last to first. With children A and B in that order, the result is
    // B, A and then the group itself; a hidden group hides its whole subtree from input.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(it->get(), x, y, tap, out);
  }
  bool has = tap ? o->hasTapListeners() : o->hasTouchListeners();
  if (has && o->hitTest(x, y)) out.push_back(o);
}

// Overlay hits come before stage hits. The pointers are turned into owning ones before any
// listener runs, so a listener that deletes an object further down the list leaves that entry
// valid.
std::vector<ObjPtr> hitList(double x, double y, bool tap) {
  auto& s = S();
  std::vector<DisplayObject*> raw;
  collectHits(s.overlay.get(), x, y, tap, raw);
  collectHits(s.stage.get(), x, y, tap, raw);
  std::vector<ObjPtr> out;
  for (auto* o : raw) out.push_back(o->shared_from_this());
  return out;
}

void dispatchTapAt(double x, double y) {
  auto& s = S();
  TapEvent e;
  e.x = x;
  e.y = y;
  for (auto& o : hitList(x, y, true)) {
    // Checked again here because a listener called earlier in this loop may have removed or hidden
    // the object after the list was made.
    if (o->removed() || !o->effectivelyVisible()) continue;
    if (o->dispatchTap(e)) return;
  }
  // Walks a copy, as listeners may change the map. The lookup by id skips those removed meanwhile,
  // and those added meanwhile do not see this tap.
  auto ls = s.screenTap;
  for (auto& [id, l] : ls) {
    if (!S().screenTap.count(id)) continue;
    if (l(e)) return;
  }
}

// Routes one touch event to the first taker: the alert, then the object with focus, then the
// objects under the point, then the screen listeners. A short touch may send a tap afterwards.
void dispatchTouchInput(const Input& in, bool tapFollows) {
  auto& s = S();
  TouchEvent e;
  e.phase = in.phase;
  e.x = in.x;
  e.y = in.y;
  e.id = in.id;
  if (in.phase == Phase::Began) {
    Finger f;
    f.xStart = in.x;
    f.yStart = in.y;
    f.toAlert = alertOpen();
    s.fingers[in.id] = f;
  } else if (!s.fingers.count(in.id)) {
    Finger f;
    f.xStart = in.x;
    f.yStart = in.y;
    f.toAlert = alertOpen();
    s.fingers[in.id] = f;
  }
  // A copy, because the entry is erased below when the touch ends, before the listeners run.
  Finger finger = s.fingers[in.id];
  e.xStart = finger.xStart;
  e.yStart = finger.yStart;
  bool ending = in.phase == Phase::Ended || in.phase == Phase::Cancelled;
  // Measured in a straight line from the start: from (100, 100) to (106, 108) is exactly 10 and
  // still a tap, to (108, 108) is about 11.3 and is not.
  bool isTap = !tapFollows && in.phase == Phase::Ended &&
               std::hypot(in.x - finger.xStart, in.y - finger.yStart) <= kTapSlop;
  if (ending) s.fingers.erase(in.id);

  // A touch that began under an alert stays with the alert even after it closes, so the game never
  // gets the tail of a touch it did not see begin. An alert that opens in mid-touch takes over the
  // rest. No tap is made from the touch on this path.
  if (finger.toAlert || alertOpen()) {
    detail::alertTouch(e);
    return;
  }

  // Focus skips the hit test and the screen listeners, so a dragged object keeps getting events
  // after the finger has left its outline.
  auto fit = s.focus.find(in.id);
  if (fit != s.focus.end() && fit->second && !fit->second->removed()) {
    ObjPtr f = fit->second->shared_from_this();
    f->dispatchTouch(e);
  } else {
    bool handled = false;
    for (auto& o : hitList(in.x, in.y, false)) {
      if (o->removed() || !o->effectivelyVisible()) continue;
      if (o->dispatchTouch(e)) {
        handled = true;
        break;
      }
      // A listener may have taken focus without reporting the touch handled.
      auto f2 = s.focus.find(in.id);
      if (f2 != s.focus.end() && f2->second) {
        handled = true;
        break;
      }
    }
    if (!handled) {
      auto ls = s.screenTouch;
      for (auto& [id, l] : ls) {
        if (!S().screenTouch.count(id)) continue;
        if (l(e)) break;
      }
    }
  }
  // Released only after dispatch, so that the object with focus still receives the end of its
  // touch.
  if (ending) s.focus.erase(in.id);
  // The alert is asked for again because a listener of this very touch may have opened one, and
  // the tap must not go through to what lies beneath.
  if (isTap && !alertOpen()) dispatchTapAt(in.x, in.y);
}

// Tells the system listeners about the exit once; exitSent blocks repeats until a reset.
// exitRequested is set as well, so that runFor stops when the exit came from a signal or an
// injected event.
void sendExitEvent() {
  auto& s = S();
  if (s.exitSent) return;
  s.exitSent = true;
  s.exitRequested = true;
  trace("exit");
  auto ls = s.systemListeners;
  for (auto& [id, l] : ls)
    if (S().systemListeners.count(id)) l(SystemEventType::Exit);
  // Comes after the listeners, so that what they save on exit is included.
  flushSaves();
}

void processInput() {
  auto& s = S();
  if (s.queue.empty()) return;
  std::deque<Input> q;
  // Takes the whole batch at once: input injected by a listener lands in the emptied queue and
  // waits for the next frame.
  q.swap(s.queue);
  for (size_t i = 0; i < q.size(); ++i) {
    const Input& in = q[i];
    switch (in.type) {
      case Input::Touch: {
        // A back end that injects its own tap right after the touch's end
        // gets that one tap, not a second one made from the touch.
        bool tapFollows = false;
        if (in.phase == Phase::Ended)
          for (size_t k = i + 1; k < q.size() && !tapFollows; ++k)
            tapFollows = q[k].type == Input::Tap && std::hypot(q[k].x - in.x, q[k].y - in.y) <= kTapSlop;
        dispatchTouchInput(in, tapFollows);
        break;
      }
      case Input::Tap:
        if (alertOpen()) {
          detail::alertTap(in.x, in.y);
        } else {
          dispatchTapAt(in.x, in.y);
        }
        break;
      case Input::Key: {
        KeyEvent k;
        k.keyName = in.key;
        k.phase = in.phase;
        bool handled = false;
        auto ls = s.keyListeners;
        for (auto& [id, l] : ls) {
          if (!S().keyListeners.count(id)) continue;
          if (l(k)) {
            handled = true;
            break;
          }
        }
        // The default for an unhandled back key, on release only. stepFrame sends the exit event
        // at the end of this same frame.
        if (!handled && k.keyName == "back" && k.phase == Phase::Ended) requestExit();
        break;
      }
      case Input::System:
        if (in.sys == SystemEventType::Exit) {
          sendExitEvent();
        } else {
          auto ls = s.systemListeners;
          for (auto& [id, l] : ls)
            if (S().systemListeners.count(id)) l(in.sys);
          // A suspended application may be ended without a word.
          if (in.sys == SystemEventType::Suspend) flushSaves();
        }
        break;
    }
  }
}

void runFrameListeners() {
  auto& s = S();
  if (s.frameListeners.empty()) return;
  // Listeners added meanwhile wait for the next frame: their ids come later.
  const int last = s.frameListeners.rbegin()->first;
  for (auto it = s.frameListeners.begin(); it != s.frameListeners.end() && it->first <= last;) {
    const int id = it->first;
    // Taken out while it runs, as the listener may remove itself.
    std::function<void()> fn;
    fn.swap(it->second);
    if (fn) fn();
    auto& now = S().frameListeners;
    // Put back only if the entry still exists and is still empty. If the listener removed itself
    // or reset the engine, the entry is gone and fn dies here, after the call has returned.
    if (auto back = now.find(id); back != now.end() && !back->second) back->second.swap(fn);
    // Searches by id instead of stepping the iterator, which may point to an erased entry by now.
    it = now.upper_bound(id);
  }
}

void runTimers() {
  auto& s = S();
  const std::uint64_t resets = s.resets;
  // Timers made while firing are added behind: they wait for the next frame.
  const size_t count = s.timers.size();
  for (size_t i = 0; i < count; ++i) {
    // Must come before the indexing below: a reset has emptied the list, so i may lie past its
    // end.
    if (s.resets != resets) return;
    Timer* t = s.timers[i].get();
    if (!t->active) continue;
    if (t->ownerGone()) {
      t->active = false;
      t->fn = nullptr;
      continue;
    }
    // A timer made earlier in this frame, by input or a frame listener, is already within count;
    // this makes it wait for the next frame, even with delay 0.
    if (t->createdFrame >= s.frames) continue;
    if (s.now + kEps < t->due) continue;
    t->count++;
    // An iterations value of 0 means no end. With 3, the third firing is the last, and the timer
    // already reads as inactive while that callback runs.
    bool last = t->iterations > 0 && t->count >= t->iterations;
    if (last) {
      t->active = false;
    } else {
      // Counted from the due time and not from now, so lateness does not add up. There is at most
      // one firing per frame: with frames 50 ms apart and a delay of 20, a timer made at 0 fires
      // at 50, 100 and 150 while its due time goes 20, 40, 60.
      t->due += std::max(t->delay, 0.0);
    }
    TimerEvent ev;
    ev.count = t->count;
    TimerHandle keep = s.timers[i];  // the callback may reset the engine
    auto fn = t->fn;
    if (fn) fn(ev);
    // An ended timer lets go of what its callback holds (handles kept by
    // the game would otherwise keep the callback's captures alive).
    if (!t->active) t->fn = nullptr;
  }
  auto& all = S().timers;
  all.erase(std::remove_if(all.begin(), all.end(), [](const TimerHandle& t) { return !t->active; }),
            all.end());
}

// Sets only the properties the tween was given and leaves the others to the game. From x 10 to 50
// at f 0.25 gives 20.
void applyTween(Tween& t, DisplayObject* o, double f) {
  auto lerp = [f](double a, double b) { return a + (b - a) * f; };
  if (t.p.x) o->x = lerp(t.sx, *t.p.x);
  if (t.p.y) o->y = lerp(t.sy, *t.p.y);
  if (t.p.xScale) o->xScale = lerp(t.sxs, *t.p.xScale);
  if (t.p.yScale) o->yScale = lerp(t.sys, *t.p.yScale);
  if (t.p.alpha) o->alpha = lerp(t.sa, *t.p.alpha);
  if (t.p.rotation) o->rotation = lerp(t.sr, *t.p.rotation);
}

void runTweens() {
  auto& s = S();
  const std::uint64_t resets = s.resets;
  // Tweens made by a tween's end are added behind: they begin next frame.
  const size_t count = s.tweens.size();
  for (size_t i = 0; i < count; ++i) {
    if (s.resets != resets) return;
    Tween* t = s.tweens[i].get();
    if (!t->active) continue;
    auto o = t->obj.lock();
    if (!o || o->removed()) {
      t->active = false;
      t->p.onComplete = nullptr;
      continue;
    }
    // Unlike timers, a tween made earlier in this frame without a delay starts at once: it records
    // its start values now and, if its time is above 0, stands at f 0.
    if (s.now + kEps < t->begin) continue;
    if (!t->started) {
      t->started = true;
      t->sx = o->x;
      t->sy = o->y;
      t->sxs = o->xScale;
      t->sys = o->yScale;
      t->sa = o->alpha;
      t->sr = o->rotation;
    }
    // Measured from begin, not from the first frame that saw it. With begin 50, time 100 and a
    // first frame at 60, f is already 0.1. A time of 0 or less jumps straight to the end and
    // avoids the division.
    double f = t->p.time <= 0 ? 1.0 : std::clamp((s.now - t->begin) / t->p.time, 0.0, 1.0);
    if (f > 1.0 - 1e-9) f = 1.0;
    applyTween(*t, o.get(), f);
    if (f >= 1.0) {
      t->active = false;
      TweenHandle keep = s.tweens[i];  // the end may reset the engine
      // Moved to a local before the call, so that a handle the game keeps no longer holds the
      // callback's captures, and a reset inside the callback does not destroy the function while
      // it runs.
      auto done = std::move(t->p.onComplete);
      t->p.onComplete = nullptr;
      if (done) done();
    }
  }
  auto& all = S().tweens;
  all.erase(std::remove_if(all.begin(), all.end(), [](const TweenHandle& t) { return !t->active; }),
            all.end());
}

// Empties everything except the configuration, the random generator and the id counter. New root
// groups are made at once, so the stage and overlay exist again on return.
void resetState() {
  auto& s = S();
  // Tear the old display list down first: removal hooks may still call in.
  if (s.stage) {
    auto old = s.stage;
    // A copy of the list, because removeSelf changes the children while the loop walks them.
    auto kids = old->children();
    for (auto& c : kids) c->removeSelf();
  }
  if (s.overlay) {
    auto kids = s.overlay->children();
    for (auto& c : kids) c->removeSelf();
  }
  detail::resetAlerts();
  detail::resetScenes();
  s.stage = std::make_shared<Group>();
  s.overlay = std::make_shared<Group>();
  s.frames = 0;
  s.now = 0;
  s.inFrame = false;
  // Cancelled before the lists are cleared: handles the game still holds then read as inactive and
  // let go of their callbacks.
  for (auto& t : s.timers) cancelTimer(t);
  for (auto& t : s.tweens) cancelTween(t);
  s.timers.clear();
  s.tweens.clear();
  s.frameListeners.clear();
  s.screenTouch.clear();
  s.screenTap.clear();
  s.systemListeners.clear();
  s.keyListeners.clear();
  s.focus.clear();
  s.fingers.clear();
  s.queue.clear();
  s.exitRequested = false;
  s.exitSent = false;
  s.traceLines.clear();
  // Tells a runTimers or runTweens loop further up the call stack that its index no longer fits
  // the list.
  s.resets++;
}

}  // namespace

namespace detail {
bool quietTrace = false;
bool isRootGroup(const DisplayObject* o) {
  auto& s = S();
  return o && ((s.stage && o == s.stage.get()) || (s.overlay && o == s.overlay.get()));
}
// Clears the focus of each touch that pointed at this object, which keeps the plain pointers in
// focus from outliving it.
void objectRemoved(DisplayObject* o) {
  if (!State::alive) return;  // the process is ending
  auto& s = S();
  for (auto it = s.focus.begin(); it != s.focus.end();) {
    if (it->second == o) {
      it = s.focus.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace detail

// ---- timers ------------------------------------------------------------------------

TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations,
                             const ObjPtr& owner) {
  auto& s = S();
  auto t = std::make_shared<Timer>();
  t->delay = delayMs;
  // Negative delays count as 0. Due times use the frame clock, so all timers made within one frame
  // share the same starting point.
  t->due = s.now + std::max(delayMs, 0.0);
  // Negative counts become 0, which runTimers treats as endless.
  t->iterations = std::max(iterations, 0);
  t->createdFrame = s.inFrame ? s.frames : s.frames - 1;
  t->fn = std::move(fn);
  if (owner) {
    t->owner = owner;
    t->hasOwner = true;
    // With an owner already removed, the caller gets an inactive handle that is never queued.
    if (owner->removed()) t->active = false;
  }
  if (t->active) s.timers.push_back(t);
  return t;
}

TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations, const ObjPtr& owner) {
  return performWithDelay(
      delayMs, [fn = std::move(fn)](const TimerEvent&) {
        if (fn) fn();
      },
      iterations, owner);
}

void cancelTimer(const TimerHandle& t) {
  if (!t) return;
  t->active = false;
  t->fn = nullptr;  // safe from inside its own callback: the runner holds a copy
}

bool timerActive(const TimerHandle& t) { return t && t->active && !t->ownerGone(); }

int activeTimerCount() {
  const auto& all = S().timers;
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const TimerHandle& t) { return timerActive(t); }));
}

// ---- tweens ----------------------------------------------------------------------------

TweenHandle tweenTo(const ObjPtr& obj, TweenParams p) {
  auto& s = S();
  auto t = std::make_shared<Tween>();
  t->obj = obj;
  t->begin = s.now + std::max(p.delay, 0.0);
  t->p = std::move(p);
  if (!obj || obj->removed()) {
    t->active = false;
    return t;
  }
  s.tweens.push_back(t);
  return t;
}

void cancelTween(const TweenHandle& t) {
  if (!t) return;
  t->active = false;
  t->p.onComplete = nullptr;
}

bool tweenActive(const TweenHandle& t) { return t && t->active && !t->objGone(); }

// ---- per-frame listeners ------------------------------------------------------------------

FrameListenerId addFrameListener(std::function<void()> fn) {
  auto& s = S();
  int id = s.nextId++;
  s.frameListeners[id] = std::move(fn);
  return id;
}

void removeFrameListener(FrameListenerId id) { S().frameListeners.erase(id); }

// ---- stage and touch ------------------------------------------------------------------------

Group& stage() {
  ensureRoots();
  return *S().stage;
}

Group& overlay() {
  ensureRoots();
  return *S().overlay;
}

// Sends all further events of this touch to obj, until the touch ends or the object is removed.
// Null or a removed object gives the focus up.
void setFocus(DisplayObject* obj, int touchId) {
  auto& s = S();
  if (!obj || obj->removed()) {
    s.focus.erase(touchId);
  } else {
    s.focus[touchId] = obj;
  }
}

DisplayObject* focusOf(int touchId) {
  auto& s = S();
  auto it = s.focus.find(touchId);
  return it == s.focus.end() ? nullptr : it->second;
}

int addScreenTouchListener(TouchListener l) {
  int id = S().nextId++;
  S().screenTouch[id] = std::move(l);
  return id;
}
void removeScreenTouchListener(int id) { S().screenTouch.erase(id); }
int addScreenTapListener(TapListener l) {
  int id = S().nextId++;
  S().screenTap[id] = std::move(l);
  return id;
}
void removeScreenTapListener(int id) { S().screenTap.erase(id); }

// ---- clock and random ---------------------------------------------------------------------------

double nowMs() { return S().now; }
std::int64_t frameCount() { return S().frames; }
// Follows the game clock, not the machine's: with startEpoch 1000 and the clock at 2500 ms the
// result is 1002. It stands still between frames.
std::int64_t wallSeconds() {
  return S().cfg.startEpoch + static_cast<std::int64_t>(std::floor(S().now / 1000.0 + kEps));
}
// Keeps the top 53 bits of a draw and scales them by 2 to the power -53, which a double holds
// exactly. The result can be 0 but never 1.
double random01() { return static_cast<double>(S().rng() >> 11) * (1.0 / 9007199254740992.0); }
// Both ends are included and may come in either order. For 1 to 6, span is 6 and the remainder 0
// to 5 is added to 1. The 64-bit arithmetic keeps the full int range from overflowing. It uses up
// one draw even when lo equals hi, so the sequence after a seed depends on the number of calls.
int randomInt(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<std::int64_t>(S().rng() % span));
}
void seedRandom(std::uint64_t seed) { S().rng.seed(seed); }

// ---- application events and keys ------------------------------------------------------------------

SystemListenerId addSystemListener(std::function<void(SystemEventType)> fn) {
  int id = S().nextId++;
  S().systemListeners[id] = std::move(fn);
  return id;
}
void removeSystemListener(SystemListenerId id) { S().systemListeners.erase(id); }
KeyListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn) {
  int id = S().nextId++;
  S().keyListeners[id] = std::move(fn);
  return id;
}
void removeKeyListener(KeyListenerId id) { S().keyListeners.erase(id); }
// Only sets the flag: listeners hear of the exit at the end of the frame, through stepFrame.
void requestExit() { S().exitRequested = true; }
bool exitRequested() { return S().exitRequested; }

// ---- input injection ---------------------------------------------------------------------------------

void injectTouch(Phase phase, double x, double y, int id) {
  Input in;
  in.type = Input::Touch;
  in.phase = phase;
  in.x = x;
  in.y = y;
  in.id = id;
  S().queue.push_back(in);
}
void injectTap(double x, double y) {
  Input in;
  in.type = Input::Tap;
  in.x = x;
  in.y = y;
  S().queue.push_back(in);
}
void injectKey(const std::string& key, Phase phase) {
  Input in;
  in.type = Input::Key;
  in.key = key;
  in.phase = phase;
  S().queue.push_back(in);
}
void injectSystemEvent(SystemEventType t) {
  Input in;
  in.type = Input::System;
  in.sys = t;
  S().queue.push_back(in);
}

// ---- the frame loop -----------------------------------------------------------------------------------

void stepFrame() {
  auto& s = S();
  // The signal handler cannot run listeners itself, so the exit enters as ordinary input and is
  // handled by processInput in this same frame.
  if (stopSignal() != 0 && !s.exitSent) injectSystemEvent(SystemEventType::Exit);
  ensureRoots();
  s.frames++;
  // Worked out from the frame number instead of adding a step each time, so rounding errors do not
  // pile up over a long run.
  s.now = static_cast<double>(s.frames) * 1000.0 / kFramesPerSecond;
  s.inFrame = true;
  processInput();
  runFrameListeners();
  runTimers();
  runTweens();
  physics::step();
  advanceSprites();
  particles::update();
  detail::endOfFrameScenes();
  // Catches requests made anywhere in this frame. If the exit event has gone out already, the call
  // does nothing.
  if (S().exitRequested) sendExitEvent();
  S().inFrame = false;
  detail::endFrameSaves();
}

// Runs whole frames until the time is reached or an exit is requested. At 60 frames per second, 50
// ms is 3 frames; the small slack prevents a fourth when the third lands a hair below 50.
void runFor(double ms) {
  double target = nowMs() + ms;
  while (nowMs() + kEps < target && !exitRequested()) stepFrame();
}

// The condition is tested before the limit, so one met by the last frame still counts, and one
// true from the start runs no frame. An exit request does not end this loop.
bool runUntil(const std::function<bool()>& done, double maxMs) {
  double until = nowMs() + maxMs;
  while (!done()) {
    if (nowMs() >= until) return false;
    stepFrame();
  }
  return true;
}

// ---- engine lifetime --------------------------------------------------------------------------------------

namespace {
volatile std::sig_atomic_t stopSignalSeen = 0;
// When the first signal came (monotonic nanoseconds).
std::atomic<long long> firstSignalAt{0};
// Signals this close together are one request: `timeout` and a group kill
// send the game its signal and then the same to its whole process group.
constexpr long long kSameRequestNs = 250'000'000;
// A signal handler may touch an atomic only if it needs no lock, so the build stops where that
// does not hold.
static_assert(std::atomic<long long>::is_always_lock_free);

void onStopSignal(int sig) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const long long now = static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  if (stopSignalSeen == 0) {
    // The time is stored before the flag, so a set flag always has its time with it.
    firstSignalAt = now;
    stopSignalSeen = sig;
    return;
  }
  // Counted from the first signal: one 100 ms later is dropped as the same request, one 400 ms
  // later ends the process.
  if (now - firstSignalAt < kSameRequestNs) return;
  // A second request: the default action ends the game at once.
  signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs, so the raised one stays pending and takes effect
  // when the handler returns.
  raise(sig);
}
}  // namespace

void installStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  // Blocks all three during the handler, so a second signal cannot cut in between reading and
  // setting the flag.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, sig);
  // Lets system calls interrupted by the handler, such as a blocking read, carry on where possible
  // instead of failing.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A game started through nohup was asked to outlive its terminal: a hang-up
  // ignored from the start stays ignored.
  struct sigaction hangUp {};
  if (sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_IGN) sigaction(SIGHUP, &sa, nullptr);
}

int stopSignal() { return stopSignalSeen; }

void initEngine(const EngineConfig& cfg) {
  auto& s = S();
  physics::stop();
  particles::cleanUp();
  // Comes before the new configuration is stored, so removal hooks still run under the old one.
  resetState();
  s.cfg = cfg;
  s.rng.seed(cfg.seed);
  if (!cfg.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(cfg.dataDir, ec);
    // A folder that cannot be made is reported, but the engine starts all the same.
    if (ec) logLine("documents folder " + cfg.dataDir + " cannot be created: " + ec.message());
  }
  detail::resetPlatform();
  // Keeps trace lines from being printed while the sound settings go back to their defaults. Lines
  // kept in memory are not held back by this, which is why traceLines is cleared afterwards.
  detail::quietTrace = true;
  stopChannel(0);
  resumeAll();
  reserveChannels(0);
  for (int c = 1; c <= kNumChannels; ++c) setVolume(c, 1.0);
  detail::quietTrace = false;
  s.traceLines.clear();
  s.initialised = true;
}

void shutdownEngine() {
  auto& s = S();
  // Done before the check, so saves are flushed even if the engine was never initialised or is
  // already shut down.
  flushSaves();
  if (!s.initialised) return;
  physics::stop();
  particles::cleanUp();
  stopChannel(0);
  resetState();
  s.initialised = false;
}

const EngineConfig& config() { return S().cfg; }

// ---- trace and console --------------------------------------------------------------------------------------

bool tracing() {
  const auto& s = S();
  return (s.cfg.trace && !detail::quietTrace) || s.cfg.keepTrace;
}

void trace(const std::string& text) {
  auto& s = S();
  const bool print = s.cfg.trace && !detail::quietTrace;
  if (!print && !s.cfg.keepTrace) return;
  // Lines carry the game clock in whole milliseconds, rounded down: at 33.33 ms the line starts
  // with 33.
  long long ms = static_cast<long long>(std::floor(s.now + kEps));
  std::string line = std::to_string(ms) + " " + text;
  if (print) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so the lines so far are out even if the process ends abruptly.
    std::fflush(stdout);
  }
  if (s.cfg.keepTrace) s.traceLines.push_back(std::move(line));
}

const std::vector<std::string>& traceLines() { return S().traceLines; }
void clearTrace() { S().traceLines.clear(); }

// Goes to stderr, which keeps messages out of the trace on stdout.
void logLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace eng
