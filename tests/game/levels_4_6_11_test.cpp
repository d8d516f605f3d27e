// Levels 4, 6 and 11 played headless from the level selection, with their
// items: the stones (circles of radius 5 whatever the picture), the mud
// patch, the wooden boxes (their bodies, drawing order and fixed sound
// triggers), level 11's early end of the road and the first-play tours.
#include "engine/physics.h"
#include "level_drive.h"

namespace {

// Meter values that the probe found to pass: level 4 at 80 (three stars),
// level 6 at 91 (three stars), level 11 at 66.
constexpr int kPass4 = 80, kPass6 = 91, kPass11 = 66;

class LevelsTest : public LevelDrive {
 protected:
  // A small dynamic box dropped from y 180 with its centre at x; its
  // bottom once it has come to rest.
  double dropBoxAt(double x, double w) {
    auto r = eng::newRect(v()->world.get(), x - w / 2, 180, w, 4);
    eng::physics::addBody(r, eng::BodyType::Dynamic, {eng::BodyPart{1, 0.8, 0, {}, 0, false}});
    run(2000);
    return r->stageBounds().yMax;
  }
  // Runs until the trace shows the sound n times; the car's x then.
  double carXWhenSoundCount(const std::string& file, int n) {
    EXPECT_TRUE(runUntil([&] { return count("sound " + file) >= n; }, 30000)) << file;
    return v()->carX();
  }
  std::vector<eng::DisplayObject*> boxes() { return allNamed("woodBox"); }
};

TEST_F(LevelsTest, Level4FromEntryToThreeStarsThenThePlainPan) {
  enterLevel(4);
  double t0 = eng::nowMs();
  EXPECT_EQ(imagesShown("3stone.png"), 1);
  // The first-play tour: the poles, the stones, back to the car.
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1175);
  ASSERT_TRUE(runUntil([&] { return v()->world->x == -960; }, 3000));
  EXPECT_NEAR(eng::nowMs() - t0, 1610, 40);
  run(2000);
  EXPECT_DOUBLE_EQ(v()->world->x, -960);  // holding on the stones
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 5610, 60);

  goAt(kPass4);
  EXPECT_GE(carXWhenSoundCount("MudSand.ogg", 1), 735);
  double atStones = carXWhenSoundCount("CollisionWithObject.ogg", 1);
  EXPECT_GE(atStones, 1140);
  EXPECT_LT(atStones, 1195);  // before the first circle begins
  ASSERT_TRUE(runToPoleTest());
  ASSERT_TRUE(v()->outcome.passed);
  EXPECT_EQ(v()->outcome.stars, 3);
  EXPECT_EQ(lvl::levelModule(4)->carStopPart, 0);  // the left pole's x goes to the score directly
  // Two bursts at the banner's creation, the third once it has popped in.
  EXPECT_EQ(count("sound Fireworks.ogg"), 2);
  run(900);
  EXPECT_EQ(count("sound Fireworks.ogg"), 3);
  EXPECT_EQ(count("sound MudSand.ogg"), 1);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 1);
  run(3000);
  ASSERT_TRUE(v()->outcome.panelShown);
  EXPECT_EQ(v()->scoreText->text(), std::to_string(row(4).levelScore));  // the bare score
  run(600);
  EXPECT_DOUBLE_EQ(v()->root->child(v()->root->numChildren() - 1)->y, 300);
  EXPECT_EQ(docJson("level.txt")[0]["level"], 4);
  run(4000);  // the panel's buttons arm 4500 ms after it was built
  ASSERT_TRUE(button("NoButton"));  // level 4 asks for a rating first
  tapButton("NoButton");

  // Replayed from the panel, played before: no intro picture and one 1000 ms pan.
  retryAndReenter(4);
  t0 = eng::nowMs();
  EXPECT_EQ(imagesShown("3stone.png"), 0);
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 2010, 60);
}

