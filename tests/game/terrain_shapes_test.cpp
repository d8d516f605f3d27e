// The terrain shapes of levels 15 to 26 (road ditch, half curve, down ramp,
// rough slope, plateau climb), raised blocks and tilted planks, and levels
// 15, 21 and 24 played from their entry with meter values the probe found.
#include <cmath>

#include "engine/physics.h"
#include "level/item.h"
#include "level_drive.h"
#include "levels/catalogue.h"
#include "levels/terrain_strip.h"

namespace {

using lvl::terrain::Point;
using lvl::terrain::StripParams;

// ---- the shapes' top points, without a scene ------------------------------------------

TEST(TerrainShapes, TopPointsOfEachShape) {
  struct Expect {
    size_t k;
    double x, y;
  };
  struct Case {
    const char* name;
    StripParams p;
    lvl::terrain::Profile profile;
    size_t count;
    std::vector<Expect> points;
  };
  std::vector<Case> cases = {
      // Road ditch of level 15: lowest at x0 + 175, no point at x0 + 180.
      {"road ditch, base 271", {960, 271, 21, 30, 1, 360, 0.2, 0.1}, lvl::terrain::invertedCosine(21), 15,
       {{0, 960, 229}, {7, 1135, 270.92}, {8, 1160, 269.73}, {14, 1310, 229.32}}},
      // Half curve: the rising half is held at 162 from i 150 (the plain
      // cosine would give 164.69 and 160.13).
      {"half curve, rising", {1440, 230, 35, 30, 1, 180, 0.3, 0}, lvl::terrain::heldCosine(35, -28, -33), 8,
       {{0, 1440, 230}, {1, 1465, 226.721}, {4, 1540, 188.922}, {5, 1565, 174.925}, {6, 1590, 162},
        {7, 1615, 162}}},
      {"half curve, falling", {1700, 230, 35, 30, 1, 180, 0.5, 0}, lvl::terrain::invertedCosine(35), 8,
       {{0, 1700, 160}, {1, 1725, 163.279}, {6, 1850, 225.311}, {7, 1875, 229.867}}},
      // Down ramp: 5 lower per step, ending below the road top.
      {"down ramp, d 1.5", {770, 215.5, 30, 30, 1.5, 250, 0.1, 0.01}, lvl::terrain::straightRising(-5), 11,
       {{0, 770, 185.5}, {1, 786.667, 190.5}, {10, 936.667, 235.5}}},
      {"down ramp, d 2", {1360, 190.5, 30, 30, 2, 350, 0.1, 0.01}, lvl::terrain::straightRising(-5), 15,
       {{0, 1360, 160.5}, {14, 1535, 230.5}}},
      // Rough slope, climbing: dips stay above the road from step 6 on.
      {"rough slope, climbing", {495, 250, 6, 10, 3.2, 900, 0.1, 0.1}, lvl::terrain::rippled(6, 1.5, 1, 6), 37,
       {{0, 495, 250}, {5, 534.0625, 233.06}, {6, 541.875, 229.80}, {9, 565.3125, 226.26}, {13, 596.5625, 229.41},
        {23, 674.6875, 204.59}, {27, 705.9375, 207.74}, {36, 776.25, 184}}},
      // Descending: the first segment rises 9.94 (start offset 6, profile -6).
      {"rough slope, descending", {355, 140, 6, 10, 3.2, 1550, 0.3, 0.1}, lvl::terrain::rippled(6, 1.5, -1, 6), 63,
       {{0, 355, 140}, {1, 362.8125, 130.06}, {62, 839.375, 229.05}}},
      // Plateau climb of level 24: step 5 not held, step 6 the first held.
      {"plateau climb", {630, 231, 50, 30, 0.5, 230, 0.4, 0}, lvl::terrain::heldCosine(50, -33, -33), 10,
       {{0, 630, 231}, {1, 680, 226.32}, {5, 880, 152.32}, {6, 930, 148}, {9, 1080, 148}}},
      // Level 39: the hold keeps the top flat where the cosine rises again.
      {"plateau climb, held to the end", {380, 231, 50, 30, 0.5, 350, 0.4, 0},
       lvl::terrain::heldCosine(50, -33, -33), 15, {{6, 680, 148}, {10, 880, 148}, {14, 1080, 148}}},
      // Level 47: no hold, still rising at the end.
      {"kicker", {1480, 186, 50, 30, 0.5, 150, 0.4, 0}, lvl::terrain::cosine(50), 7, {{6, 1780, 92.70}}},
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
}

// A sheet's bad values for the shapes and blocks are sheet errors, not crashes.
TEST(TerrainShapes, BadParametersAreSheetErrors) {
  lvl::registerCatalogue();
  std::vector<std::pair<std::string, nlohmann::json>> bad = {
      {"road_ditch", nlohmann::json::object()},
      {"road_ditch", {{"x0", 960}, {"picAt", "sky"}}},
      {"half_curve", {{"x0", 1440}, {"fallPicFile", ""}, {"fallX0", 1700}}},
      {"down_ramp", {{"x0", 770}, {"d", 0}}},
      {"rough_slope", {{"form", "sideways"}}},
      {"plateau_climb", {{"x0", 630}}},
      {"raised_block", {{"left", 1240}, {"top", 150}, {"w", 200}, {"h", 10}, {"fill", {0, 0, 0}}}},
      {"raised_block", {{"left", 1240}, {"top", 150}, {"w", 200}, {"h", 10}, {"fill", {0, 0, 0, 300}}}},
      {"tilted_plank", {{"left", 1430}, {"rotation", 200}}},
      {"tilted_plank", {{"left", 1430}, {"tilt", 15}}},
  };
  for (const auto& [name, p] : bad) {
    auto s = lvl::level2Sheet();
    s.items.push_back(lvl::ItemUse::of(name, p));
    EXPECT_THROW(lvl::makeItems(s), lvl::SheetError) << name << " " << p.dump();
  }
}

// ---- in a scene -------------------------------------------------------------------------

class ShapesTest : public LevelDrive {
 protected:
  void TearDown() override {
    for (int n : overridden) lvl::setSheetOverride(n, nullptr);
    LevelDrive::TearDown();
  }
  // Sets the meter during the opening and presses Go the moment it shows.
  void goWhenShown(int m) {
    while (v()->meter > m) tapButton("upButton");
    while (v()->meter < m) tapButton("downButton");
    waitForGo();
    tapButton("startButton");
  }
  // From the entered level's opening to its complete panel.
  void playToPassFromHere(int meter, int stars) {
    int level = v()->sheet.number;
    goWhenShown(meter);
    ASSERT_TRUE(runToPoleTest());
    EXPECT_TRUE(v()->outcome.passed) << "stopped at " << v()->outcome.x;
    ASSERT_TRUE(runUntil([&] { return v()->outcome.panelShown; }, 6000));
    EXPECT_EQ(v()->outcome.stars, stars);
    EXPECT_EQ(row(level).totalStar, stars);
    EXPECT_GE(docJson("level.txt")[0]["level"].get<int>(), level);
  }
  // The segment carriers' names in world order, from the one named `first`.
  std::vector<std::string> segmentsFrom(const std::string& first, size_t n) {
    std::vector<std::string> out;
    int i = namedIndex(first);
    if (i < 0) return out;
    const auto& kids = v()->world->children();
    for (size_t k = i; k < kids.size() && out.size() < n; ++k) out.push_back(kids[k]->name);
    return out;
  }
  std::vector<int> overridden;
};

// The half curve and the down ramp in a scene (level 2's road with them):
// each segment is a static body on its own carrier, named by its left x;
// the pictures lie where the uses put them, mirrored for the rising half.
TEST_F(ShapesTest, HalfCurveAndDownRampBuildStaticSegments) {
  overridden.push_back(2);
  lvl::setSheetOverride(2, [] {
    auto s = lvl::level2Sheet();
    s.items = {lvl::ItemUse::of("half_curve", {{"x0", 1440}, {"fallX0", 1700}, {"fallFriction", 0.5}}),
               lvl::ItemUse::of("half_curve", {{"x0", 1100}, {"friction", 0.4}, {"picFile", "level.png"},
                                               {"picW", 167}, {"picX", 1193}}),
               lvl::ItemUse::of("down_ramp", {{"x0", 1560}, {"b", 195.5}, {"d", 2}, {"e", 350},
                                              {"picXScale", 1.1}, {"picYScale", 1.4}, {"picX", 1653},
                                              {"picY", 205}})};
    return std::optional<lvl::Sheet>(s);
  });
  enterLevel(2);
  auto rising = segmentsFrom("col_1440", 14);
  ASSERT_EQ(rising.size(), 14u);
  EXPECT_EQ(rising[6], "col_1590");
  EXPECT_EQ(rising[7], "col_1700");  // the falling half follows the rising one
  EXPECT_EQ(rising[13], "col_1850");
  EXPECT_EQ(allNamed("col_1100").size(), 1u);  // level 19's rising half alone
  auto ramp = segmentsFrom("col_1560", 14);
  ASSERT_EQ(ramp.size(), 14u);
  EXPECT_EQ(ramp[13], "col_1722.5");
  for (const char* n : {"col_1440", "col_1700", "col_1100", "col_1560", "col_1722.5"}) {
    auto* body = eng::physics::bodyOf(named(n));
    ASSERT_NE(body, nullptr) << n;
    EXPECT_EQ(body->type(), eng::BodyType::Static) << n;
  }
  auto pics = images("level-4.png");
  ASSERT_EQ(pics.size(), 2u);
  EXPECT_EQ(pics[0]->x, 1535);
  EXPECT_EQ(pics[0]->xScale, -1);
  EXPECT_EQ(pics[1]->x, 1785);
  EXPECT_EQ(pics[1]->xScale, 1);
  ASSERT_EQ(images("level.png").size(), 1u);
  EXPECT_EQ(images("level.png")[0]->x, 1193);
  EXPECT_EQ(images("level.png")[0]->y, 195);
  ASSERT_EQ(images("slope.png").size(), 1u);
  EXPECT_EQ(images("slope.png")[0]->yScale, 1.4);
  // The ramp's picture goes in under the road images, the curve's after them.
  int road = imageIndex("Road2.png");
  ASSERT_GE(road, 0);
  EXPECT_LT(imageIndex("slope.png"), road);
  EXPECT_GT(imageIndex("level-4.png"), road);
}

// The rough slope's earth fill (level 35): 26 lines per step drawn before
// the step's segment, the first 4.8 below the step's top point, each next
// one 0.2 higher, down to y 320 at half scale.
TEST_F(ShapesTest, RoughSlopeEarthFillLinesUnderEachStep) {
  overridden.push_back(2);
  lvl::setSheetOverride(2, [] {
    auto s = lvl::level2Sheet();
    s.items = {lvl::ItemUse::of("rough_slope", {{"earthFill", true}})};
    return std::optional<lvl::Sheet>(s);
  });
  enterLevel(2);
  auto lines = allNamed("earthFill");
  ASSERT_EQ(lines.size(), 36u * 26u);
  auto pts = lvl::terrain::stripPoints({495, 250, 6, 10, 3.2, 900, 0.1, 0.1}, lvl::terrain::rippled(6, 1.5, 1, 6));
  EXPECT_NEAR(lines[0]->x, 495, 1e-9);
  EXPECT_NEAR(lines[0]->y, pts[1].y + 4.8, 1e-9);
  EXPECT_NEAR(lines[25]->x, 495 + 25 / 3.2, 1e-9);
  EXPECT_NEAR(lines[25]->y, pts[1].y - 0.2, 1e-9);
  EXPECT_EQ(lines[0]->xScale, 0.5);
  // Step 1's lines, then its segment, then step 2's lines.
  int first = namedIndex("earthFill");
  EXPECT_EQ(v()->world->child(first + 26)->name, "col_495");
  EXPECT_EQ(v()->world->child(first + 27)->name, "earthFill");
}

// ---- level 15 ---------------------------------------------------------------------------

// Level 15, first play: the ditch picture and the intro picture over it, the
// trough's 14 segments in the floor gap, and a pass with meter 43 (three
// stars); the four stone sounds play once each.
TEST_F(ShapesTest, Level15PassesThroughTheDitch) {
  enterLevel(15);
  auto ditch = segmentsFrom("col_960", 14);
  ASSERT_EQ(ditch.size(), 14u);
  EXPECT_EQ(ditch[13], "col_1285");
  int art = imageIndex("khado.png");
  ASSERT_GE(art, 0);
  EXPECT_EQ(v()->world->child(art)->x, 1140);
  EXPECT_GT(imageIndex("10Road-ditch.png"), art);
  EXPECT_EQ(images("stone01.png").size(), 3u);
  goWhenShown(43);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed) << "stopped at " << v()->outcome.x;
  EXPECT_EQ(v()->outcome.stars, 3);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 4);
}

