// The windmill, the collapsing plank, the pendulum, the tunnel and the raised
// start on a bare test sheet: the windmill's turning and when it stops and
// starts again, the plank's threshold, the pendulum's swing across a pause,
// the tunnel's layers and a car that settles on a raised start.
#include <cmath>

#include "engine/physics.h"
#include "level_drive.h"

namespace {

constexpr int kLevel = 27;  // the test sheet stands in for level 27

class ItemsTest : public LevelDrive {
 protected:
  void TearDown() override {
    lvl::setSheetOverride(kLevel, nullptr);
    LevelDrive::TearDown();
  }
  // A plain 2880 road with its poles at 2220 and 2420 and the given items.
  void useSheet(std::vector<lvl::ItemUse> items, double carY = 203) {
    lvl::Sheet s;
    s.number = kLevel;
    s.worldWidth = 2880;
    s.theme = 1;
    s.floor = {{0, 3000}};
    s.poles = {2220, 2420, 210};
    s.carY = carY;
    s.items = std::move(items);
    lvl::setSheetOverride(kLevel, [s] { return std::optional<lvl::Sheet>(s); });
  }
  std::vector<eng::DisplayObject*> turning() {
    auto out = allNamed("windmillBlade");
    out.push_back(named("windmillCap"));
    for (auto* b : allNamed("windmillBar")) out.push_back(b);
    return out;
  }
  double blade1() { return allNamed("windmillBlade")[0]->rotation; }
  // Every turning part has turned by the same amount from its start angle.
  void expectTurnedBy(double d) {
    const double start[] = {0, 90, -90, -180, 0, 0, 90};
    auto parts = turning();
    ASSERT_EQ(parts.size(), 7u);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_DOUBLE_EQ(parts[i]->rotation, start[i] + d) << i;
  }
};

// The windmill's parts, its geometry and its drawing order.
TEST_F(ItemsTest, WindmillPartsAndTheirPlaces) {
  useSheet({lvl::ItemUse::of("windmill", {{"x", 750}, {"y", 165}})});
  enterLevel(kLevel);
  auto* mast = static_cast<eng::Image*>(named("windmillMast"));
  ASSERT_NE(mast, nullptr);
  EXPECT_EQ(mast->file(), "fan_base.png");
  EXPECT_EQ(mast->x, 750);
  EXPECT_EQ(mast->y, 165);
  EXPECT_EQ(eng::physics::bodyOf(mast), nullptr);
  auto bars = allNamed("windmillBar");
  ASSERT_EQ(bars.size(), 2u);
  for (auto* b : bars) {
    ASSERT_NE(eng::physics::bodyOf(b), nullptr);
    EXPECT_EQ(eng::physics::bodyOf(b)->type(), eng::BodyType::Static);
    EXPECT_EQ(b->x, 750);
    EXPECT_EQ(b->y, 90);
    EXPECT_EQ(b->height(), 288);
    EXPECT_EQ(b->width(), 12);
  }
  // A bar end at the bottom of its circle lies 4 below the road surface.
  EXPECT_EQ(bars[0]->y + bars[0]->height() / 2, 234);
  for (auto* b : allNamed("windmillBlade")) {
    EXPECT_EQ(static_cast<eng::Image*>(b)->file(), "fan.png");
    EXPECT_EQ(b->height(), 144);
    EXPECT_EQ(b->x, 750);
    EXPECT_EQ(b->y, 90);
  }
  int m = namedIndex("windmillMast"), bar = namedIndex("windmillBar"), blade = namedIndex("windmillBlade"),
      cap = namedIndex("windmillCap"), pole = namedIndex("leftPole"), car = namedIndex("car");
  EXPECT_LT(m, bar);
  EXPECT_LT(bar, blade);
  EXPECT_LT(blade, cap);
  EXPECT_LT(cap, pole);
  EXPECT_LT(pole, car);
}

// Skin 4: the "-4" art with the shorter blades and bars (level 39's form).
TEST_F(ItemsTest, WindmillSkin4FormHasShorterBars) {
  useSheet({lvl::ItemUse::of("windmill", {{"x", 1200}, {"y", 180}, {"variant", "skin4"}})});
  enterLevel(kLevel);
  EXPECT_EQ(static_cast<eng::Image*>(named("windmillMast"))->file(), "fan_base-4.png");
  EXPECT_EQ(static_cast<eng::Image*>(named("windmillCap"))->file(), "fan_point-4.png");
  for (auto* b : allNamed("windmillBlade")) {
    EXPECT_EQ(static_cast<eng::Image*>(b)->file(), "fan-4.png");
    EXPECT_EQ(b->height(), 100);
  }
  for (auto* b : allNamed("windmillBar")) {
    EXPECT_EQ(b->height(), 200);
    EXPECT_EQ(b->y, 105);
  }
}

// It turns 5 degrees a frame from the build, through the intro pan; a pause
// stops it at its angle and the resume turns it on at the same speed, also
// after several cycles; the end of the run leaves it turning and the result
// step stops it for good.
TEST_F(ItemsTest, WindmillStopsAndTurnsOnWithPauseResumeAndTheResult) {
  useSheet({lvl::ItemUse::of("windmill", {{"x", 750}, {"y", 165}})});
  enterLevel(kLevel);
  double r0 = blade1();
  frames(10);
  EXPECT_DOUBLE_EQ(blade1(), r0 - 50);
  expectTurnedBy(blade1());
  EXPECT_FALSE(v()->goButton->effectivelyVisible());  // still in the intro pan
  waitForGo();
  for (int cycle = 0; cycle < 3; ++cycle) {
    tapButton("pauseButton");
    double held = blade1();
    frames(30);
    EXPECT_DOUBLE_EQ(blade1(), held);
    run(600);  // the pause panel slid in
    tapButton("resumeButton");
    double from = blade1();
    frames(12);
    EXPECT_DOUBLE_EQ(blade1(), from - 60);
    run(600);  // the pause panel slid out
  }
  expectTurnedBy(blade1());
  goAt(100);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }));
  double atEnd = blade1();
  frames(20);  // the pole test waits 1000 ms: the windmill turns on
  EXPECT_DOUBLE_EQ(blade1(), atEnd - 100);
  ASSERT_TRUE(runToPoleTest(1500));
  frames(1);
  double atResult = blade1();
  run(3000);
  EXPECT_DOUBLE_EQ(blade1(), atResult);
}

