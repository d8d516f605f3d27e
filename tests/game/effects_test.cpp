// The result effects: fireworks, the car blast and the retry-bonus badge.
#include "engine/app.h"
#include "engine/particles.h"
#include "level_services_support.h"

// The expected values follow one rule: the car shows at 240 until it is within 240 of the world's
// right end, then at carX - (worldWidth - 480). In a 1920 world the camera stops at 1440, so 1800
// gives 360 and 1681 gives 241. Neither end is clamped to the screen: 2100, past the world's end,
// gives 660.
TEST(CarBlastPlace, FollowsTheCameraStop) {
  struct Case {
    double worldWidth, carX, screenX;
  };
  const Case cases[] = {
      {1920, 1800, 360}, {1920, 1680, 240}, {1920, 1681, 241}, {1920, 100, 240},
      {1920, -20, 240},  {2880, 2700, 300}, {1920, 2100, 660},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(anim::carBlastScreenX(c.carX, c.worldWidth), c.screenX) << c.worldWidth << " " << c.carX;
}

class EffectsTest : public LevelServicesTest {};

TEST_F(EffectsTest, CarBlastBurstsAtOnceWhereTheCarShows) {
  eng::particles::startAutoUpdate();  // as the level does when it is built
  auto blast = anim::CarBlast(1800, 203, 1920);
  eng::stage().insert(blast);
  ASSERT_GE(blast->numChildren(), 1);
  EXPECT_EQ(blast->child(0)->name, "emitter GroundEmitter1");
  EXPECT_DOUBLE_EQ(blast->child(0)->x, 360);
  EXPECT_DOUBLE_EQ(blast->child(0)->y, 203);
  EXPECT_NE(eng::particles::particleType("Smoke"), nullptr);
  EXPECT_NE(eng::particles::particleType("Sparks"), nullptr);
  // Sparks are the fire with some entries changed: what it does not change it keeps.
  EXPECT_EQ(eng::particles::particleType("Sparks")->rotationChange, 30);
  EXPECT_EQ(eng::particles::particleType("Sparks")->image, "spark.png");
  EXPECT_GT(eng::particles::liveParticles(), 0);  // shown in the same frame
  // Clean-up also drops the registered particle types, so a lookup by name gives null afterwards.
  eng::particles::cleanUp();
  EXPECT_EQ(eng::particles::particleType("Smoke"), nullptr);
}

TEST_F(EffectsTest, FireworksTwiceReuseTheirEmittersAndSoundTwice) {
  eng::clearTrace();
  // The emitters of a group (the particles are drawn beside them).
  auto emitters = [](const eng::GroupPtr& g) {
    // Only direct children whose name starts with the prefix count; the pointers are borrowed from
    // the group.
    std::vector<eng::DisplayObject*> out;
    for (auto& c : g->children())
      if (c->name.rfind("emitter ", 0) == 0) out.push_back(c.get());
    return out;
  };
  auto first = anim::fireWorks();
  eng::stage().insert(first);
  auto firstEmitters = emitters(first);
  ASSERT_EQ(firstEmitters.size(), 3u);
  // Copied before the second show, which sets a new start colour on the same named type.
  auto colour = eng::particles::particleType("StarsAndSmoke1")->colorStartR;
  run(800);
  auto second = anim::fireWorks();
  eng::stage().insert(second);
  EXPECT_EQ(emitters(second), firstEmitters);  // the same emitters, moved over
  // An object has one parent, so inserting the emitters into the second group empties the first of
  // them.
  EXPECT_TRUE(emitters(first).empty());
  EXPECT_NE(eng::particles::particleType("StarsAndSmoke1")->colorStartR, colour);
  EXPECT_EQ(traceWith("sound Fireworks.ogg").size(), 2u);
  EXPECT_TRUE(eng::particles::autoUpdating());
  run(300);
  EXPECT_GT(eng::particles::liveParticles(), 0);
}

TEST_F(EffectsTest, FireworksSilentWithSoundOff) {
  runState().soundMute = 1;
  eng::clearTrace();
  eng::stage().insert(anim::fireWorks());
  // Time for a delayed sound to reach the trace before its absence is checked.
  run(300);
  EXPECT_FALSE(traced("sound Fireworks.ogg"));
  EXPECT_GT(eng::particles::liveParticles(), 0);
}

TEST_F(EffectsTest, RetryBonusBadgeByCountedAttempts) {
  // Attempts one to three each have a picture; zero and anything past three give an empty group,
  // not a null one.
  const std::pair<int, std::string> cases[] = {{1, "10000.png"}, {2, "5000.png"}, {3, "2500.png"}, {4, ""}, {0, ""}};
  runState().currLevel = 9;
  for (const auto& [attempts, picture] : cases) {
    // The badge reads the attempts from the row of the current level, so this must be the row of
    // currLevel, 9.
    sql(Sql("UPDATE levelInfo SET totalRetry = ") << attempts << " WHERE levelNo = 9");
    auto badge = anim::textCandyAnim();
    if (picture.empty()) {
      EXPECT_EQ(badge->numChildren(), 0) << attempts;
      continue;
    }
    ASSERT_EQ(badge->numChildren(), 1) << attempts;
    auto* img = dynamic_cast<eng::Image*>(badge->child(0).get());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->file(), picture);
    eng::stage().insert(badge);
    EXPECT_DOUBLE_EQ(img->alpha, 0);
    // Long enough for the badge to finish fading in and settle at full size.
    run(1400);
    EXPECT_DOUBLE_EQ(img->xScale, 1);
    EXPECT_DOUBLE_EQ(img->alpha, 1);
    EXPECT_DOUBLE_EQ(img->x, 240);
    EXPECT_DOUBLE_EQ(img->y, 110);
  }
}

TEST_F(EffectsTest, EffectsShowInAScreenshot) {
  eng::gotoScene("loadmenu");  // a plain picture beneath
  run(100);
  auto before = dataDir / "before.png";
  auto after = dataDir / "after.png";
  ASSERT_TRUE(eng::screenshot(before.string()));
  eng::particles::startAutoUpdate();
  eng::stage().insert(anim::CarBlast(900, 200, 1920));
  eng::stage().insert(anim::fireWorks());
  run(300);
  ASSERT_TRUE(eng::screenshot(after.string()));
  // The files are compared byte by byte, so the scene beneath must stay still between the two
  // shots.
  EXPECT_NE(testsupport::readFile(before), testsupport::readFile(after));
}
