// The terrain shapes (terrain strip, speed bump, big hump, two-part hill, up
// ramp), the first-play camera tour and level 3, played headless from the
// level selection.
#include <cmath>

#include "engine/physics.h"
#include "level/item.h"
#include "level/level_module.h"
#include "level/visit.h"
#include "levels/catalogue.h"
#include "levels/sheets.h"
#include "levels/speed_bump.h"
#include "levels/terrain_strip.h"
#include "shell/level_selection.h"
#include "level_drive.h"

namespace {

using lvl::terrain::Point;

// ---- the strip's points, without a scene ------------------------------------------

TEST(TerrainStrip, SegmentCountFollowsTheCounterEnd) {
  struct Case {
    double E;
    size_t segments;
  } cases[] = {{360, 14}, {200, 8}, {180, 7}, {230, 9}, {250, 10}, {380, 15}, {25, 1}, {24.9, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.E);
    auto pts = lvl::terrain::stripPoints({0, 228, 6, 10, 4.2, c.E, 0.1, 0.1}, lvl::terrain::cosine(6));
    EXPECT_EQ(pts.size(), c.segments + 1);
  }
}

TEST(TerrainStrip, ProfilesOfTheShapes) {
  struct Expect {
    size_t k;
    double x, y;
  };
  struct Case {
    const char* name;
    lvl::terrain::StripParams p;
    lvl::terrain::Profile profile;
    std::vector<Expect> points;
    size_t count;
  };
  std::vector<Case> cases = {
      // Level 3's speed bump: the highest corner at i 175, the end 2.09 above the road.
      {"speed bump",
       lvl::speedBumpStrip(795),
       lvl::terrain::cosine(6),
       {{0, 795, 228}, {1, 800.95, 227.44}, {6, 830.71, 216.80}, {7, 836.67, 216.02}, {8, 842.62, 216.36},
        {14, 878.33, 227.91}},
       15},
      {"big hump",
       {0, 240, 25, 30, 0.8, 360, 0.3, 0.1},
       lvl::terrain::cosine(25),
       {{0, 0, 240}, {2, 62.5, 231.07}, {3, 93.75, 221.47}, {7, 218.75, 190.10}, {8, 250, 191.51},
        {14, 437.5, 239.62}},
       15},
      {"two-part hill, rising",
       {0, 240, 30, 30, 0.9, 200, 0.5, 0.1},
       lvl::terrain::cosineThenRising(30),
       {{0, 0, 240}, {2, 55.56, 229.28}, {6, 166.67, 184.02}, {7, 194.44, 177.02}, {8, 222.22, 170.02}},
       9},
      {"two-part hill, falling",
       {220, 240, 35, 30, 0.6, 180, 0.2, 0.1},
       lvl::terrain::invertedCosine(35),
       {{0, 220, 170}, {1, 261.67, 173.28}, {4, 386.67, 211.08}, {7, 511.67, 239.87}},
       8},
      {"up ramp",
       {0, 260, 25, 30, 1.5, 230, 0.1, 0.01},
       lvl::terrain::straightRising(),
       {{0, 0, 235}, {1, 16.667, 230}, {4, 66.667, 215}, {9, 150, 190}},
       10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pts = lvl::terrain::stripPoints(c.p, c.profile);
    ASSERT_EQ(pts.size(), c.count);
    for (const auto& e : c.points) {
      SCOPED_TRACE(e.k);
      EXPECT_NEAR(pts[e.k].x, e.x, 0.006);
      EXPECT_NEAR(pts[e.k].y, e.y, 0.006);
    }
  }
  // The bump's crest corner is the highest; the cosine's own crest (i 180) is never a corner.
  auto bump = lvl::terrain::stripPoints(lvl::speedBumpStrip(795), lvl::terrain::cosine(6));
  auto top = std::min_element(bump.begin(), bump.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
  EXPECT_EQ(top - bump.begin(), 7);
  EXPECT_NEAR(bump.front().y - top->y, 11.977, 0.001);
}

TEST(TerrainStrip, SegmentNames) {
  EXPECT_EQ(lvl::terrain::segmentName(795), "col_795");
  EXPECT_EQ(lvl::terrain::segmentName(795 + 25 / 4.2), "col_800.95238095238");
  EXPECT_EQ(lvl::terrain::segmentName(62.5), "col_62.5");
  EXPECT_EQ(lvl::terrain::segmentName(-10), "col_-10");
}

// ---- level 3 ------------------------------------------------------------------------------

// Meter values that the probe found to pass level 3: 60 (three stars, x 1673)
// (others: 32, 36 to 38, 40, 47, 48, 53 to 55, 57, 62); 70 stops short at x 1454.
constexpr int kWin3 = 60, kShort = 70;

class Level3Test : public LevelDrive {
 protected:
  // From the menu through the level selection into level 3 (level 2 passed).
  void enterLevel3() { enterLevel(3); }
  void reenter() {
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "loadlevel"; }, 2000));
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "level_3"; }, 3000));
  }
  void waitForGo(double maxMs = 8000) {
    ASSERT_TRUE(runUntil([&] { return v() && v()->goButton->effectivelyVisible(); }, maxMs));
  }
  void dragSliderTo(double y) {
    eng::injectTouch(eng::Phase::Began, 55, 110);
    frames(1);
    eng::injectTouch(eng::Phase::Moved, 55, y);
    frames(1);
    eng::injectTouch(eng::Phase::Ended, 55, y);
    frames(1);
  }
  void setMeterByHand(int m) {
    dragSliderTo(17.5 + (m + 0.5) * 185.0 / 150.0);
    while (v()->meter > m) tapButton("upButton");
    while (v()->meter < m) tapButton("downButton");
  }
  bool runToPoleTest(double maxMs = 60000) {
    return runUntil([&] { return v() && v()->outcome.tested; }, maxMs);
  }
  int count(const std::string& text) { return static_cast<int>(traceWith(text).size()); }
  int worldObjectsNamed(const std::string& prefix) {
    int n = 0;
    testsupport::forEachObject(v()->world.get(), [&](eng::DisplayObject* o) {
      if (o->name.rfind(prefix, 0) == 0) ++n;
    });
    return n;
  }
  anim::LevelInfoRow row3() {
    auto rows = dbRows();
    return rows.size() >= 3 ? rows[2] : anim::LevelInfoRow{};
  }
  // Drops a small grippy box at x and returns where its centre comes to rest.
  double restingY(double x, double fromY) {
    auto box = eng::newRect(v()->world.get(), x - 2, fromY - 2, 4, 4);
    eng::BodyPart part;
    part.friction = 1;
    eng::physics::addBody(box, eng::BodyType::Dynamic, {part});
    frames(120);
    return box->y;
  }
  void clearData() {
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  }
};

