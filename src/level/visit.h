// The common level scene: one visit of a level, built from its sheet. Every
// level scene (level_1 .. level_50) is a LevelModule (level/level_module.h)
// whose create() makes a Visit and runs its set-up; the visit then lives
// until the scene is left. Everything a visit starts (timers, tweens, frame
// handlers, listeners) is tied to its root group: when the scene is left the
// visit is marked gone and nothing it left running acts again (the 1000 ms
// pole-test timer after a retry, the failure banner's tweens, a pan).
//
// States: intro (Go and pause hidden, the intro pan runs) -> ready (Go shown)
// -> running (run flag 1) -> ended (pole test 1000 ms later) -> result ->
// left. Pause and suspend interrupt ready and running (suspend also intro);
// retry ends any state until the result's panel step.
//
// The methods below are the common steps, public so that a catalogue item
// that replaces a step (level/item.h) can run the parts it keeps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/display.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "level/item.h"
#include "level/sheet.h"
#include "level/slider.h"
#include "services/anim.h"

namespace lvl {

class LevelModule;

// The level scene's art and layout, which the skin 4 item changes at
// configure. Positions are screen points (the HUD group and the root group).
struct Art {
  struct Img {
    std::string file;
    double w = 0, h = 0, x = 0, y = 0;
  };
  Img speedPlate{"speed-button.png", 78, 30, 155, 16};
  Img levelPlate{"levels.png", 95, 30, 240, 16};
  Img scorePlate{"levels.png", 131, 30, 355, 16};
  Img powerMeter{"powerMeter.png", 87, 220, 50, 115};
  std::string sliderTrack = "trackVertical.png", sliderThumb = "powerMeterArrow.png";
  double sliderX = 55, sliderY = 110;
  // Up beside the meter's top end; down below the meter, beside the pause
  // button, so that no button covers a pole (y 181 to 239 on the road) where
  // the openings and the tutorial put them: the left pole at screen x 120 or
  // 150, or near the left edge when the zone lies at the road's right end.
  Img up{"speed_up.png", 35, 25, 110, 30};
  Img down{"speed_up.png", 35, 25, 95, 284};
  Img go{"go-but.png", 55, 57, 450, 284};
  Img retry{"reset.png", 53, 31, 450, 16};
  Img pause{"pause.png", 55, 57, 40, 284};
  Img resume{"resume-but.png", 116, 46, 240, -188};
  std::string resumePressed = "resume-but1.png";
  Img pole{"poll.png", 38, 58, 0, 0};
  bool mirrorRightPole = false;
  // HUD texts: "Arial-BoldMT" 30 drawn at half scale.
  eng::Color textColor{128, 64, 64, 1};
  double speedTextX = 165, speedTextY = 9;
  double levelTextX = 240, levelTextY = 9;
  double scoreTextX = 355, scoreTextY = 9;
  std::string levelTextPrefix = "Level: ";
  std::string scoreTextPrefix = "Score : ";
  std::string scoreTextStart = "Score : 0 ";
  // Slide targets of the panels.
  double pausePanelY = 320, completePanelY = 320;
};

// Switches of the common scene that variants and sheets set at configure.
struct Options {
  bool goTapSound = false;
  bool suspendStopsMusic = false;
  bool swipePanning = true;        // the tutorial overlay never registers it
  bool reactsToSuspend = true;     // level 1 and the tutorial run do not
  bool storesMeter = true;         // the tutorial run never stores the meter
  bool pauseAndRetry = true;       // the tutorial run: never active
  bool watcherStopsWhenIdle = false;  // two-stage: a tick at run flag 0 cancels it
  bool goWritesLevelPlay = true;   // the sheet's; false leaves the row's levelPlay alone
  bool goStartsRunningLoop = true; // two-stage with a crane: only the first Go starts it
  // The x velocity (points a second) below which the stop detector takes the
  // car to be going back: 0 for any backward speed; the two-stage run asks
  // for real backward motion, not the tremble of a car at rest.
  double wentBackBelow = 0;
  double resumeWatcherMs = 100;    // the sheet's: the watcher's period after a resume
  double roadEnd = 0;              // W + 200 unless the sheet says otherwise
  double rightMargin = 20;
};

class Visit : public std::enable_shared_from_this<Visit> {
 public:
  Visit(LevelModule& module, Sheet sheet, std::vector<std::unique_ptr<Item>> items);
  ~Visit();