// Too slow to climb out: the car rolls back into the trough and fails there.
TEST_F(ShapesTest, Level15SlowCarStaysInTheDitch) {
  enterLevel(15);
  goWhenShown(130);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 960);
  EXPECT_LT(v()->outcome.x, 1310);
}

// ---- level 21 ---------------------------------------------------------------------------

// Level 21: over the rough slope and down the ramp, through the mud, into the
// zone with meter 30 (three stars). The ramp's picture lies under the
// slope's, both under the road images.
TEST_F(ShapesTest, Level21PassesOverTheRoughSlope) {
  enterLevel(21);
  EXPECT_EQ(segmentsFrom("col_495", 37).size(), 37u);
  EXPECT_EQ(allNamed("col_770").size(), 1u);
  int ramp = imageIndex("slope.png"), slope = imageIndex("slope_33.png"), road = imageIndex("Road2.png");
  ASSERT_GE(ramp, 0);
  EXPECT_LT(ramp, slope);
  EXPECT_LT(slope, road);
  playToPassFromHere(30, 3);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 2);
}

// ---- level 24 ---------------------------------------------------------------------------

// Level 24: the raised block and the tilted plank are static floor-preset
// rectangles, invisible, the plank turned 15 degrees about its centre
// (1580, 193.5); with meter 23 the car climbs the plateau, crosses the mud,
// block and plank, passes under the gate before it is down and stops in the
// zone (two stars).
TEST_F(ShapesTest, Level24PassesOverThePlateauAndUnderTheGate) {
  enterLevel(24);
  auto* block = named("raisedBlock");
  auto* plank = named("tiltedPlank");
  ASSERT_NE(block, nullptr);
  ASSERT_NE(plank, nullptr);
  EXPECT_EQ(block->x, 1340);
  EXPECT_EQ(block->y, 155);
  EXPECT_EQ(static_cast<eng::Rect*>(block)->fill.a, 0);
  EXPECT_EQ(plank->x, 1580);
  EXPECT_EQ(plank->y, 193.5);
  EXPECT_EQ(plank->rotation, 15);
  EXPECT_EQ(static_cast<eng::Rect*>(plank)->fill.a, 0);
  for (auto* o : {block, plank}) {
    auto* body = eng::physics::bodyOf(o);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->type(), eng::BodyType::Static);
  }
  // Block, plank, the plank's picture, the plateau's picture, then the road.
  int b = namedIndex("raisedBlock"), p = namedIndex("tiltedPlank");
  int plankArt = imageIndex("slope.png"), plateauArt = imageIndex("slope_38.png"), road = imageIndex("Road2.png");
  EXPECT_LT(b, p);
  EXPECT_LT(p, plankArt);
  EXPECT_LT(plankArt, plateauArt);
  EXPECT_LT(plateauArt, road);
  EXPECT_EQ(segmentsFrom("col_630", 9).back(), "col_1030");
  playToPassFromHere(23, 2);
  EXPECT_EQ(count("sound MudSand"), 1);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 2);  // the plateau and the hump
}

// Level 24 without a pause: the gate is down at 12010 ms whether or not the
// car has started; a Go that late with the passing meter value stops the car
// at the gate, short of the zone.
TEST_F(ShapesTest, Level24LateGoIsStoppedByTheGate) {
  enterLevel(24);
  double built = eng::nowMs();  // the scene was built in the frame before
  waitForGo();
  auto* gate = named("gate");
  ASSERT_NE(gate, nullptr);
  run(12010 - (eng::nowMs() - built) - 50);
  EXPECT_LT(gate->y, 195);
  run(100);
  EXPECT_EQ(gate->y, 195);
  goAt(23);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_LT(v()->outcome.x, 1745);
}

}  // namespace