// First play: poles, a pan to the bump, a 2.5 s hold, the pan back; only then
// Go, pause and the idle engine. A run that passes; the next entry has
// neither tour nor intro picture.
TEST_F(Level3Test, FirstPlayTourThenARunToThePoles) {
  enterLevel3();
  EXPECT_EQ(imagesShown("2bump.png"), 1);
  EXPECT_EQ(worldObjectsNamed("col_"), 14);  // the bump's strip
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1440);  // the left pole 1550 lies beyond 1440
  run(2500);                               // the first pan ended at 2510
  EXPECT_DOUBLE_EQ(v()->world->x, -600);   // the bump's picture at screen x 240
  run(2300);                               // holding until 5010
  EXPECT_DOUBLE_EQ(v()->world->x, -600);
  EXPECT_FALSE(button("startButton"));
  EXPECT_FALSE(button("pauseButton"));
  EXPECT_EQ(eng::channelSound(2), "");
  run(700);  // panning back
  EXPECT_GT(v()->world->x, -600);
  EXPECT_LT(v()->world->x, 0);
  EXPECT_FALSE(button("startButton"));
  waitForGo(1500);  // 6510
  EXPECT_DOUBLE_EQ(v()->world->x, 0);
  EXPECT_TRUE(button("pauseButton"));
  EXPECT_EQ(eng::channelSound(2), "carafterstart.ogg");
  EXPECT_EQ(count("sound carstart.ogg"), 1);

  setMeterByHand(kWin3);
  tapButton("startButton");
  EXPECT_EQ(row3().levelPlay, 1);
  double bumpSoundAt = -1;
  ASSERT_TRUE(runUntil([&] {
    if (bumpSoundAt < 0 && count("sound CollisionWithObject.ogg") > 0) bumpSoundAt = v()->carX();
    return v()->outcome.tested;
  }));
  EXPECT_GE(bumpSoundAt, 780);
  EXPECT_LT(bumpSoundAt, 800);  // 15 before the strip starts at 795
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 1);
  EXPECT_EQ(count("sound MudSand.ogg"), 1);
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 1585);
  EXPECT_LT(v()->outcome.x, 1795);
  EXPECT_EQ(v()->outcome.stars, 3);
  EXPECT_EQ(row3().totalStar, 3);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 3);

  // Replayed: no intro picture, one 1500 ms pan from the poles to the car.
  run(2000);
  tapButton("retryButton");
  reenter();
  EXPECT_EQ(imagesShown("2bump.png"), 0);
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1440);
  run(1700);  // the pan runs from 1010 to 2510
  EXPECT_GT(v()->world->x, -1440);
  EXPECT_LT(v()->world->x, -600);
  waitForGo(1000);
  EXPECT_EQ(v()->meter, kWin3);
}