  // Set-up: builds the visit and returns its root group.
  eng::GroupPtr build();

  // ---- the sheet and what follows from it -------------------------------
  LevelModule& module;
  Sheet sheet;
  std::vector<std::unique_ptr<Item>> items;
  int N = 0;
  int W = 1920;
  int theme = 1;
  double PL = 0, PR = 0, poleY = 210;
  double carStartX = 150, carStartY = 203;
  int sliceCount = 5;
  Options opt;
  Art art;
  std::vector<ProximitySound> proximity;
  std::vector<bool> proximityMarks;

  // ---- groups and objects --------------------------------------------------
  eng::GroupPtr root, world, hud;
  std::shared_ptr<eng::Rect> leftWall;
  std::vector<std::shared_ptr<eng::Rect>> floorRects;
  std::shared_ptr<eng::Image> introPicture, powerMeter, leftPole, rightPole;
  eng::GroupPtr zoneBar;
  std::shared_ptr<eng::Sprite> car;
  std::shared_ptr<Slider> slider;
  std::shared_ptr<eng::Button> upButton, downButton, goButton, retryButton, pauseButton, resumeButton;
  std::shared_ptr<eng::Text> speedText, levelText, scoreText;
  eng::GroupPtr pausePanel;
  std::shared_ptr<eng::Image> banner;
  anim::PhysicsPresets presets;
  // The floor preset (entry 8): density 20, friction 0.2, bounce 0.
  eng::BodyPart floorPart() const;
  anim::PanelContext panelContext;

  // ---- times (whole wall-clock seconds) --------------------------------------
  std::int64_t startSeconds = 0;
  std::int64_t pauseStart = 0;
  std::int64_t resumeSeconds = 0;             // taken by the last resume
  std::optional<std::int64_t> pausedSeconds;  // absent until the first resume
  std::int64_t endSeconds = 0;
  // Whole seconds of play before the current pause: its start less the start
  // seconds less the paused seconds of all earlier pauses.
  std::int64_t activeSecondsAtPause() const;
  // The same number taken in a resume hook, once this pause's seconds are in
  // the paused seconds: the resume time less the start and all paused seconds.
  std::int64_t activeSecondsAtResume() const;

  // ---- values read at set-up -------------------------------------------------
  int progress = 0;   // stored progress, floored by CheckPoint
  anim::LevelProgress progressRecord;  // level.txt as read at set-up
  int levelPlay = 0;  // of the level's row
  bool levelPlayWritten = false;
  bool attemptCounted = false;  // by the success's pole test or a retry

  // ---- the meter ------------------------------------------------------------------
  int meter = 150;   // M: 0 top (speed 150) .. 150 bottom (speed 0)
  double fraction() const { return 1.0 - meter / 150.0; }
  int shownSpeed() const { return 150 - meter; }
  void placeThumb();          // thumb pictures and the speed text from M
  void showSpeed();

  // ---- flags of the run ---------------------------------------------------------
  bool runFlag = false, started = false, wentBack = false, standstill = false;
  bool reversing = false, retried = false;
  bool bandA = false, bandB = false, hornDone = false;
  double lastX = 0;
  int hornX = 400;
  bool resultShown = false;

  // What the pole test found (the probe and tests read it).
  struct Outcome {
    bool tested = false, passed = false, panelShown = false;
    double x = 0, y = 0;
    int stars = 0, score = 0;
  } outcome;