// The stones' bodies are radius-5 circles: a plank over level 4's pair rests
// on their tops at y 227, and a box beside them, over the wide skin picture
// but clear of the circles, falls to the road; level 6's tall plain picture
// (top at 219) has the same circle.
TEST_F(LevelsTest, StonesAreSmallCirclesWhateverThePicture) {
  enterLevel(4);
  EXPECT_EQ(images("stone01-4.png").size(), 1u);
  EXPECT_EQ(images("stone02-4.png").size(), 1u);
  for (auto* s : allNamed("stone")) {
    auto* b = eng::physics::bodyOf(s);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type(), eng::BodyType::Static);
  }
  EXPECT_NEAR(dropBoxAt(1205, 30), 227, 1.0);
  EXPECT_NEAR(dropBoxAt(1186, 6), 230, 1.0);

  eng::shutdownEngine();
  for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path());
  enterLevel(6);
  EXPECT_EQ(images("stone01.png").size(), 1u);
  EXPECT_EQ(images("stone03.png").size(), 1u);
  EXPECT_NEAR(dropBoxAt(630, 8), 227, 1.0);
}

TEST_F(LevelsTest, Level6FromEntryToThreeStars) {
  enterLevel(6);
  EXPECT_EQ(imagesShown("4mud.png"), 1);
  EXPECT_EQ(images("mud.png").size(), 1u);
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -580);
  waitForGo();
  goAt(kPass6);
  double atMud = carXWhenSoundCount("MudSand.ogg", 1);
  EXPECT_GE(atMud, 240);
  EXPECT_LT(atMud, 260);  // soon after Go
  EXPECT_GE(carXWhenSoundCount("CollisionWithObject.ogg", 1), 570);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_EQ(v()->outcome.stars, 3);
  EXPECT_GT(v()->outcome.x, 765);
  EXPECT_LT(v()->outcome.x, 975);
  EXPECT_EQ(row(6).totalStar, 3);
  // After a visit with Go the intro picture is gone for good.
  retryAndReenter(6);
  EXPECT_EQ(imagesShown("4mud.png"), 0);
}

// A slow car comes to rest on the mud and fails far from the zone.
TEST_F(LevelsTest, Level6CarHeldByTheMudFails) {
  enterLevel(6);
  waitForGo();
  goAt(130);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x + 40, 220);  // its front wheel on the mud
  EXPECT_LT(v()->outcome.x, 380);
  EXPECT_EQ(count("sound CollisionWithObject.ogg"), 0);
}

// Pause, resume, then an application suspend: paused again, with the panel.
TEST_F(LevelsTest, Level6SuspendAfterAResumedPause) {
  enterLevel(6);
  waitForGo();
  tapButton("pauseButton");
  run(600);
  tapButton("resumeButton");
  run(600);
  goAt(kPass6);
  run(300);
  systemEvent(eng::SystemEventType::Suspend);
  run(600);
  EXPECT_TRUE(eng::physics::paused());
  EXPECT_TRUE(v()->pausePanel->isVisible);
  EXPECT_DOUBLE_EQ(v()->pausePanel->y, 300);
  double x = v()->carX();
  systemEvent(eng::SystemEventType::Resume);
  run(1000);
  EXPECT_DOUBLE_EQ(v()->carX(), x);  // stays paused until the resume button
  tapButton("resumeButton");
  ASSERT_TRUE(runToPoleTest());
}

// Level 11's boxes: small 26-wide bodies that settle on the road and on each
// other, drawn over the poles and under the car.
TEST_F(LevelsTest, Level11BoxesSettleAndAreDrawnBetweenPolesAndCar) {
  enterLevel(11);
  auto bx = boxes();
  ASSERT_EQ(bx.size(), 4u);
  EXPECT_EQ(images("wood-box-4.png").size(), 4u);
  run(1500);
  for (auto* b : bx) {
    ASSERT_NE(eng::physics::bodyOf(b), nullptr);
    EXPECT_EQ(eng::physics::bodyOf(b)->type(), eng::BodyType::Dynamic);
  }
  EXPECT_NEAR(bx[0]->y, 217, 1.5);  // 13 above the road: the small box
  EXPECT_NEAR(bx[1]->y, 191, 2.5);  // on top of the first
  EXPECT_NEAR(bx[2]->x, 1500, 0.5);
  EXPECT_NEAR(bx[3]->x, 1540, 0.5);
  int right = worldIndex([&](eng::DisplayObject* o) { return o == v()->rightPole.get(); });
  int car = worldIndex([&](eng::DisplayObject* o) { return o == v()->car.get(); });
  EXPECT_GT(namedIndex("woodBox"), right);
  EXPECT_LT(worldIndex([&](eng::DisplayObject* o) { return o == bx[3]; }), car);
}

