// Levels 40 to 49 of the first half of the last twelve: the rough base, the
// big hill and the falling gap cover with their timing across suspends and
// resumes, level 47's breaking bridge re-armed for the planks left, and each
// level driven from its entry to a pass with a meter value (and Go moment)
// the probe found.
#include <cmath>

#include "engine/physics.h"
#include "level_drive.h"
#include "levels/fixed_strips.h"

namespace {

// ---- the fixed strips ------------------------------------------------------------------

TEST(FixedStrips, TopPoints) {
  struct Expect {
    std::size_t k;
    double x, y;
  };
  struct Case {
    const char* name;
    lvl::FixedStrip strip;
    std::size_t count;
    std::vector<Expect> points;
  };
  std::vector<Case> cases = {
      // The plate: held level at 224.96 (i 125 .. 175) and 226.52 (i 300, 325);
      // i 100 and 275 take their own cosine.
      {"rough base plate", lvl::roughBasePlate(), 14,
       {{0, 2090, 232},
        {1, 2115, 231.44},
        {4, 2190, 224.96},
        {5, 2215, 224.96},
        {7, 2265, 224.96},
        {8, 2290, 220.36},
        {11, 2365, 226.52},
        {12, 2390, 226.52},
        {13, 2415, 226.52}}},
      {"rough base bump", lvl::roughBaseBump(), 15,
       {{0, 2383, 237}, {1, 2388, 236.34}, {7, 2418, 223.03}, {14, 2453, 236.89}}},
      // The hill: flat at 122 from i 250 on, whatever the cosine gives there.
      {"big hill", lvl::bigHillStrip(), 12,
       {{0, 220, 230},
        {4, 720, 141.98},
        {7, 1095, 80.29},
        {8, 1220, 84.52},
        {10, 1470, 122},
        {11, 1595, 122}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pts = lvl::terrain::stripPoints(c.strip.params, c.strip.profile);
    ASSERT_EQ(pts.size(), c.count);
    for (const auto& e : c.points) {
      SCOPED_TRACE(e.k);
      EXPECT_NEAR(pts[e.k].x, e.x, 0.006);
      EXPECT_NEAR(pts[e.k].y, e.y, 0.006);
    }
  }
}

class LateLevels : public LevelDrive {
 protected:
  double sinceBuild() { return eng::nowMs() - builtAt; }
  void enterAndClock(int n) {
    enterLevel(n);
    builtAt = eng::nowMs();
  }
  // Into level n from the level selection, the tap on its button at `frac`
  // ms into a wall-clock second (the resumes' whole seconds then fall where
  // a test wants them).
  void enterAtFraction(int n, double frac) {
    putDoc("level.txt", "[{\"level\":" + std::to_string(n - 1) + "},{\"level\":0},{\"level\":0}]");
    startToMenu();
    tapButton("playButton");
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
    run(400);
    ASSERT_TRUE(runUntil([&] { return std::fmod(eng::nowMs(), 1000.0) >= frac; }, 1100));
    double x = 0, y = 0;
    levelselect::buttonCentre(n, x, y);
    tap(x, y);
    ASSERT_TRUE(runUntil([&] { return v() != nullptr; }, 3000));
    builtAt = eng::nowMs();
    double f = std::fmod(builtAt, 1000.0);
    ASSERT_GE(f, frac);
    ASSERT_LT(f, frac + 100);
  }
  void runToPlay(double ms) {
    ASSERT_TRUE(runUntil([&] { return sinceBuild() >= ms; }, ms + 1000));
  }
  double blockY() { return named("gapCoverBlock")->y; }
  double imageY() { return named("gapCoverImage")->y; }
  int landings() { return count("sound CollisionWithObject.ogg"); }
  int standing() { return static_cast<int>(allNamed("bridgePlank").size()); }
  double builtAt = 0;
};

// ---- the falling gap cover (level 46) ---------------------------------------------------

// Without a pause the block waits at y 50 for 5000 ms, comes down in 3000 ms
// and rests flush with the road; the landing sound plays once. The pieces lie
// in their layers: sky art behind the intro picture, road art between the
// road images and the milestones, pit floor, block and picture after the
// milestones and before the hump's picture.
TEST_F(LateLevels, GapCoverFallsOnItsOwnClock) {
  enterAndClock(46);
  int sky = namedIndex("gapCoverSky"), road = namedIndex("gapCoverRoad");
  ASSERT_GE(sky, 0);
  EXPECT_GT(sky, imageIndex("sky.png"));
  EXPECT_LT(sky, namedIndex("introPicture"));
  EXPECT_GT(road, imageIndex("floorLine.png"));
  EXPECT_LT(road, imageIndex("mile-stone.png"));
  int pit = namedIndex("gapCoverPit"), block = namedIndex("gapCoverBlock"), image = namedIndex("gapCoverImage");
  EXPECT_GT(pit, imageIndex("mile-stone.png", road));
  EXPECT_EQ(block, pit + 1);
  EXPECT_EQ(image, pit + 2);
  EXPECT_LT(image, namedIndex("bigHump"));
  EXPECT_EQ(milestoneLabels(), (std::vector<std::string>{"30", "90", "120", "150", "180"}));
  EXPECT_DOUBLE_EQ(named("gapCoverPit")->x, 800);
  EXPECT_DOUBLE_EQ(named("gapCoverPit")->y, 260);
  EXPECT_NE(eng::physics::bodyOf(named("gapCoverPit")), nullptr);
  EXPECT_NE(eng::physics::bodyOf(named("gapCoverBlock")), nullptr);
  EXPECT_EQ(blockY(), 50);

  runToPlay(4950);
  EXPECT_EQ(blockY(), 50);
  EXPECT_EQ(imageY(), 50);
  runToPlay(6500);
  EXPECT_GT(blockY(), 50);
  EXPECT_LT(blockY(), 240);
  EXPECT_EQ(blockY(), imageY());
  EXPECT_TRUE(v()->goButton->effectivelyVisible());  // Go comes before the landing
  EXPECT_EQ(landings(), 0);
  ASSERT_TRUE(runUntil([&] { return imageY() == 240; }, 3000));
  EXPECT_NEAR(sinceBuild(), 8000, 40);
  EXPECT_EQ(blockY(), 240);
  EXPECT_EQ(landings(), 1);
  run(4000);
  EXPECT_EQ(landings(), 1);
}

// A suspend while the block waits holds it at y 50 however long it lasts;
// the resume sends it down at once over what is left of the 8000 ms by whole
// seconds of play, and the re-issued picture tween still plays the landing.
TEST_F(LateLevels, GapCoverSuspendedWhileWaitingLandsWithItsSound) {
  enterAtFraction(46, 300);
  runToPlay(2000);
  systemEvent(eng::SystemEventType::Suspend);
  run(7000);
  EXPECT_EQ(blockY(), 50);
  tapButton("resumeButton");
  double resumed = eng::nowMs();
  ASSERT_EQ(v()->activeSecondsAtResume(), 2);
  frames(2);
  EXPECT_GT(imageY(), 50);
  EXPECT_EQ(blockY(), imageY());
  ASSERT_TRUE(runUntil([&] { return imageY() == 240; }, 7000));
  EXPECT_NEAR(eng::nowMs() - resumed, 6000, 40);
  EXPECT_EQ(blockY(), 240);
  frames(1);
  EXPECT_EQ(landings(), 1);
}

// A resume with no time left (8 whole seconds of play while the block was
// still falling) puts block and picture at y 240 at once, with the landing
// sound; later resumes neither move it nor play the sound again.
TEST_F(LateLevels, GapCoverResumedWithNoTimeLeftRestsAtOnce) {
  enterAtFraction(46, 700);
  runToPlay(7500);
  systemEvent(eng::SystemEventType::Suspend);
  double y = blockY();
  EXPECT_GT(y, 50);
  EXPECT_LT(y, 240);
  run(2000);
  EXPECT_EQ(blockY(), y);
  tapButton("resumeButton");
  ASSERT_EQ(v()->activeSecondsAtResume(), 8);
  EXPECT_EQ(blockY(), 240);
  EXPECT_EQ(imageY(), 240);
  frames(1);
  EXPECT_EQ(landings(), 1);
  run(500);
  systemEvent(eng::SystemEventType::Suspend);
  run(1000);
  tapButton("resumeButton");
  run(1000);
  EXPECT_EQ(blockY(), 240);
  EXPECT_EQ(landings(), 1);
}

// A run that ends before the block has landed leaves it where it was for
// the rest of the visit; the next visit builds it high again, counted from
// the new build.
TEST_F(LateLevels, GapCoverStopsWithTheRunAndComesBackOnRetry) {
  enterAndClock(46);
  waitForGo();
  v()->setMeter(0);
  tapButton("startButton");  // at 6010 ms: the car meets the block on its way down
  ASSERT_TRUE(runUntil([&] { return runEnded(); }, 20000));
  double y = imageY();
  int heard = landings();
  run(8000);
  EXPECT_EQ(imageY(), y);
  EXPECT_EQ(blockY(), y);
  if (y < 240) {
    EXPECT_EQ(landings(), heard);
  }
  // The level-failed panel's replay (the skip button shares its id).
  eng::Button* replay = nullptr;
  testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
    if (o->buttonId == "retryButton" && o->name != "skip" && o->effectivelyVisible())
      replay = dynamic_cast<eng::Button*>(o);
  });
  ASSERT_NE(replay, nullptr);
  eng::Bounds bb = replay->stageBounds();
  tap((bb.xMin + bb.xMax) / 2, (bb.yMin + bb.yMax) / 2);
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 3000));
  ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_46"; }, 3000));
  builtAt = eng::nowMs();
  EXPECT_EQ(blockY(), 50);
  EXPECT_EQ(named("introPicture"), nullptr);  // the first Go set levelPlay
  runToPlay(4950);
  EXPECT_EQ(blockY(), 50);
  ASSERT_TRUE(runUntil([&] { return blockY() == 240; }, 4000));
  EXPECT_NEAR(sinceBuild(), 8000, 40);
}