// A suspend during the intro pan stops it; the pause panel's resume button
// starts it again with the intro. A retry stops it before the scene is left.
TEST_F(ItemsTest, WindmillSuspendAndRetry) {
  useSheet({lvl::ItemUse::of("windmill", {{"x", 750}, {"y", 165}})});
  enterLevel(kLevel);
  frames(30);
  systemEvent(eng::SystemEventType::Suspend);
  double held = blade1();
  run(2000);
  EXPECT_DOUBLE_EQ(blade1(), held);
  systemEvent(eng::SystemEventType::Resume);
  frames(5);
  EXPECT_DOUBLE_EQ(blade1(), held);  // stays paused until the resume button
  tapButton("resumeButton");
  double from = blade1();
  frames(6);
  EXPECT_DOUBLE_EQ(blade1(), from - 30);
  waitForGo();

  auto* blade = allNamed("windmillBlade")[0];
  auto keep = blade->shared_from_this();
  tapButton("retryButton");
  double atRetry = keep->rotation;
  frames(10);
  EXPECT_DOUBLE_EQ(keep->rotation, atRetry);
}

// The plank lies on both posts until the car's x is beyond the threshold:
// exactly at it nothing happens, the first frame past it takes the right post
// away and the plank tips down; passing again changes nothing.
TEST_F(ItemsTest, CollapsingPlankThreshold) {
  useSheet({lvl::ItemUse::of("collapsing_plank", {{"p", 1960}, {"threshold", 1930}})});
  enterLevel(kLevel);
  auto posts = allNamed("plankPostLeft");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]->x, 1960);
  EXPECT_EQ(named("plankPostRight")->x, 2100);
  auto* plank = named("plank");
  EXPECT_EQ(plank->x, 2030);
  EXPECT_EQ(eng::physics::bodyOf(plank)->type(), eng::BodyType::Dynamic);
  EXPECT_LT(namedIndex("plank"), namedIndex("leftPole"));
  waitForGo();
  run(2000);
  double resting = plank->y;
  EXPECT_NEAR(resting, 192, 1.5);  // on the posts' tops (197)
  goAt(140);
  frames(2);
  v()->placeCar(1930, 150, true);
  frames(10);
  ASSERT_NE(named("plankPostRight"), nullptr);
  EXPECT_NEAR(plank->y, resting, 0.01);
  v()->placeCar(1930.5, 150, true);
  frames(1);
  EXPECT_EQ(named("plankPostRight"), nullptr);
  frames(60);
  EXPECT_GT(plank->y, resting + 10);
  EXPECT_GT(plank->rotation, 10);  // its right end went down
  v()->placeCar(1900, 150, true);
  frames(2);
  v()->placeCar(1950, 150, true);
  frames(2);
  EXPECT_EQ(allNamed("plankPostLeft").size(), 1u);
}

