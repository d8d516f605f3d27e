// The engine's run time: the stage, the fixed-rate frame loop with its virtual
// clock, timers, tweens, per-frame listeners, touch dispatch with focus, the
// scene manager with popups, alert boxes, application events and keys.
//
// Everything runs on one thread. A frame is processed in this order:
//   1. queued input (touches, taps, keys, application events),
//   2. per-frame listeners,
//   3. timers that are due,
//   4. tweens,
//   5. the physics step (one per frame) and bodies copied to their objects,
//   6. sprite frames and particles,
//   7. a scene switch asked for during the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display.h"

namespace eng {

// The one logic rate of the game.
constexpr int kFramesPerSecond = 60;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
constexpr double kStageWidth = 480;
constexpr double kStageHeight = 320;

// ---- timers ---------------------------------------------------------------
struct TimerEvent {
  int count = 0;  // how many times this timer has fired, this one included
};
class Timer;
using TimerHandle = std::shared_ptr<Timer>;
// Fires after delayMs, `iterations` times (0: until cancelled). An owner, when
// given, cancels the timer when it is removed. A delay of 0 or less fires on
// the next frame.
TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn,
                             int iterations = 1, const ObjPtr& owner = nullptr);
TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1,
                             const ObjPtr& owner = nullptr);
void cancelTimer(const TimerHandle& t);  // safe on null, fired or cancelled timers
bool timerActive(const TimerHandle& t);
// How many timers are still to fire (tests: nothing is armed that should not be).
int activeTimerCount();

// ---- tweens ---------------------------------------------------------------
struct TweenParams {
  double time = 500;   // ms; 0 or less ends at once (after the delay)
  double delay = 0;    // ms
  std::optional<double> x, y, xScale, yScale, alpha, rotation;
  std::function<void()> onComplete;  // not run when cancelled
};
class Tween;
using TweenHandle = std::shared_ptr<Tween>;
// Linear. Start values are taken when the delay has passed. Tweens of the same
// property may overlap; a new one does not cancel a running one. A tween ends
// with its object's removal (without completion).
TweenHandle tweenTo(const ObjPtr& obj, TweenParams p);
void cancelTween(const TweenHandle& t);
bool tweenActive(const TweenHandle& t);

// ---- per-frame listeners ----------------------------------------------------
using FrameListenerId = int;
// Added during a frame: first called on the next frame. Removed during a frame:
// never called again, not even later in the same frame.
FrameListenerId addFrameListener(std::function<void()> fn);
void removeFrameListener(FrameListenerId id);

// ---- stage and touch --------------------------------------------------------
Group& stage();    // the root of everything the game draws
Group& overlay();  // drawn above the stage: alert boxes, scene fades
// Focus a touch (finger id) on one object: its later phases go to it alone.
// Pass nullptr to release.
void setFocus(DisplayObject* obj, int touchId = 0);
DisplayObject* focusOf(int touchId = 0);
// Screen-wide listeners, called when no object handled the event.
int addScreenTouchListener(TouchListener l);
void removeScreenTouchListener(int id);
int addScreenTapListener(TapListener l);
void removeScreenTapListener(int id);

// ---- clock and random --------------------------------------------------------
double nowMs();            // logic clock: frames * kFrameMs since start
std::int64_t frameCount();
std::int64_t wallSeconds();  // whole wall-clock seconds (start epoch + elapsed)
double random01();           // [0, 1)
int randomInt(int lo, int hi);  // inclusive
void seedRandom(std::uint64_t seed);

// ---- scenes ---------------------------------------------------------------
class SceneModule {
 public:
  virtual ~SceneModule() = default;
  // Builds the visit's root group ("new").
  virtual GroupPtr create() = 0;
  // Called when the scene is left.
  virtual void unloadMe() {}
};
enum class Effect { None, Fade };
void registerScene(const std::string& name, SceneModule* module);
bool sceneRegistered(const std::string& name);
// Takes effect at the end of the current frame (or of the next one when
// called outside a frame). The incoming scene is built with create(), shown,
// the outgoing root group removed and its unloadMe() called.
void gotoScene(const std::string& name, Effect effect = Effect::None);
std::string currentScene();
// A popup scene over the current one.
void showPopup(const std::string& name);
void closePopup();
std::string currentPopup();