// ---- level 47: the breaking bridge across a pause ----------------------------------------

// The start timer breaks the bridge at 10000 ms; a pause holds it; the
// resume re-arms the break for exactly the planks still standing, and once
// none is left a pause and resume arm nothing at all.
TEST_F(LateLevels, Level47ResumeReArmsOnlyThePlanksLeft) {
  enterAndClock(47);
  auto planks = allNamed("bridgePlank");
  ASSERT_EQ(planks.size(), 48u);
  EXPECT_DOUBLE_EQ(planks[0]->x, 695);
  EXPECT_DOUBLE_EQ(planks[47]->x, 1165);
  EXPECT_EQ(milestoneLabels(), (std::vector<std::string>{"30", "90", "120", "150", "180"}));
  EXPECT_GT(imageIndex("wood-box.png"), namedIndex("rightPole"));
  waitForGo();
  ASSERT_TRUE(runUntil([&] { return standing() < 48; }, 9000));
  EXPECT_NEAR(sinceBuild(), 10000, 40);
  run(1000);
  tapButton("pauseButton");
  int held = standing();
  EXPECT_GT(held, 35);
  EXPECT_LT(held, 45);
  run(2000);
  EXPECT_EQ(standing(), held);
  tapButton("resumeButton");
  double resumed = eng::nowMs();
  ASSERT_TRUE(runUntil([&] { return standing() == 0; }, 10000));
  EXPECT_NEAR(eng::nowMs() - resumed, 150.0 * held, 40);

  run(1000);
  int armed = eng::activeTimerCount();
  tapButton("pauseButton");
  run(1000);
  tapButton("resumeButton");
  run(1000);
  EXPECT_EQ(eng::activeTimerCount(), armed);
}

