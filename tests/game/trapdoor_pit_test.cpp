// The trapdoor pit, the sunken zone and the gap backdrop, on bare sheets that
// hold nothing else: where their bodies and pictures lie, when the trapdoor
// opens and what stops it, the pole test below the road, and a car falling
// through a floor gap in front of its backdrop.
#include <cmath>

#include "engine/physics.h"
#include "level/item.h"
#include "level_drive.h"

namespace {

// Level 12's road and pit without its hill and stones.
lvl::Sheet pitSheet() {
  lvl::Sheet s;
  s.number = 12;
  s.worldWidth = 2400;
  s.theme = 1;
  s.floor = {{0, 1750}, {1940, 500}};
  s.poles = {1580, 1810, 280};
  s.introPan.jumpX = -1580;
  s.items = {lvl::ItemUse::of("trapdoor_pit", {{"triggerX", 1800},
                                               {"pieceLeft", 1750},
                                               {"pieceWidth", 190},
                                               {"artX", 1750},
                                               {"pitLeft", 1560},
                                               {"pitWidth", 260},
                                               {"slantLeft", 1790}}),
             lvl::ItemUse::of("sunken_zone")};
  return s;
}

// An object named "ball" (no body) that the test moves by hand.
class Ball : public lvl::Item {
 public:
  void build(lvl::Visit& v) override {
    auto c = eng::newCircle(v.world.get(), 100, 215, 15);
    c->name = "ball";
  }
};

class PitTest : public LevelDrive {
 protected:
  void enterWith(lvl::Sheet s) {
    int n = s.number;
    lvl::setSheetOverride(n, [s] { return std::optional<lvl::Sheet>(s); });
    overridden = n;
    enterLevel(n);
  }
  void TearDown() override {
    if (overridden) lvl::setSheetOverride(overridden, nullptr);
    LevelDrive::TearDown();
  }
  // A slow Go, then the car held where the test puts it.
  void goAndHold(double x, double y) {
    waitForGo();
    goAt(149);
    v()->placeCar(x, y, true);
  }
  // The road piece (kept when it leaves the world group).
  eng::ObjPtr piece() {
    int i = namedIndex("trapdoorPiece");
    return i < 0 ? nullptr : v()->world->child(i);
  }
  int overridden = 0;
};

TEST_F(PitTest, BodiesAndPicturesOfThePit) {
  enterWith(pitSheet());
  auto* p = named("trapdoorPiece");
  auto* floor = named("pitFloor");
  auto* slant = named("pitSlant");
  ASSERT_TRUE(p && floor && slant);
  for (auto* o : {p, floor, slant}) {
    ASSERT_NE(eng::physics::bodyOf(o), nullptr);
    EXPECT_EQ(eng::physics::bodyOf(o)->type(), eng::BodyType::Static);
  }
  EXPECT_DOUBLE_EQ(p->x, 1845);  // 1750 .. 1940, 230 .. 240
  EXPECT_DOUBLE_EQ(p->y, 235);
  EXPECT_DOUBLE_EQ(p->width(), 190);
  EXPECT_DOUBLE_EQ(floor->x, 1690);  // 1560 .. 1820, top 305
  EXPECT_DOUBLE_EQ(floor->y, 305.5);
  // The slant runs from about (1800.72, 310.5) up to (1939.28, 230.5).
  double c = std::cos(30 * M_PI / 180) * 80, s = std::sin(30 * M_PI / 180) * 80;
  EXPECT_DOUBLE_EQ(slant->rotation, -30);
  EXPECT_NEAR(slant->x - c, 1800.72, 0.01);
  EXPECT_NEAR(slant->x + c, 1939.28, 0.01);
  EXPECT_NEAR(slant->y + s, 310.5, 0.01);
  EXPECT_NEAR(slant->y - s, 230.5, 0.01);

  // Drawing order: the bodies under the road images; the pit art after the
  // milestones, then the nine planks; poles after them.
  int road = imageIndex("floorLine.png");
  EXPECT_LT(namedIndex("trapdoorPiece"), road);
  EXPECT_LT(namedIndex("pitSlant"), road);
  int lastMilestone = -1;
  for (int i = 0; (i = imageIndex("mile-stone.png", i)) >= 0; ++i) lastMilestone = i;
  int art = imageIndex("backslope.png");
  EXPECT_GT(art, lastMilestone);
  EXPECT_EQ(images("backslope.png")[0]->x, 1750);
  EXPECT_EQ(images("backslope.png")[0]->y, 235);
  auto planks = images("backslope-part.png");
  ASSERT_EQ(planks.size(), 9u);
  for (int k = 0; k < 9; ++k) {
    EXPECT_DOUBLE_EQ(planks[k]->x, 1750 + 22 * k);
    EXPECT_DOUBLE_EQ(planks[k]->y, 235);
  }
  EXPECT_GT(imageIndex("backslope-part.png"), art);
  EXPECT_LT(imageIndex("backslope-part.png"), namedIndex("leftPole"));

  // The sunken zone: poles at y 280, the zone bar 15 below them.
  EXPECT_DOUBLE_EQ(v()->leftPole->y, 280);
  EXPECT_DOUBLE_EQ(v()->rightPole->y, 280);
  eng::Bounds zb = v()->zoneBar->stageBounds();
  EXPECT_NEAR(zb.yMin, 295, 0.5);
  EXPECT_NEAR(zb.yMax, 308, 0.5);
}

TEST_F(PitTest, TrapdoorOpensOnceWhenTheCarPassesTheTriggerX) {
  enterWith(pitSheet());
  auto p = piece();
  goAndHold(1800, 203);  // exactly at the trigger x: stays closed
  frames(3);
  ASSERT_FALSE(p->removed());
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 0);