// ---- alerts -------------------------------------------------------------------
// A modal alert box. While one is open nothing else gets touches, and a second
// one is refused (returns false). The callback gets the 1-based button index.
bool showAlert(const std::string& title, const std::string& message,
               const std::vector<std::string>& buttons, std::function<void(int)> onButton);
bool alertOpen();
struct AlertInfo {
  std::string title, message;
  std::vector<std::string> buttons;
};
std::optional<AlertInfo> openAlert();
// Answers the open alert (what a tap on its button does). False if none.
bool answerAlert(int button);

// ---- application events and keys ----------------------------------------------
enum class SystemEventType { Start, Suspend, Resume, Exit };
using SystemListenerId = int;
SystemListenerId addSystemListener(std::function<void(SystemEventType)> fn);
void removeSystemListener(SystemListenerId id);
struct KeyEvent {
  std::string keyName;  // "back" for the Back key
  Phase phase = Phase::Began;  // Began = down, Ended = up
};
// Return true when handled. A Back release that no listener handled ends the
// application (the platform's default action).
using KeyListenerId = int;
KeyListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn);
void removeKeyListener(KeyListenerId id);
void requestExit();  // end the application after this frame
bool exitRequested();
// SIGINT, SIGTERM and SIGHUP (the terminal closed) end the application as a
// close of the window does: the next frame delivers the exit event, so the
// back end returns with every save made. A second signal ends the process at
// once. A SIGHUP ignored when the game starts (nohup) stays ignored.
// Installed by runApp.
void installStopSignals();
int stopSignal();  // the signal that asked for the end, or 0

// ---- input injection (back ends and tests) --------------------------------------
// Queued and delivered at the start of the next frame. A touch that ends
// within a few points of where it began is also delivered as a tap (right
// after its ended phase), so back ends inject touches only; injectTap is for
// a bare tap without a touch (queued in the same frame right after a touch's
// end at the same place, it stands for that touch's tap: one tap, not two).
void injectTouch(Phase phase, double x, double y, int id = 0);
void injectTap(double x, double y);
void injectKey(const std::string& key, Phase phase);
void injectSystemEvent(SystemEventType t);

// ---- the frame loop -------------------------------------------------------------
// Runs one logic frame (advances the clock by one frame).
void stepFrame();
// Runs frames until the clock has advanced by at least ms.
void runFor(double ms);
// Runs frames until done() holds (true) or maxMs have passed (false).
bool runUntil(const std::function<bool()>& done, double maxMs);

// ---- engine lifetime -----------------------------------------------------------
struct EngineConfig {
  bool headless = true;
  std::string dataDir;    // documents folder (created if missing)
  std::string assetDir;   // where images and sounds live
  std::uint64_t seed = 1;
  bool trace = false;     // print trace lines on stdout
  bool keepTrace = false; // keep trace lines in memory (tests read them)
  std::int64_t startEpoch = 1700000000;  // headless wall clock start
};
// Starts a fresh engine (tears down any earlier one: display list, timers,
// tweens, listeners, scenes' registry stays). Tests call this per test.
void initEngine(const EngineConfig& cfg);
void shutdownEngine();
const EngineConfig& config();

// ---- trace -----------------------------------------------------------------------
// One event a line, "T text" with T the clock in whole ms. Printed when tracing
// is on, kept in memory only when keepTrace is set: a long run with neither
// holds no trace at all.
void trace(const std::string& text);
// Whether trace() would print or keep a line: a line costly to build is built
// only then.
bool tracing();
const std::vector<std::string>& traceLines();
void clearTrace();

// ---- console -------------------------------------------------------------------
void logLine(const std::string& text);  // debug output to the console (stderr)

}  // namespace eng
