// The level scene's set-up: groups, saved state, HUD, power meter, world,
// car, buttons and the listeners of a visit.
#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "services/run_state.h"
#include "services/themes.h"

namespace lvl {

namespace {
// Set by build() and cleared by leave() or the destructor, each time only if it still points at
// that visit. The check matters when a new visit is built before the old one has gone: the old one
// must not wipe the new pointer.
Visit* gCurrent = nullptr;

struct ThemeScenery {
  const char* backdrop;
  double backdropH;
  const char* road;
  double roadH, roadY;
};
// Themes 2 to 4 have their own pictures; the default row serves theme 1, because build() turns a
// theme outside 1 to 4 into 3 before this is asked.
ThemeScenery sceneryOf(int theme) {
  switch (theme) {
    case 2: return {"background3.png", 231, "Road3.png", 97, 270};
    case 3: return {"background2.png", 227, "Road2.png", 119, 260};
    case 4: return {"background4.png", 227, "Road4.png", 94, 270};
    default: return {"sky.png", 227, "floorLine.png", 100, 270};
  }
}

std::shared_ptr<eng::Text> hudText(eng::Group* parent, const std::string& text, double cx, double cy,
                                   const eng::Color& color) {
  auto t = eng::newText(parent, text, 0, 0, "Arial-BoldMT", 30);
  t->xScale = t->yScale = 0.5;
  t->color = color;
  t->x = cx;
  t->y = cy;
  return t;
}
// The milestone's white face is 25 wide between its outlines (of the 33 of
// the picture): a label wider than 23 at the usual half scale (three digits)
// is drawn smaller, so that a point of white stays either side of it.
void fitMilestoneLabel(eng::Text& label) {
  // The scale is cut by the ratio of the face to the drawn width. A label 60 wide at scale 0.5 is
  // drawn 30 wide, so it gets 0.5 * 23 / 30, about 0.38, and ends up 23 wide. A narrower label
  // keeps its scale.
  constexpr double kFace = 23;
  double w = label.width() * label.xScale;
  if (w > kFace) label.xScale = label.yScale = label.xScale * kFace / w;
}

}  // namespace

Visit* currentVisit() { return gCurrent; }

Visit::Visit(LevelModule& m, Sheet s, std::vector<std::unique_ptr<Item>> its)
    : module(m), sheet(std::move(s)), items(std::move(its)) {}

Visit::~Visit() {
  if (gCurrent == this) gCurrent = nullptr;
}

// Seconds of play up to the pause that has just begun, less the earlier pauses. With a start at
// 100, 20 seconds paused before and a pause at 180, the result is 60.
std::int64_t Visit::activeSecondsAtPause() const {
  return pauseStart - startSeconds - pausedSeconds.value_or(0);
}

// The result depends on when it is asked. resumeRelease() adds the latest pause to pausedSeconds
// before it tells the items, so from then on this equals the figure at the pause: start 100, pause
// 180, resume 200 gives 200 - 100 - 20 = 80.
std::int64_t Visit::activeSecondsAtResume() const {
  return resumeSeconds - startSeconds - pausedSeconds.value_or(0);
}

// Wraps a callback so that it does nothing once the visit is destroyed or has left. This is what
// allows the lambdas handed to it to capture a bare this. The locked pointer also keeps the visit
// alive while fn runs. The visit must already be owned by a shared_ptr, or the weak pointer is
// empty and fn never runs.
std::function<void()> Visit::guard(std::function<void()> fn) {
  std::weak_ptr<Visit> w = weak_from_this();
  return [w, fn = std::move(fn)]() {
    auto v = w.lock();
    if (v && !v->gone_) fn();
  };
}

eng::TimerHandle Visit::after(double ms, std::function<void()> fn, int iterations) {
  return eng::performWithDelay(ms, guard(std::move(fn)), iterations, root);
}

eng::TweenHandle Visit::tween(const eng::ObjPtr& obj, eng::TweenParams p) {
  // An empty onComplete must stay empty: wrapping it would make a callable function that throws
  // std::bad_function_call when the tween ends.
  if (p.onComplete) p.onComplete = guard(std::move(p.onComplete));
  return eng::tweenTo(obj, std::move(p));
}

double Visit::carX() const { return car ? car->x : 0; }
double Visit::carY() const { return car ? car->y : 0; }
void Visit::carVelocity(double& vx, double& vy) const {
  // Zeroed first, so a car that is missing, removed or without a body reads as standing still.
  // Callers pass module.vx and module.vy straight in, and these are then overwritten with zero as
  // well.
  vx = vy = 0;
  if (!car || car->removed()) return;
  if (auto* b = eng::physics::bodyOf(car.get())) b->linearVelocity(vx, vy);
}

// Builds the whole scene and returns its root group. The order of the steps counts: items
// configure the values before anything reads them, the groups exist before their children, and the
// meter value is known before the meter is drawn. The visit must be held by a shared_ptr here,
// since the callbacks take weak pointers to it.
eng::GroupPtr Visit::build() {
  auto& rs = runState();
  N = sheet.number;
  W = sheet.worldWidth;
  // A theme of 0 in the sheet means that the level's usual theme is used.
  theme = sheet.theme ? sheet.theme : levelTheme(N);
  if (theme < 1 || theme > 4) theme = 3;
  PL = sheet.poles.left;
  PR = sheet.poles.right;
  poleY = sheet.poles.y;
  carStartX = sheet.carX;
  carStartY = sheet.carY;
  opt.goTapSound = sheet.goTapSound;
  opt.suspendStopsMusic = sheet.suspendStopsMusic;
  // Without a road end in the sheet, a run is over 200 past the world's edge: at 2120 for a world
  // 1920 wide.
  opt.roadEnd = sheet.roadEnd.value_or(W + 200.0);
  opt.rightMargin = sheet.rightMargin;
  opt.goWritesLevelPlay = sheet.goWritesLevelPlay;
  opt.resumeWatcherMs = sheet.resumeWatcherMs;
  art.pausePanelY = anim::pausePanelY(N);
  art.completePanelY = anim::levelCompletePanelY(N);
  proximity = sheet.proximity;
  // Items get their say after the sheet's values are copied and before any of them is used, so a
  // change made here reaches the whole set-up. The proximity marks are sized afterwards because an
  // item may have added sounds.
  for (auto& it : items) it->configure(*this);
  proximityMarks.assign(proximity.size(), false);

  // 1-2. Physics (a new world) and the three groups.
  eng::physics::start();
  root = eng::newGroup();
  root->name = "level_" + std::to_string(N);
  world = eng::newGroup();
  world->name = "world";
  hud = eng::newGroup();
  hud->name = "hud";
  {
    std::weak_ptr<Visit> w = weak_from_this();
    // Removing the root group is what ends the visit. The pointer is weak because the visit itself
    // holds the root; a strong one would keep both alive for good.
    root->onRemove([w]() {
      if (auto v = w.lock()) v->leave();
    });
  }
  gCurrent = this;

  // 3-4. The globals and the start seconds.
  rs.currLevel = N;
  rs.mainLevel = 1;
  startSeconds = eng::wallSeconds();
  panelContext.startSeconds = startSeconds;

  // 5. Stored progress, floored by the CheckPoint list.
  progressRecord = anim::readLevelProgress();
  int stored = progressRecord.level(rs.mainLevel);
  progress = stored;
  // Searched from the back, so with an ascending list the highest checkpoint not above the stored
  // level wins: for 1, 10, 20 and a stored 14, progress becomes 10. If no entry fits, the stored
  // level stands. recordFailure() later saves this floored value.
  for (auto it = rs.CheckPoint.rbegin(); it != rs.CheckPoint.rend(); ++it) {
    if (*it <= stored) {
      progress = *it;
      break;
    }
  }

  // 6. The module's own connection and the level's row.
  module.db.open(anim::kDatabaseFile);
  // The column value is squeezed into an int rather than wrapped. Without a row levelPlay keeps
  // its initial value, and the UPDATE that Go runs then matches nothing.
  if (auto row = anim::readLevelInfoRow(module.db, N)) levelPlay = anim::saturatedInt(row->levelPlay);
  else eng::logLine("level " + std::to_string(N) + ": no row in levelInfo; taken as never played");
  // Go's write and the result's statements are made ready here, so that
  // their frames only run them.
  module.db.prepare(levelPlaySql());
  anim::prepareResultStatements();

  // 8-9. The pause panel and the physics presets.
  pausePanel = anim::pauseScreen(panelContext);
  pausePanel->name = "pausePanel";
  presets = anim::gameInit();

  // 10. Music.
  eng::stopChannel(channels::kMenuMusic);
  if ((rs.musicMute == 0 || rs.musicMute == 2) && rs.bgSound1mode)
    eng::playSound(rs.bgSound1mode, -1, channels::kLevelMusic);

  // 11-13. Scenery, the top bar, the intro picture.
  buildScenery();
  buildItems(Place::AfterBackdrops);
  buildHud();
  // Shown only while the level counts as never played. Go sets levelPlay to 1 in the database, so
  // a visit after that finds no reason to show the picture.
  if (sheet.introPicture && levelPlay == 0) {
    const auto& p = *sheet.introPicture;
    introPicture = eng::newImageRect(world.get(), p.file, p.w, p.h);
    introPicture->x = p.x;
    introPicture->y = p.y;
    introPicture->xScale = p.xScale;
    introPicture->name = "introPicture";
  }

  // 14. The power meter.
  meter = std::clamp(module.MiterArrowY.value_or(rs.MiterArrowY), 0, 150);
  // The meter value set just above must come first, because buildMeter() ends by placing the thumb
  // from it. The module's value, left by a retry or a result, wins over the one in the run state,
  // and the clamp holds it to the slider's range of 0 to 150.
  buildMeter();

  // 15-17. Ground, the items, the poles.
  buildItems(Place::BeforeGround);
  buildGround();
  buildItems(Place::AfterGround);
  buildPoles();
  buildItems(Place::AfterPoles);

  // 18. The left wall, in the root group (which never scrolls).
  leftWall = eng::newRect(root.get(), sheet.leftWallX, 0, 0, 320);
  leftWall->fill = eng::Color{0, 0, 0, 1};
  leftWall->name = "leftWall";
  {
    eng::BodyPart wall;
    wall.friction = 0.5;
    wall.density = 1;
    // A zero-wide wall cannot be a polygon: its body reaches 10 to the left.
    wall.shape = {-10, -160, 0, -160, 0, 160, -10, 160};
    eng::physics::addBody(leftWall, eng::BodyType::Static, {wall});
  }

  // 19. The car.
  buildCar();
  buildItems(Place::AfterCar);

  // 20-21. Effects, buttons, the horn.
  eng::particles::startAutoUpdate();
  buildButtons();
  // cameraFrame() sounds the horn once, at the first frame with the car at or past this x. A run
  // that ends short of it has no horn.
  hornX = eng::randomInt(400, 2000);

  // 22-23. The intro pan and the system-event listener.
  introTimer = after(10, [this]() { introPan(); });
  addSystemListener();

  // 24. Assembling the root group.
  root->insert(world);
  for (auto& it : items) it->assemble(*this);
  // The world group has just been added on top of what the root already held, so the controls must
  // be brought forward again or the scenery would cover them. Each call puts its object in front
  // of the ones before it.
  goButton->toFront();
  slider->toFront();
  powerMeter->toFront();
  speedText->toFront();
  downButton->toFront();
  upButton->toFront();
  // The panel goes into the HUD after its plates and texts, and the HUD into the root after the
  // controls, so an open pause panel lies over all of them.
  hud->insert(pausePanel);
  root->insert(hud);

  // 25-26. Swipe panning; ready.
  addSwipe();
  // resultStep() picks the success or the failure flow by this flag, so a success of an earlier
  // visit must not linger in the module.
  module.checkComplete = 0;
  for (auto& it : items) it->built(*this);
  return root;
}

// The backdrops are 960 wide and centred at 480, 1440 and 2400, so they join edge to edge. The
// middle one is mirrored so that like edges meet at the seams. The third is needed only for worlds
// wider than 1920.
void Visit::buildScenery() {
  ThemeScenery sc = sceneryOf(theme);
  double bh = sheet.backdropHeight > 0 ? sheet.backdropHeight : sc.backdropH;
  auto backdrop = [&](double cx, double xs) {
    auto b = eng::newImageRect(world.get(), sc.backdrop, 960, bh);
    b->x = cx;
    b->y = 115;
    b->xScale = xs;
  };
  backdrop(480, 1);
  backdrop(1440, -1);
  if (W > 1920) backdrop(2400, 1);
  for (const auto& p : sheet.extraScenery) {
    auto img = eng::newImageRect(world.get(), p.file, p.w, p.h);
    img->x = p.x;
    img->y = p.y;
    img->xScale = p.xScale;
  }
}

void Visit::buildHud() {
  auto plate = [&](const Art::Img& a) {
    auto img = eng::newImageRect(hud.get(), a.file, a.w, a.h);
    img->x = a.x;
    img->y = a.y;
  };
  plate(art.speedPlate);
  plate(art.levelPlate);
  plate(art.scorePlate);
  levelText = hudText(hud.get(), art.levelTextPrefix + std::to_string(N), art.levelTextX, art.levelTextY,
                      art.textColor);
  levelText->name = "levelText";
  scoreText = hudText(hud.get(), art.scoreTextStart, art.scoreTextX, art.scoreTextY, art.textColor);
  scoreText->name = "scoreText";
}

// Needs meter, root and hud to be set. It makes the picture, the number, the slider and the two
// step buttons, and only then places the thumb, since that also writes the number.
void Visit::buildMeter() {
  powerMeter = eng::newImageRect(root.get(), art.powerMeter.file, art.powerMeter.w, art.powerMeter.h);
  powerMeter->x = art.powerMeter.x;
  powerMeter->y = art.powerMeter.y;
  powerMeter->name = "powerMeter";
  speedText = hudText(hud.get(), "0", art.speedTextX, art.speedTextY, art.textColor);
  speedText->name = "speedText";

  SliderOptions so;
  so.track = art.sliderTrack;
  so.thumbDefault = art.sliderThumb;
  so.thumbOver = art.sliderThumb;
  so.minValue = 0;
  so.maxValue = 150;
  so.isVertical = true;
  so.x = art.sliderX;
  so.y = art.sliderY;
  std::weak_ptr<Visit> w = weak_from_this();
  // Not made with guard(), which wraps functions without arguments or result. A visit that has
  // left answers true, the same as sliderEvent() does.
  so.onEvent = [w](const SliderEvent& e) {
    auto v = w.lock();
    return v && !v->gone_ ? v->sliderEvent(e) : true;
  };
  slider = newSlider(so);
  root->insert(slider);

  auto speedButton = [&](const char* id, const Art::Img& a, bool turned) {
    eng::ButtonSpec spec;
    spec.id = id;
    spec.defaultSrc = spec.overSrc = a.file;
    spec.defaultW = spec.overW = a.w;
    spec.defaultH = spec.overH = a.h;
    auto b = eng::newButton(root.get(), spec);
    b->x = a.x;
    b->y = a.y;
    // A scale of -1 on both axes turns the picture by half a turn.
    if (turned) b->xScale = b->yScale = -1;
    return b;
  };
  upButton = speedButton("upButton", art.up, true);
  downButton = speedButton("downButton", art.down, false);
  // guard() returns a function without arguments, so a small lambda takes the button event and
  // drops it.
  upButton->onRelease = [g = guard([this]() { upRelease(); })](const eng::ButtonEvent&) { g(); };
  downButton->onRelease = [g = guard([this]() { downRelease(); })](const eng::ButtonEvent&) { g(); };
  // A press does nothing in the common scene; items may watch it (meterPress).
  auto pressed = [this](MeterControl c) {
    // The active flag is read at the press, not at set-up, so items hear nothing while a run or a
    // pause has the buttons switched off.
    return guard([this, c]() {
      if ((c == MeterControl::Up ? upButton : downButton)->isActive)
        for (auto& it : items) it->meterPress(*this, c);
    });
  };
  upButton->onPress = [g = pressed(MeterControl::Up)](const eng::ButtonEvent&) { g(); };
  downButton->onPress = [g = pressed(MeterControl::Down)](const eng::ButtonEvent&) { g(); };
  placeThumb();
}

// Uses physics preset 8 when it was loaded; otherwise fixed values stand in, so that the ground
// still gets a body.
eng::BodyPart Visit::floorPart() const {
  return presets.count(8) ? presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
}

void Visit::buildGround() {
  auto floor = floorPart();
  for (const auto& f : sheet.floor) {
    auto r = eng::newRect(world.get(), f.left, 230, f.width, f.height);
    // Fully transparent: these rectangles only carry the car, and the road pictures added below
    // are what the player sees.
    r->fill = eng::Color{255, 255, 255, 0};
    r->name = "floor";
    eng::physics::addGround(r, {floor});
    floorRects.push_back(r);
  }
  buildItems(Place::AfterFloor);
  ThemeScenery sc = sceneryOf(theme);
  auto road = [&](double cx, double xs) {
    auto r = eng::newImageRect(world.get(), sc.road, 960, sc.roadH);
    r->x = cx;
    r->y = sc.roadY;
    r->xScale = xs;
  };
  road(480, 1);
  road(1440, -1);
  if (W > 1920) road(2400, 1);
  buildItems(Place::AfterRoad);
  // One milestone for each full 480 of the world. At 1920 they stand at 400, 880, 1360 and 1840
  // and read 30, 60, 90 and 120. An omitted number leaves a gap and the others keep their labels,
  // so without the second the row reads 30, 90, 120.
  for (int i = 1; i <= W / 480; ++i) {
    if (std::find(sheet.omitMilestones.begin(), sheet.omitMilestones.end(), i) != sheet.omitMilestones.end())
      continue;
    double mx = 400 + 480.0 * (i - 1);
    auto m = eng::newImageRect(world.get(), "mile-stone.png", 33, 43);
    m->x = mx;
    m->y = 210;
    auto label = hudText(world.get(), std::to_string(30 * i), mx, 215, eng::Color{0, 0, 0, 1});
    label->name = "milestoneLabel";
    fitMilestoneLabel(*label);
  }
}

void Visit::buildPoles() {
  leftPole = eng::newImageRect(world.get(), art.pole.file, art.pole.w, art.pole.h);
  leftPole->x = PL;
  leftPole->y = poleY;
  leftPole->name = "leftPole";
  rightPole = eng::newImageRect(world.get(), art.pole.file, art.pole.w, art.pole.h);
  rightPole->x = PR;
  rightPole->y = poleY;
  rightPole->name = "rightPole";
  if (art.mirrorRightPole) rightPole->xScale = -1;
  zoneBar = anim::stopColor(PR, PL, poleY);
  zoneBar->name = "zoneBar";
  world->insert(zoneBar);
  // The zone bar was inserted last and would cover the feet of the poles; both poles go back in
  // front of it.
  leftPole->toFront();
  rightPole->toFront();
}

void Visit::buildCar() {
  double x = carStartX, y = carStartY;
  // Each item may move the start through the references and sees what the items before it did. The
  // final place is stored back, so carStartX and carStartY tell where the car really began.
  for (auto& it : items) it->carStart(*this, x, y);
  carStartX = x;
  carStartY = y;
  std::vector<std::string> frames;
  if (presets.count(3)) frames = presets.at(3).frames;
  if (frames.empty()) frames.assign(48, "car-1.png");
  car = eng::newSprite(world.get(), frames, 118, 56);
  car->x = x;
  car->y = y;
  car->name = "car";
  auto* body = eng::physics::addBody(car, eng::BodyType::Dynamic, anim::bodyParts(presets, {71, 72, 73}));
  // The car rests until Go and may stop during a run; its body must stay awake through both.
  if (body) body->setSleepingAllowed(false);
}

// Moves the car by taking its body away, setting the sprite upright at the new place and adding a
// new body, so no old speed or turn carries over. With hold the body is static and neither gravity
// nor a set velocity moves it; a later call without hold frees it.
void Visit::placeCar(double x, double y, bool hold) {
  if (!car || car->removed()) return;
  eng::physics::removeBody(car.get());
  car->x = x;
  car->y = y;
  car->rotation = 0;
  auto* body = eng::physics::addBody(car, hold ? eng::BodyType::Static : eng::BodyType::Dynamic,
                                     anim::bodyParts(presets, {71, 72, 73}));
  if (body) body->setSleepingAllowed(false);
}

void Visit::buildButtons() {
  auto make = [&](eng::Group* parent, const char* id, const Art::Img& a, const std::string& over) {
    eng::ButtonSpec spec;
    spec.id = id;
    spec.defaultSrc = a.file;
    spec.overSrc = over.empty() ? a.file : over;
    spec.defaultW = spec.overW = a.w;
    spec.defaultH = spec.overH = a.h;
    auto b = eng::newButton(parent, spec);
    b->x = a.x;
    b->y = a.y;
    return b;
  };
  goButton = make(root.get(), "startButton", art.go, "");
  // Go and pause stay hidden until introEnded() shows them, so a run cannot be started during the
  // opening pan.
  goButton->isVisible = false;
  goButton->onPress = [g = guard([this]() { goPress(); })](const eng::ButtonEvent&) { g(); };
  goButton->onRelease = [g = guard([this]() { goRelease(); })](const eng::ButtonEvent&) { g(); };

  retryButton = make(hud.get(), "retryButton", art.retry, "");
  retryButton->isActive = opt.pauseAndRetry;
  retryButton->onRelease = [g = guard([this]() { retryRelease(); })](const eng::ButtonEvent&) { g(); };

  pauseButton = make(hud.get(), "pauseButton", art.pause, "");
  pauseButton->isVisible = false;
  pauseButton->isActive = opt.pauseAndRetry;
  pauseButton->onRelease = [g = guard([this]() { pauseRelease(); })](const eng::ButtonEvent&) { g(); };

  // A copy, so that the place worked out for this level leaves art.resume as it was.
  Art::Img r = art.resume;
  // Our pause panel puts its level-select button where (240, -188) would
  // be; the panel says where the resume button fits above it.
  anim::pauseResumeButtonPlace(N, r.x, r.y);
  // A child of the pause panel, so it slides in and out with it.
  resumeButton = make(pausePanel.get(), "resumeButton", r, art.resumePressed);
  resumeButton->isVisible = false;
  resumeButton->onRelease = [g = guard([this]() { resumeRelease(); })](const eng::ButtonEvent&) { g(); };
}

// Called once for each place, in the order the scene is layered. An item is built whole at its own
// place, while buildPart() is offered at every place, for items with pieces at several depths. At
// its own place an item gets build() first.
void Visit::buildItems(Place place) {
  for (auto& it : items) {
    if (it->place == place) it->build(*this);
    it->buildPart(*this, place);
  }
}

// Frame listeners of items are noted in itemFrames_ so that leave() can remove them. A visit that
// has left registers nothing and returns 0, which removeFrame() takes as no listener.
eng::FrameListenerId Visit::onFrame(std::function<void()> fn) {
  if (gone_) return 0;
  auto id = eng::addFrameListener(guard(std::move(fn)));
  itemFrames_.push_back(id);
  return id;
}

// Sets the caller's id to 0, so a second call does nothing, and drops it from the list so that
// leave() does not remove it again.
void Visit::removeFrame(eng::FrameListenerId& id) {
  if (!id) return;
  eng::removeFrameListener(id);
  itemFrames_.erase(std::remove(itemFrames_.begin(), itemFrames_.end(), id), itemFrames_.end());
  id = 0;
}

void Visit::announce(const std::string& event) {
  for (auto& it : items) {
    // Tested before each item, because the one just told may have ended the visit.
    if (gone_) return;
    it->notify(*this, event);
  }
}

// Ends the visit once; further calls return at the top. Stored timers and listeners are taken away
// here. Tweens and unstored timers may still run out, but their guarded callbacks do nothing once
// gone_ is set.
void Visit::leave() {
  if (gone_) return;
  removeStopDetector();
  removeCamera();
  removeSwipe();
  removeSystemListener();
  eng::cancelTimer(watcher);
  eng::cancelTimer(poleTimer);
  eng::cancelTimer(introTimer);
  for (auto id : itemFrames_) eng::removeFrameListener(id);
  itemFrames_.clear();
  gone_ = true;
  if (gCurrent == this) gCurrent = nullptr;
}

// ---- registration helpers ------------------------------------------------------------

void Visit::addStopDetector() {
  // The id doubles as the flag for being registered, in this and the other pairs below. Adding
  // twice or removing twice is harmless, so pause, suspend, retry and the result can each call
  // them without knowing the state.
  if (stopDetectorId) return;
  stopDetectorId = eng::addFrameListener(guard([this]() { stopDetectorFrame(); }));
}
void Visit::removeStopDetector() {
  if (!stopDetectorId) return;
  eng::removeFrameListener(stopDetectorId);
  stopDetectorId = 0;
}
void Visit::addCamera() {
  if (cameraId) return;
  cameraId = eng::addFrameListener(guard([this]() { cameraFrame(); }));
}
void Visit::removeCamera() {
  if (!cameraId) return;
  eng::removeFrameListener(cameraId);
  cameraId = 0;
}
void Visit::addSwipe() {
  // A finger on the screen after the visit has left gets false, so the touch is not claimed.
  if (swipeId || !opt.swipePanning) return;
  std::weak_ptr<Visit> w = weak_from_this();
  swipeId = eng::addScreenTouchListener([w](const eng::TouchEvent& e) {
    auto v = w.lock();
    return v && !v->gone_ ? v->swipe(e) : false;
  });
}
void Visit::removeSwipe() {
  if (!swipeId) return;
  eng::removeScreenTouchListener(swipeId);
  swipeId = 0;
}
void Visit::addSystemListener() {
  if (systemId || !opt.reactsToSuspend) return;
  std::weak_ptr<Visit> w = weak_from_this();
  systemId = eng::addSystemListener([w](eng::SystemEventType t) {
    auto v = w.lock();
    // suspend() removes this listener and resumeRelease() adds it again. A second suspend before
    // the resume is therefore not heard, and pauseStart keeps the moment of the first.
    if (v && !v->gone_ && t == eng::SystemEventType::Suspend) v->suspend();
  });
}
void Visit::removeSystemListener() {
  if (!systemId) return;
  eng::removeSystemListener(systemId);
  systemId = 0;
}

}  // namespace lvl