// ---- level 49: the raised start and the bridge's trigger --------------------------------

// The car is made 100 above the road and has settled on it when Go shows;
// passing the star at x 450 plays StarRatingSound once and starts the
// bridge's opening at that moment, long before its start timer.
TEST_F(LateLevels, Level49RaisedStartAndTheTriggerOpenTheBridgeEarly) {
  enterAndClock(49);
  EXPECT_LT(v()->carY(), 150);
  waitForGo();
  EXPECT_NEAR(v()->carY(), 203, 3);
  EXPECT_EQ(named("bridgeLeafLeft")->rotation, 0);
  v()->setMeter(38);
  tapButton("startButton");
  ASSERT_TRUE(runUntil([&] { return count("sound StarRating.ogg") == 1; }, 5000));
  EXPECT_GE(v()->carX(), 450);
  EXPECT_LT(v()->carX(), 470);
  EXPECT_LT(sinceBuild(), 6000);
  EXPECT_EQ(named("triggerStar"), nullptr);
  run(1000);
  EXPECT_LT(named("bridgeLeafLeft")->rotation, -2);
  EXPECT_GT(named("bridgeLeafRight")->rotation, 2);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_EQ(count("sound StarRating.ogg"), 1);
}

// ---- each level from its entry to a pass ------------------------------------------------