  auto planks = images("backslope-part.png");
  auto* plank = planks[0];
  v()->placeCar(1800.5, 203, true);
  frames(1);
  EXPECT_TRUE(p->removed());
  EXPECT_EQ(eng::physics::bodyOf(p.get()), nullptr);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 1);
  // A pause during the planks' fall does not stop them.
  tapButton("pauseButton");
  run(250);
  EXPECT_GT(plank->y, 240);
  EXPECT_LT(plank->y, 320);
  run(300);
  for (auto* pl : planks) {
    EXPECT_DOUBLE_EQ(pl->y, 320);
    EXPECT_DOUBLE_EQ(pl->alpha, 0);
  }
  tapButton("resumeButton");
  v()->placeCar(1900, 203, true);
  frames(5);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 1);  // once per visit

  // A retry builds the visit afresh: the trapdoor is closed again.
  retryAndReenter(12);
  ASSERT_NE(piece(), nullptr);
  EXPECT_FALSE(piece()->removed());
}

TEST_F(PitTest, TrapdoorStaysClosedWhenTheRunEndsBeforeTheTriggerX) {
  enterWith(pitSheet());
  auto p = piece();
  goAndHold(1700, 203);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }, 5000));
  // After the run the stop detector no longer watches the car.
  v()->placeCar(1850, 203, true);
  ASSERT_TRUE(runToPoleTest(1500));
  EXPECT_FALSE(p->removed());
  EXPECT_FALSE(v()->outcome.passed);  // on the road, above the zone
}

TEST_F(PitTest, AnotherWatchedBodyOpensTheTrapdoor) {
  auto s = pitSheet();
  s.items[0].params["watch"] = "ball";
  s.items.insert(s.items.begin(), lvl::ItemUse::local("ball", [] { return std::make_unique<Ball>(); }));
  enterWith(s);
  auto p = piece();
  goAndHold(1900, 203);  // the car itself never opens it
  frames(3);
  EXPECT_FALSE(p->removed());
  named("ball")->x = 1801;
  frames(1);
  EXPECT_TRUE(p->removed());
}