  // ---- handles ------------------------------------------------------------------
  eng::TweenHandle introTween, resumeSlideOut;
  std::vector<eng::TweenHandle> resultTweens;
  eng::TimerHandle introTimer, watcher, poleTimer;
  eng::FrameListenerId stopDetectorId = 0, cameraId = 0;
  int swipeId = 0;
  eng::SystemListenerId systemId = 0;
  std::function<void()> checkPosition;  // the delayed pole test

  // ---- common steps ----------------------------------------------------------------
  void introPan();              // onScreen
  void introEnded();            // the end of the intro pan
  double introJumpX() const;    // where the intro pan jumps first (a tour's jump too)
  void goPress();
  void goRelease();
  void goCommon();              // Go's steps after the speed test: goArm, goLaunch
  void goArm();                 // run flag, the levelPlay write, meter buttons off
  Sql levelPlaySql() const;     // Go's write of the row's levelPlay
  void goLaunch();              // engine sounds, run start, car frames, watcher
  bool refuseSpeedZero();       // the alert at speed 0; true when refused
  void runStart();
  void carPush();
  void watcherTick();
  void startWatcher(double periodMs = 100);
  void cameraFrame();
  void stopDetectorFrame();
  bool endOfRunTestCommon() const;
  // The car rolled back and has come to rest: the engine holds a resting body
  // at exactly 0, so it would never move forward again, and the watcher is gone
  // after the reversal, so no standstill would end the run either.
  bool backAtRest() const;
  void endOfRun();
  void poleTestStep();          // checkPosition's body
  bool successTest();           // margins and the items' conditions
  void success();
  void failure();               // blastCar, recordFailure, resultStep
  void blastCar();              // the car blast with its sound; the car removed
  void recordFailure();         // checkComplete 0 and the progress written back
  void resultStep();
  void resultCommonStart();
  void successFlow();
  void successPanelStep();
  void failureFlow();
  void failurePanelStep();
  void retryRelease();
  void pauseRelease();
  void resumeRelease();
  void suspend();
  void upRelease();
  void downRelease();
  bool sliderEvent(const SliderEvent& e);
  bool swipe(const eng::TouchEvent& e);

  // Registration (a second add keeps one registration; removing what is not
  // registered does nothing).
  void addStopDetector();
  void removeStopDetector();
  void addCamera();
  void removeCamera();
  void addSwipe();
  void removeSwipe();
  void addSystemListener();
  void removeSystemListener();

  // Timers, tweens and delayed calls of the visit: they never act once the
  // visit is gone (the scene was left).
  eng::TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);
  eng::TweenHandle tween(const eng::ObjPtr& obj, eng::TweenParams p);
  bool gone() const { return gone_; }
  // A per-frame handler of an item (a windmill): never called once the visit
  // is gone, and removed when the scene is left; removeFrame sets the id to 0.
  eng::FrameListenerId onFrame(std::function<void()> fn);
  void removeFrame(eng::FrameListenerId& id);

  // Tells every item of the event (Item::notify), in the sheet's order.
  void announce(const std::string& event);

  // The car's place and velocity (0 once the car is removed).
  double carX() const;
  double carY() const;
  void carVelocity(double& vx, double& vy) const;

  // ---- test hooks ------------------------------------------------------------------
  // Puts the car at (x, y) at rest, upright, with a new body; a held car gets
  // a static body and stays exactly there (pole tests at exact places).
  void placeCar(double x, double y, bool hold = false);
  // Sets the meter value directly (the probe); clamped to 0..150.
  void setMeter(int m);

 private:
  void buildScenery();
  void buildHud();
  void buildMeter();
  void buildGround();
  void buildPoles();
  void buildCar();
  void buildButtons();
  void buildItems(Place place);
  void leave();  // the scene is being left: stop everything, mark gone
  std::function<void()> guard(std::function<void()> fn);
  bool gone_ = false;
  std::vector<eng::FrameListenerId> itemFrames_;
};

// The visit of the level scene shown now, or null (tests and the probe).
Visit* currentVisit();

}  // namespace lvl
