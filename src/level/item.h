// Catalogue items and the hook points at which they change the common level
// scene. An item is a class written once in src/levels/, registered by name
// (registerItem) and made from a sheet's parameters; a level's own object or
// rule is a local item next to its sheet. Each visit makes its items afresh,
// in the sheet's order, so nothing of an item carries over between visits.
//
// The common scene (level/visit.h) calls every item's hook at each point, in
// the sheet's order. A hook that returns bool replaces the common step when
// it returns true (the first item that does so wins; later items are not
// asked). The common steps are public methods of Visit, so a variant that
// replaces a step can still call the common parts it keeps.
//
// Hook points and their users (first level):
//   configure         before anything is built: art and slide targets (skin 4),
//                     the margin (narrow margin), options (tutorial overlay:
//                     no swipe, no suspend reaction, meter never stored;
//                     two-stage: the watcher stops itself when idle)
//   carStart          car creation: raised start (31), downhill start (25)
//   build             world building at the item's Place: terrain strip (3),
//                     speed bump, stones, mud patch, big hump, boxes, hills,
//                     trapdoor pit, ramps, gap backdrop, sand patch (2), trees,
//                     lowering gate, the items of levels 15 to 50
//   buildPart         world building at every Place, for an item whose parts
//                     lie in several layers: trapdoor pit (road piece before
//                     the road images, pit art after the milestones), tunnel,
//                     falling gap cover (sky art, road art, block)
//   assemble          display layers, when the groups go into the root group:
//                     two-stage run (19), railway crossing (25)
//   built             end of set-up: timed mechanisms arm their start timers,
//                     two-stage run registers the camera handler
//   introPan          replaces the common intro pan: first-play camera tour (3),
//                     tutorial overlay (1)
//   cancelIntro       pause, retry and suspend cancel an item's own pans
//   goPress/goRelease Go: downhill start (press and release split), two-stage
//                     run (a second Go)
//   carPush           the push velocity (two-stage level 26 adds vy 10)
//   cameraFrame       camera frame handler after the follow, before the horn:
//                     collapsing plank (28), level triggers
//   stopDetectorFrame stop detector before its end-of-run test: trapdoor pit
//                     (12), hidden start trigger (16), crane carry (26)
//   endOfRunTest      replaces the end-of-run test: two-stage run
//   runEnded          in the end-of-run step: mechanisms that stop with the run
//   successCondition  further conditions of the pole test: sunken zone (12),
//                     above-deck check (33), upright check (34)
//   poleTest          replaces the pole test: two-stage run
//   resultStep        at the result step, after the meter value is stored:
//                     two-stage stage 1 replaces it (and blasts the car first
//                     at stages 2 and 3); the downhill start cancels its timer
//   resultFinal       the result step goes on to its banner (no item replaced
//                     it): timed obstacles, the windmill and the railway
//                     crossing stop here, so a two-stage run's stage-1 result
//                     leaves them going
//   meterPress / meterRelease
//                     the power meter: a press or release of the slider, or of
//                     up or down while active (changed: the release moved the
//                     meter value): tutorial overlay (1)
//   successBanner     the success banner's second tween before it starts:
//                     tutorial overlay (fades the banner out)
//   successPanel      at that tween's end, replaces the step to the complete
//                     panel: tutorial overlay (waits for a tap on picture 7)
//   failedPanelNext   false keeps Next off the level-failed panel: tutorial
//                     overlay (level 1 and the tutorial run)
//   pause / resume / suspend / retry
//                     the handlers: timed obstacle re-timing (8), crane carry,
//                     two-stage run, tutorial overlay. resume runs after the
//                     paused seconds are updated, so the re-timing takes its
//                     active seconds from Visit::activeSecondsAtResume();
//                     suspend runs before appSuspend.
//   notify            a named event that an item announces to the others
//                     (Visit::announce): the two-stage run's zone-1 stop arms
//                     a drawbridge's timer (44), the crane's set-down a
//                     breaking bridge's (33)
// A later variant that needs a point not listed adds a hook here (default:
// does nothing) and one call in the common step; it does not copy the step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "level/sheet.h"

namespace lvl {

class Visit;

enum class MeterControl { Slider, Up, Down };

class Item {
 public:
  virtual ~Item() = default;
  // Where build() runs when the sheet does not say.
  virtual Place defaultPlace() const { return Place::AfterGround; }

  virtual void configure(Visit&) {}
  virtual void carStart(Visit&, double& /*x*/, double& /*y*/) {}
  virtual void build(Visit&) {}
  // Called at every Place of the world build, for items with parts in several
  // layers; in the sheet's order, right after the item's own build there.
  virtual void buildPart(Visit&, Place) {}
  virtual void assemble(Visit&) {}
  virtual void built(Visit&) {}
  virtual bool introPan(Visit&) { return false; }
  virtual void cancelIntro(Visit&) {}
  virtual bool goPress(Visit&) { return false; }
  virtual bool goRelease(Visit&) { return false; }
  virtual void carPush(Visit&, double& /*vx*/, double& /*vy*/) {}
  virtual void cameraFrame(Visit&) {}
  virtual void stopDetectorFrame(Visit&) {}
  virtual bool endOfRunTest(Visit&) { return false; }
  virtual void runEnded(Visit&) {}
  virtual bool successCondition(Visit&) { return true; }
  virtual bool poleTest(Visit&) { return false; }
  virtual bool resultStep(Visit&) { return false; }
  // The result step goes on to its banner: what stops with the level's result.
  virtual void resultFinal(Visit&) {}
  virtual void meterPress(Visit&, MeterControl) {}
  virtual void meterRelease(Visit&, MeterControl, bool /*changed*/) {}
  virtual void successBanner(Visit&, eng::TweenParams& /*second*/) {}
  virtual bool successPanel(Visit&) { return false; }
  virtual bool failedPanelNext(Visit&) { return true; }
  virtual void pause(Visit&) {}
  virtual void resume(Visit&) {}
  virtual void suspend(Visit&) {}
  virtual void retry(Visit&) {}
  // An event announced by another item (Visit::announce), e.g. "zone1Stop".
  virtual void notify(Visit&, const std::string& /*event*/) {}

  // The use's name as the sheet gave it (set by makeItem).
  std::string useName;
  Place place = Place::AfterGround;
};

// Makes an item from its parameters; reads them through Params (which rejects
// what it does not know) and throws SheetError for bad values.
using ItemFactory = std::function<std::unique_ptr<Item>(Params&)>;

void registerItem(const std::string& name, ItemFactory factory);
bool itemRegistered(const std::string& name);
std::vector<std::string> itemNames();
// Makes the items of a sheet in its order (a theme-4 sheet gets "skin_4"
// first, levels/skin_4.h); throws SheetError naming the level
// and the item for an unknown name or a bad parameter.
std::vector<std::unique_ptr<Item>> makeItems(const Sheet& s);

}  // namespace lvl