// The pendulum hangs from its pivot and swings from the impulse at the build;
// a pause holds it at its angle and speed and the resume swings it on from
// there; every visit starts it the same way.
TEST_F(ItemsTest, PendulumSwingsAfterItsImpulseAndHoldsInAPause) {
  useSheet({lvl::ItemUse::of("pendulum", {{"ax", 1650}, {"ay", 10}, {"offset", 30}, {"impulse", 7000}})});
  enterLevel(kLevel);
  auto* bob = named("pendulumBob");
  auto* anchor = named("pendulumAnchor");
  ASSERT_NE(bob, nullptr);
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(static_cast<eng::Image*>(bob)->file(), "pendulum.png");
  EXPECT_EQ(anchor->x, 1652.5);
  EXPECT_EQ(anchor->y, 15);
  EXPECT_LT(namedIndex("pendulumBob"), namedIndex("leftPole"));
  std::vector<double> firstVisit;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    firstVisit.push_back(bob->rotation);
    // The joint keeps the bob's centre 30 from the pivot.
    EXPECT_NEAR(std::hypot(bob->x - 1652.5, bob->y - 15), 30, 0.5);
  }
  EXPECT_GT(firstVisit.back(), firstVisit.front());  // clockwise, as the impulse
  waitForGo();
  tapButton("pauseButton");
  double angle = bob->rotation;
  double spin = eng::physics::bodyOf(bob)->angularVelocity();
  EXPECT_NE(spin, 0);
  run(1000);
  EXPECT_EQ(bob->rotation, angle);
  tapButton("resumeButton");
  // The resume's frame has stepped once: gravity changed the speed a little.
  EXPECT_NEAR(eng::physics::bodyOf(bob)->angularVelocity(), spin, 10);
  frames(2);
  EXPECT_NE(bob->rotation, angle);

  retryAndReenter(kLevel);
  bob = named("pendulumBob");
  for (double r : firstVisit) {
    frames(1);
    EXPECT_EQ(bob->rotation, r);
  }
}

// The tunnel's back picture lies under the road images, its front picture is
// the topmost object of the world group, over the car, after a pause too.
TEST_F(ItemsTest, TunnelLayersTheCarBetweenItsPictures) {
  useSheet({lvl::ItemUse::of("tunnel", {{"x", 2148}, {"y", 195}})});
  enterLevel(kLevel);
  auto* back = static_cast<eng::Image*>(named("tunnelBack"));
  auto* front = static_cast<eng::Image*>(named("tunnelFront"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(back->x, 2148);
  EXPECT_EQ(back->y, 195);
  EXPECT_EQ(front->x, 2162);
  EXPECT_EQ(front->y, 210);
  EXPECT_EQ(eng::physics::bodyOf(back), nullptr);
  EXPECT_EQ(eng::physics::bodyOf(front), nullptr);
  EXPECT_LT(namedIndex("tunnelBack"), imageIndex("floorLine.png"));
  EXPECT_GT(namedIndex("tunnelFront"), namedIndex("car"));
  EXPECT_EQ(v()->world->children().back().get(), front);
  waitForGo();
  tapButton("pauseButton");
  run(600);
  tapButton("resumeButton");
  EXPECT_EQ(v()->world->children().back().get(), front);
}

// A car created 20 above a platform drops onto it and rests there before Go
// shows; after a retry it starts there again.
TEST_F(ItemsTest, RaisedStartSettlesOnItsSupport) {
  useSheet({lvl::ItemUse::of("raised_block", {{"left", 100}, {"top", 150}, {"w", 300}, {"h", 10}}),
            lvl::ItemUse::of("raised_start", {{"y", 103}})});
  for (int visit = 0; visit < 2; ++visit) {
    if (visit == 0) enterLevel(kLevel);
    else retryAndReenter(kLevel);
    EXPECT_EQ(v()->car->x, 150);
    EXPECT_EQ(v()->car->y, 103);
    waitForGo();
    EXPECT_NEAR(v()->car->y, 123, 1);
    EXPECT_NEAR(v()->car->x, 150, 1);
    EXPECT_FALSE(v()->started);
  }
}

}  // namespace