// A suspend while the camera holds on the bump stops everything; the resume
// button replays the whole tour from the poles.
TEST_F(Level3Test, SuspendDuringTheTourReplaysIt) {
  struct Case {
    const char* when;
    double at;
  } cases[] = {{"holding", 3500}, {"panning back", 5800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    clearData();
    enterLevel3();
    run(c.at);
    systemEvent(eng::SystemEventType::Suspend);
    double x = v()->world->x;
    run(4000);
    EXPECT_DOUBLE_EQ(v()->world->x, x);
    EXPECT_FALSE(button("startButton"));
    EXPECT_EQ(runState().PlayFlag, 0);
    EXPECT_EQ(eng::channelSound(2), "");
    systemEvent(eng::SystemEventType::Resume);
    tapButton("resumeButton");
    run(100);
    EXPECT_DOUBLE_EQ(v()->world->x, -1440);
    run(2500);
    EXPECT_DOUBLE_EQ(v()->world->x, -600);  // the tour again, not the plain pan
    waitForGo(4500);
  }
}

// Retry during the hold leaves at once; the level, still never started, shows
// the tour again.
TEST_F(Level3Test, RetryDuringTheHoldShowsTheTourAgain) {
  enterLevel3();
  run(3500);
  // Retry is active from the start; the pause button is hidden until the intro ends.
  tapButton("retryButton");
  reenter();
  EXPECT_EQ(imagesShown("2bump.png"), 1);
  run(2600);
  EXPECT_DOUBLE_EQ(v()->world->x, -600);
  EXPECT_EQ(row3().totalRetry, 1);
}

// The pole test's edges in level 3: strictly between 1585 and 1795.
TEST_F(Level3Test, StopsAtTheEdgesOfTheZone) {
  struct Case {
    double x;
    bool passes;
  } cases[] = {{1580, false}, {1585, false}, {1586, true}, {1600, true}, {1794, true}, {1795, false}, {1800, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    clearData();
    enterLevel3();
    waitForGo();
    setMeterByHand(kShort);
    tapButton("startButton");
    ASSERT_TRUE(runUntil([&] { return v()->started && !v()->runFlag; }));
    v()->placeCar(c.x, 203, true);
    ASSERT_TRUE(runToPoleTest(1200));
    EXPECT_EQ(v()->outcome.passed, c.passes);
    if (c.x == 1600) {
      EXPECT_EQ(v()->outcome.stars, 2);  // zone score 20000
    }
  }
}

// The shapes' bodies lie where their profiles say (a box resting on them
// against one resting on the road, within Box2D's resting slop of 0.3);
// every shape adds its picture and its sound.
TEST_F(Level3Test, ShapesRestWhereTheirProfilesSay) {
  lvl::setSheetOverride(3, [] {
    auto s = lvl::level3Sheet();
    s.items.push_back(lvl::ItemUse::of("big_hump", {{"x0", 300}}));
    s.items.push_back(lvl::ItemUse::of("two_part_hill", {{"x0", 1000}}));
    s.items.push_back(lvl::ItemUse::of("up_ramp", {{"x0", 1500}, {"d", 1.5}, {"e", 230}}));
    s.items.push_back(lvl::ItemUse::of("speed_bump", {{"x0", 1700}, {"sound", false}}));
    return std::optional<lvl::Sheet>(s);
  });
  enterLevel3();
  lvl::setSheetOverride(3, nullptr);
  EXPECT_EQ(worldObjectsNamed("col_"), 14 + 14 + 8 + 7 + 9 + 14);
  EXPECT_EQ(imagesShown("speedBreaker01.png"), 2);
  EXPECT_EQ(imagesShown("speedBreaker02.png"), 1);
  EXPECT_EQ(imagesShown("speedBreaker05.png"), 1);
  EXPECT_EQ(imagesShown("slope.png"), 1);
  // Sand, bump, hump (530 - 60), hill (1260 - 100), ramp (1567 - 60); the second bump has none.
  std::vector<double> triggers;
  for (const auto& p : v()->proximity) triggers.push_back(p.x - p.distance);
  std::sort(triggers.begin(), triggers.end());
  EXPECT_EQ(triggers, (std::vector<double>{470, 780, 1160, 1265, 1507}));
  waitForGo();

  const double road = restingY(700, 220);  // on the floor, top 230
  struct Case {
    const char* shape;
    double x, surface;
  } cases[] = {
      {"speed bump near its crest", 839.64, 216.02 + (839.64 - 836.67) / (25 / 4.2) * 0.34},
      {"big hump's crest chord", 534, 190.10 + (534 - 518.75) / 31.25 * 1.41},
      {"two-part hill's falling side", 1240, 170 + 20 / (25 / 0.6) * 3.28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    double y = restingY(c.x + 0.5, c.surface - 6);
    EXPECT_NEAR(y - road, (c.surface + 0.5) - 230, 0.3);
  }
}

TEST_F(Level3Test, BadShapeParametersNameTheLevel) {
  lvl::registerCatalogue();
  struct Case {
    const char* item;
    nlohmann::json params;
  } cases[] = {
      {"speed_bump", nlohmann::json::object()},
      {"up_ramp", {{"x0", 100}, {"d", 0}, {"e", 230}}},
      {"terrain_strip",
       {{"x0", 0}, {"b", 240}, {"a", 5}, {"t", 10}, {"d", 1}, {"e", 100}, {"friction", 0.1}, {"bounce", 0},
        {"profile", "zigzag"}}},
      {"big_hump", {{"x0", 100}, {"dd", 60}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    auto s = lvl::level3Sheet();
    s.items = {lvl::ItemUse::of(c.item, c.params)};
    try {
      lvl::makeItems(s);
      ADD_FAILURE() << "accepted";
    } catch (const lvl::SheetError& e) {
      EXPECT_NE(std::string(e.what()).find("3"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
