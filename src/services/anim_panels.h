// The panels of a level: pause (with the suspend step), level complete with
// the rate-us prompt, level failed and the skip button.
//
// Every panel is a group laid out 320 above its place on the screen (around
// (240, -160)); the level inserts it and slides it down with a 500 ms tween:
// the pause panel to pausePanelY() from the pause button and to y 300 from a
// suspend, the level-complete panel to levelCompletePanelY(), the level-failed
// panel and the skip button always to y 300.
//
// Panels read currLevel of the run state for the level they belong to (the
// level scene sets it when it is built).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/button.h"
#include "engine/display.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace anim {

// What a level hands to the panels it builds. Copies share the leave guard,
// so build every panel of one visit from the same context (or copies of it).
struct PanelContext {
  std::int64_t startSeconds = 0;                // wall seconds at the scene's build
  std::optional<std::int64_t> pausedSeconds;   // none while the visit was never paused
  // Whole wall-clock seconds now; eng::wallSeconds() when empty.
  std::function<std::int64_t()> clock;
  // Called by a panel button or the skip right before it asks for the scene
  // switch (after counting the attempt), so the level can stop what its visit
  // started (physics, listeners of its own).
  std::function<void()> onLeave;
  // Set once a way out of the visit has been taken: no other button acts.
  std::shared_ptr<bool> left = std::make_shared<bool>(false);

  std::int64_t now() const;
};

// ---- pause panel and suspend ------------------------------------------------------
inline constexpr double kPanelSlide = 320;  // the usual target y of a panel slide
inline constexpr double kPanelSlideLow = 300;
// Target y of the pause panel from the pause button (300 in the skin levels).
double pausePanelY(int level);
// Where the level puts its resume button inside the pause panel (panel coordinates).
void pauseResumeButtonPlace(int level, double& x, double& y);

// The pause panel: level select (counts all seconds since startSeconds as play
// time, paused ones included) and the music and sound switches.
eng::GroupPtr pauseScreen(const PanelContext& ctx);
eng::GroupPtr pauseScreen(std::int64_t startSeconds);

// The level's objects that appSuspend acts on, in the order it acts. Every
// field but the car may be empty; a step whose field is empty is skipped.
struct SuspendTargets {
  eng::TweenHandle introPan;                      // 1 the opening camera pan, if running
  std::shared_ptr<eng::Button> go;                // 2
  eng::ObjPtr slider;                             // 3
  std::shared_ptr<eng::Sprite> car;               // 4 (its body is in the physics world)
  std::function<void()> removeSwipeListener;      // 5 takes the swipe panning listener away
  std::optional<eng::FrameListenerId> stopDetector;  // 6
  std::optional<eng::FrameListenerId> camera;     // 7
  eng::TimerHandle standstill;                    // 8 the 100 ms watcher
  std::shared_ptr<eng::Button> pauseButton;       // 9
  std::shared_ptr<eng::Button> resumeButton;      // 10
  eng::GroupPtr pausePanel;                       // 11
  std::shared_ptr<eng::Button> retry;             // 12
};
// Puts the level into its paused state and slides the pause panel to y 300.
// The slide tween is handed back through slide when given. Returns true.
bool appSuspend(const SuspendTargets& targets, eng::TweenHandle* slide = nullptr);

// ---- level complete -------------------------------------------------------------
// Target y of the level-complete panel (300 in the skin levels).
double levelCompletePanelY(int level);
// Whether the panel of this level asks for the rate-us prompt (levels 4, 9,
// ..., 49 while rateUsFlag is 0) or shows a loaded interstitial (levels 2, 5,
// ..., 50 when no prompt is due).
bool rateUsDue(int level, int rateUsFlag);
bool interstitialDue(int level, int rateUsFlag);

// The level-complete panel of currLevel (normal, skin, tutorial or game
// complete layout); its buttons act once, from 4500 ms after the build.
eng::GroupPtr levelCompleteScreen(const PanelContext& ctx = {});
// The rate-us prompt on top of the whole stage, outside the scene's groups;
// returns its group.
eng::GroupPtr rateUs();

// ---- level failed and skip ---------------------------------------------------------
// The level-failed panel: level select, replay, and Next when nextAllowed is 1
// and currLevel is not the last level. Each button counts the failed attempt.
eng::GroupPtr levelFailed(const PanelContext& ctx, int nextAllowed);
// A new, empty group.
eng::GroupPtr levelFailed1();
// The skip button with the skip count, or an empty group when no skip is due.
eng::GroupPtr displaySkipButton(const PanelContext& ctx);

}  // namespace anim