// The box sounds hang on the boxes' places at build time (1100 and 1440),
// also when a box is gone from there.
TEST_F(LevelsTest, Level11BoxSoundsKeepTheirTriggers) {
  enterLevel(11);
  waitForGo();
  boxes()[2]->removeSelf();
  goAt(0);
  EXPECT_GE(carXWhenSoundCount("CollisionWithObject.ogg", 1), 400);
  double first = carXWhenSoundCount("boxhit.ogg", 1);
  EXPECT_GE(first, 1100);
  EXPECT_LT(first, 1160);
  double second = carXWhenSoundCount("boxhit.ogg", 2);
  EXPECT_GE(second, 1440);
  EXPECT_LT(second, 1500);
  // The run ends as soon as the car passes 1920, not 2120.
  ASSERT_TRUE(runUntil([&] { return runEnded(); }));
  EXPECT_GT(v()->carX(), 1920);
  EXPECT_LT(v()->carX(), 1960);
  ASSERT_TRUE(runToPoleTest(1200));
  EXPECT_FALSE(v()->outcome.passed);
  EXPECT_EQ(count("sound boxhit.ogg"), 2);
}

// Outside the skin levels the big box (31 wide); a sheet may make a box
// static or bodiless (the base of a tower); a box number the list does not
// hold is a sheet error.
TEST_F(LevelsTest, BoxesOnABareSheet) {
  lvl::Sheet s;
  s.number = 5;
  s.theme = 3;
  s.floor = {{0, 2020}};
  s.poles = {1450, 1750, 210};
  s.items = {lvl::ItemUse::of("wooden_boxes", {{"at", {300, 213, 400, 150, 500, 213}},
                                               {"static", {2}}, {"noBody", {3}}})};
  lvl::setSheetOverride(5, [s] { return std::optional<lvl::Sheet>(s); });
  struct Restore {
    ~Restore() { lvl::setSheetOverride(5, nullptr); }
  } restore;
  enterLevel(5);
  run(1500);
  auto bx = boxes();
  ASSERT_EQ(bx.size(), 3u);
  EXPECT_EQ(images("wood-box.png").size(), 3u);
  EXPECT_NEAR(bx[0]->y, 214.5, 1.5);  // 15.5 above the road
  ASSERT_NE(eng::physics::bodyOf(bx[1]), nullptr);
  EXPECT_EQ(eng::physics::bodyOf(bx[1])->type(), eng::BodyType::Static);
  EXPECT_DOUBLE_EQ(bx[1]->y, 150);
  EXPECT_EQ(eng::physics::bodyOf(bx[2]), nullptr);
  EXPECT_DOUBLE_EQ(bx[2]->y, 213);

  s.items = {lvl::ItemUse::of("wooden_boxes", {{"at", {300, 213}}, {"sounds", {2, -60}}})};
  EXPECT_THROW(lvl::makeItems(s), lvl::SheetError);
  s.items = {lvl::ItemUse::of("stones", {{"at", {300, 232, 310}}})};
  EXPECT_THROW(lvl::makeItems(s), lvl::SheetError);
}

TEST_F(LevelsTest, Level11FromEntryToAPass) {
  enterLevel(11);
  double t0 = eng::nowMs();
  EXPECT_EQ(imagesShown("6curve-slope.png"), 1);
  EXPECT_EQ(imagesShown("7boxes.png"), 1);
  run(100);
  EXPECT_DOUBLE_EQ(v()->world->x, -1440);
  ASSERT_TRUE(runUntil([&] { return v()->world->x == -920; }, 4000));  // the box stack at screen x 240
  EXPECT_NEAR(eng::nowMs() - t0, 2510, 40);
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 6510, 60);
  EXPECT_EQ(imagesShown("7boxes.png"), 1);  // both stay for the whole visit
  goAt(kPass11);
  ASSERT_TRUE(runToPoleTest());
  EXPECT_TRUE(v()->outcome.passed);
  EXPECT_GT(v()->outcome.x, 1655);
  EXPECT_LT(v()->outcome.x, 1845);
  EXPECT_EQ(lvl::levelModule(11)->carStopPart, 1620);
  EXPECT_EQ(row(11).totalRetry, 1);
  retryAndReenter(11);
  t0 = eng::nowMs();
  EXPECT_EQ(imagesShown("6curve-slope.png"), 0);
  EXPECT_EQ(imagesShown("7boxes.png"), 0);
  waitForGo();
  EXPECT_NEAR(eng::nowMs() - t0, 2010, 60);
}

}  // namespace