TEST_F(PitTest, SunkenZonePoleTest) {
  struct Case {
    double x, y;
    bool passes;
  };
  const Case cases[] = {
      {1700, 203, false},  // on the road above the zone
      {1700, 250, false}, {1700, 250.5, true},
      {1615, 278, false}, {1616, 278, true},
      {1754, 278, true},  {1755, 278, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "car at " << c.x << ", " << c.y);
    enterWith(pitSheet());
    goAndHold(1500, 203);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }, 5000));
    v()->placeCar(c.x, c.y, true);
    ASSERT_TRUE(runToPoleTest(1500));
    EXPECT_EQ(v()->outcome.passed, c.passes);
  }
}

TEST_F(PitTest, CarOnThePitFloorFitsUnderTheRoad) {
  enterWith(pitSheet());
  goAndHold(1500, 203);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }, 5000));
  v()->placeCar(1650, 276, false);  // on the pit floor, under the road
  run(900);
  EXPECT_NEAR(v()->carY() + 27, 305, 1.5);
  EXPECT_NEAR(v()->carX(), 1650, 3);
  ASSERT_TRUE(runToPoleTest(1500));
  EXPECT_TRUE(v()->outcome.passed);
}

TEST_F(PitTest, CarRollingBackOffThePitFloorFails) {
  enterWith(pitSheet());
  goAndHold(1590, 276);
  v()->placeCar(1590, 276, false);  // on the pit floor, near its left end (1560)
  eng::physics::bodyOf(v()->car.get())->setLinearVelocity(-150, 0);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }, 5000));
  EXPECT_GT(v()->carY(), 400);
  EXPECT_LT(v()->carX(), 1560);
  ASSERT_TRUE(runToPoleTest(1500));
  EXPECT_FALSE(v()->outcome.passed);
}

// Level 13's road with its gap, without the ramp and the other items.
lvl::Sheet gapSheet() {
  lvl::Sheet s;
  s.number = 13;
  s.worldWidth = 2880;
  s.theme = 2;
  s.floor = {{0, 820}, {1090, 2200}};
  s.poles = {2650, 2850, 210};
  s.omitMilestones = {2};
  s.items = {lvl::ItemUse::of("gap_backdrop", {{"x", 775}, {"w", 363}})};
  return s;
}

TEST_F(PitTest, GapBackdropAndTheCarFallingInFrontOfIt) {
  enterWith(gapSheet());
  auto g = images("Bridge_bg.png");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(eng::physics::bodyOf(g[0]), nullptr);
  v()->world->x = -600;
  eng::Bounds b = g[0]->stageBounds();
  EXPECT_NEAR(b.xMin + 600, 775, 0.01);
  EXPECT_NEAR(b.xMax + 600, 1138, 0.01);
  EXPECT_NEAR(b.yMin, 220, 0.01);
  EXPECT_NEAR(b.yMax, 320, 0.01);
  // Over the road art and the milestones, under the poles and the car.
  int gi = imageIndex("Bridge_bg.png");
  EXPECT_GT(gi, imageIndex("Road3.png"));
  EXPECT_GT(gi, imageIndex("mile-stone.png"));
  EXPECT_LT(gi, namedIndex("leftPole"));
  EXPECT_LT(gi, namedIndex("car"));
  // The second milestone is left out; the others keep their labels.
  EXPECT_EQ(milestoneLabels(), (std::vector<std::string>{"30", "90", "120", "150", "180"}));
  EXPECT_EQ(images("mile-stone.png").size(), 5u);

  waitForGo();
  goAt(100);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }, 20000));
  EXPECT_GT(v()->carY(), 400);  // fell through the gap
  EXPECT_GT(v()->carX(), 820);
  EXPECT_LT(v()->carX(), 1200);
  ASSERT_TRUE(runToPoleTest(1500));
  EXPECT_FALSE(v()->outcome.passed);
}

}  // namespace
