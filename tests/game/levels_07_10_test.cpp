// Levels 7 to 10 played from their entry to a pass with meter values the
// probe found, the trees over the backdrops, and each zone's edges.
#include "engine/physics.h"
#include "level_drive.h"

namespace {

class Levels7To10Test : public LevelDrive {
 protected:
  void TearDown() override {
    if (overridden) lvl::setSheetOverride(overridden, nullptr);
    LevelDrive::TearDown();
  }
  // Sets the meter with the up and down buttons during the opening, then
  // presses Go the moment it is shown (a timed gate does not wait).
  void goWhenShown(int m) {
    while (v()->meter > m) tapButton("upButton");
    while (v()->meter < m) tapButton("downButton");
    waitForGo();
    tapButton("startButton");
  }
  void playToPass(int level, int meter, int stars) {
    enterLevel(level);
    goWhenShown(meter);
    ASSERT_TRUE(runToPoleTest());
    EXPECT_TRUE(v()->outcome.passed) << "stopped at " << v()->outcome.x;
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    EXPECT_EQ(v()->outcome.stars, stars);
    EXPECT_EQ(row(level).totalStar, stars);
    EXPECT_GE(docJson("level.txt")[0]["level"].get<int>(), level);
  }
  int overridden = 0;
};

// Level 7: over the four bumps into the zone; three of the four bump
// pictures carry a sound (the middle one of the ridge has none).
TEST_F(Levels7To10Test, Level7PassesOverTheBumps) {
  playToPass(7, 96, 3);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 3);
  EXPECT_EQ(images("speedBreaker01.png").size(), 4u);
}

// The trees stand right after the two backdrops, without bodies: four in a
// 1920 world (the last one reaching x 1921), six in a 2880 world.
TEST_F(Levels7To10Test, TreesOverTheBackdrops) {
  struct Tree {
    const char* file;
    double x, y, xScale;
  } trees[] = {{"left-tree.png", 171, 71, 1},   {"right-tree.png", 650, 85, 1},  {"right-tree.png", 1266, 85, -1},
               {"left-tree.png", 1750, 71, -1}, {"left-tree.png", 2092, 71, 1}, {"right-tree.png", 2571, 85, 1}};
  for (int width : {1920, 2880}) {
    SCOPED_TRACE(width);
    lvl::Sheet s = lvl::level7Sheet();
    s.worldWidth = width;
    s.floor = {{0, width + 100.0}};
    lvl::setSheetOverride(7, [s] { return std::optional<lvl::Sheet>(s); });
    overridden = 7;
    enterLevel(7);
    auto found = allNamed("tree");
    std::size_t n = width == 1920 ? 4 : 6;
    ASSERT_EQ(found.size(), n);
    int first = namedIndex("tree"), backdrops = width == 1920 ? 2 : 3;
    EXPECT_EQ(first, backdrops);
    for (int i = 0; i < backdrops; ++i) EXPECT_EQ(imageIndex("background2.png", i), i);
    for (std::size_t i = 0; i < n; ++i) {
      auto* img = static_cast<eng::Image*>(found[i]);
      EXPECT_EQ(v()->world->child(first + static_cast<int>(i)).get(), found[i]);
      EXPECT_EQ(img->file(), trees[i].file);
      EXPECT_EQ(img->x, trees[i].x);
      EXPECT_EQ(img->y, trees[i].y);
      EXPECT_EQ(img->xScale, trees[i].xScale);
      EXPECT_EQ(eng::physics::bodyOf(img), nullptr);
    }
    auto* last = static_cast<eng::Image*>(found.back());
    double halfWidth = last->file() == "left-tree.png" ? 171 : 308;
    EXPECT_EQ(last->x + halfWidth, width == 1920 ? 1921 : 2879);
    eng::shutdownEngine();
  }
}

// Level 8, first play: under the gate on its way down, into the zone.
TEST_F(Levels7To10Test, Level8PassesUnderTheLoweringGate) {
  playToPass(8, 101, 3);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 1);
}

// Level 9, a skin level: across the sand and three bumps into the zone.
TEST_F(Levels7To10Test, Level9PassesOverSandAndBumps) {
  playToPass(9, 65, 2);
  auto bumps = images("speedBreaker01-4.png");
  ASSERT_EQ(bumps.size(), 3u);
  const double bumpX[] = {695, 1195, 1235};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bumps[i]->x, bumpX[i]);
    EXPECT_EQ(bumps[i]->y, 224);  // a point higher than the skin's other bumps
  }
  EXPECT_EQ(images("poll_4.png").size(), 2u);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 2);
  EXPECT_EQ(count("sound MudSand.ogg"), 1);
}

// Level 10: under the gate before it is down, through the mud, over the bump.
TEST_F(Levels7To10Test, Level10PassesUnderTheGateAndThroughTheMud) {
  playToPass(10, 67, 2);
  EXPECT_EQ(allNamed("tree").size(), 4u);
  EXPECT_EQ(count("sound MudSand.ogg"), 1);
}

// A car held at each edge of the zone: both comparisons are strict, and the
// skin level 9 allows 10 points more on the right.
TEST_F(Levels7To10Test, ZoneEdges) {
  struct Case {
    int level;
    double x;
    bool passes;
  } cases[] = {{7, 1025, false}, {7, 1026, true},  {7, 1234, true},  {7, 1235, false},
               {9, 1425, false}, {9, 1426, true},  {9, 1644, true},  {9, 1645, false},
               {10, 1385, false}, {10, 1386, true}, {10, 1594, true}, {10, 1595, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.x));
    eng::shutdownEngine();
    for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
    enterLevel(c.level);
    goWhenShown(149);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }));
    v()->placeCar(c.x, 203, true);
    ASSERT_TRUE(runToPoleTest(1200));
    EXPECT_EQ(v()->outcome.passed, c.passes) << v()->outcome.x;
  }
}

}  // namespace