// Meter values and Go moments (ms after Go shows) the probe found.
TEST_F(LateLevels, LevelsDrivenFromTheirEntryToAPass) {
  struct Case {
    int level, meter;
    double goAfter;
    int stars, collisions;
  } cases[] = {
      {40, 34, 0, 3, 3},    // hump, bump, stones
      {42, 12, 0, 3, 4},    // both ramps and the rough base twice
      {43, 16, 0, 3, 2},    // the climb and the plateau's bump
      {46, 68, 3000, 3, 2}, // the landing and the hump
      {47, 17, 0, 3, 2},    // the up ramp and the kicker
      {45, 25, 0, 3, 4},    // both ramps and both pairs of stones
      {48, 25, 0, 3, 6},    // the ramp, the stones and the four steps
      {49, 38, 0, 2, 1},    // the descent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
    enterLevel(c.level);
    while (v()->meter > c.meter) tapButton("upButton");
    while (v()->meter < c.meter) tapButton("downButton");
    waitForGo();
    run(c.goAfter);
    tapButton("startButton");
    ASSERT_TRUE(runToPoleTest());
    EXPECT_TRUE(v()->outcome.passed) << "stopped at " << v()->outcome.x;
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    EXPECT_EQ(v()->outcome.stars, c.stars);
    EXPECT_EQ(row(c.level).totalStar, c.stars);
    EXPECT_EQ(docJson("level.txt")[0]["level"].get<int>(), c.level);
    EXPECT_EQ(landings(), c.collisions);
  }
}

// A car held at each edge of a zone: both comparisons are strict.
TEST_F(LateLevels, ZoneEdges) {
  struct Case {
    int level;
    double x, y;
    bool passes;
  } cases[] = {{40, 1615, 203, false}, {40, 1615.5, 203, true}, {40, 1814.9, 203, true}, {40, 1815, 203, false},
               {42, 2645, 203, false}, {42, 2645.5, 203, true}, {42, 2764.9, 203, true}, {42, 2765, 203, false},
               {43, 2585, 96, false},  {43, 2585.5, 96, true},  {43, 2694.9, 96, true},  {43, 2695, 96, false},
               {47, 2285, 73, false},  {47, 2286, 73, true},    {47, 2394, 73, true},    {47, 2395, 73, false},
               {45, 2395, 113, false}, {45, 2396, 113, true},   {45, 2504, 113, true},   {45, 2505, 113, false},
               // The narrow margin of the skin levels: 10 on the right.
               {48, 2515, 203, false}, {48, 2516, 203, true},   {48, 2634, 203, true},   {48, 2635, 203, false},
               {49, 2295, 203, false}, {49, 2296, 203, true},   {49, 2434, 203, true},   {49, 2435, 203, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.x));
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
    enterLevel(c.level);
    waitForGo();
    v()->setMeter(149);
    tapButton("startButton");
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(c.x, c.y, true);
    ASSERT_TRUE(runToPoleTest(1200));
    EXPECT_EQ(v()->outcome.passed, c.passes) << v()->outcome.x;
  }
}

}  // namespace
