// The particle engine: bursts, rates, life time, clean-up.
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine_fixture.h"

using namespace eng;
namespace pt = eng::particles;

namespace {

// The tests play a two-type emitter into a group on the stage, move the clock with runFor and
// compare liveParticles() with the group's children. Emitters and types are found by name in state
// that outlives a single call, so a name has to be created before attachParticleType or
// startEmitter uses it, and cleanUp() gives it back. Starting an emitter is not enough: particles
// appear only when update() runs, by hand or through startAutoUpdate().
class ParticlesTest : public EngineTest {
 protected:
  // The fireworks' first emitter: 3 stars and 25 explosion particles a second,
  // 99999 ms, 200 ms delay.
  GroupPtr fireworks() {
    auto g = newGroup(&stage());
    g->insert(pt::createEmitter("Explosion1", 240, 60, 180));
    pt::TypeProps stars;
    stars.image = "stars.png";
    stars.imageW = stars.imageH = 128;
    stars.startSpeed = 10;
    stars.speedVariation = 10;
    stars.directionVariation = 360;
    stars.startAlpha = 0;
    stars.alphaVariation = 0.25;
    stars.fadeInSpeed = 2;
    stars.fadeOutSpeed = -0.75;
    stars.fadeOutDelay = 500;
    stars.startScale = 0.45;
    stars.weight = 0.01;
    stars.lifeTime = 4000;
    stars.blendAdd = true;
    pt::createParticleType("StarsAndSmoke1", stars);
    // A copy, so life time, weight, blend mode and every other field not set again below stay as
    // in the stars.
    pt::TypeProps boom = stars;
    boom.image = "explosion.png";
    boom.imageW = boom.imageH = 64;
    boom.startSpeed = 65;
    boom.speedVariation = 65;
    boom.speedChange = -1;
    boom.fadeOutSpeed = -0.85;
    boom.autoOrientation = true;
    pt::createParticleType("Explosion1", boom);
    pt::attachParticleType("Explosion1", "StarsAndSmoke1", 3, 99999, 200);
    pt::attachParticleType("Explosion1", "Explosion1", 25, 99999, 200);
    return g;
  }
  static int countImages(const Group& g, const std::string& file) {
    int n = 0;
    for (const auto& c : g.children()) {
      // The kind is tested first, so children of other kinds are passed over without the cast to
      // Image.
      if (c->kind() == Kind::Image && static_cast<const Image&>(*c).file() == file) ++n;
    }
    return n;
  }
};

TEST_F(ParticlesTest, OneShotBurstEmitsItsCountAfterTheDelayOnce) {
  auto g = fireworks();
  pt::startEmitter("Explosion1", true);
  pt::startAutoUpdate();
  runFor(150);
  EXPECT_EQ(pt::liveParticles(), 0);
  runFor(50);  // 200 ms after the start
  // A one-shot start takes the rates as counts: 3 + 25 = 28 at once, whatever the 99999 ms
  // duration.
  EXPECT_EQ(pt::liveParticles(), 28);
  EXPECT_EQ(countImages(*g, "stars.png"), 3);
  EXPECT_EQ(countImages(*g, "explosion.png"), 25);
  // Drawn just above the emitter, additively.
  EXPECT_EQ(g->child(0)->name, "emitter Explosion1");
  EXPECT_EQ(g->child(1)->blend, Blend::Add);
  runFor(1000);
  // At 1200 ms the particles are 1000 ms old and live for 4000, so an unchanged 28 means no new
  // ones rather than births balancing deaths.
  EXPECT_EQ(pt::liveParticles(), 28) << "a burst emits once";

  // A second burst from the same emitter, with a new colour on the type.
  pt::particleType("Explosion1")->colorStartR = 130;
  pt::startEmitter("Explosion1", true);
  runFor(200);
  // The first burst is still alive, so the two add up: 28 + 28 = 56.
  EXPECT_EQ(pt::liveParticles(), 56);
}

TEST_F(ParticlesTest, ParticlesMoveFadeAndDieAfterTheirLifeTime) {
  auto g = newGroup(&stage());
  g->insert(pt::createEmitter("GroundEmitter1", 240, 200, 0));
  pt::TypeProps sparks;
  sparks.image = "spark.png";
  sparks.imageW = sparks.imageH = 8;
  sparks.startSpeed = 150;
  sparks.directionVariation = 0;
  sparks.weight = 0.8;
  sparks.lifeTime = 1000;
  pt::createParticleType("Sparks", sparks);
  pt::attachParticleType("GroundEmitter1", "Sparks", 30, 200, 0);
  pt::startAutoUpdate();
  pt::startEmitter("GroundEmitter1", true);
  pt::update();  // the burst shows in the same frame
  ASSERT_EQ(pt::liveParticles(), 30);
  // Child 0 is the emitter, so the first particle is child 1.
  auto spark = g->child(1);
  EXPECT_DOUBLE_EQ(spark->y, 200);
  runFor(100);
  EXPECT_LT(spark->y, 190) << "thrown upwards";
  // With no direction variation there is no sideways part, only rounding.
  EXPECT_NEAR(spark->x, 240, 1e-9);
  runFor(850);
  // 100 + 850 = 950 ms, just short of the 1000 ms life time; the next 100 ms go past it.
  EXPECT_EQ(pt::liveParticles(), 30);
  runFor(100);
  EXPECT_EQ(pt::liveParticles(), 0);
  EXPECT_EQ(g->numChildren(), 1);

  // A continuous emitter: 30 a second for 200 ms gives 6.
  pt::startEmitter("GroundEmitter1", false);
  runFor(500);
  // Emission ended at 200 ms and no particle is 1000 ms old yet, so the live count is the total
  // emitted.
  EXPECT_EQ(pt::liveParticles(), 6);
}

TEST_F(ParticlesTest, CleanUpRemovesEverythingAndFreesTheNames) {
  auto g = fireworks();
  pt::startEmitter("Explosion1", true);
  pt::startAutoUpdate();
  runFor(300);
  ASSERT_EQ(pt::liveParticles(), 28);
  // Holding the old emitter keeps its address in use, so the comparison with the new emitter
  // further down cannot be fooled by reused memory.
  ObjPtr oldEmitter = g->child(0);

  pt::cleanUp();
  EXPECT_EQ(pt::liveParticles(), 0);
  EXPECT_EQ(g->numChildren(), 0);
  EXPECT_TRUE(oldEmitter->removed());
  EXPECT_EQ(pt::particleType("Explosion1"), nullptr);
  EXPECT_FALSE(pt::autoUpdating());

  // The names are free: the next visit builds its effect afresh, and nothing
  // moves until the automatic update is started again.
  auto g2 = fireworks();
  EXPECT_NE(g2->child(0), oldEmitter);
  pt::startEmitter("Explosion1", true);
  runFor(300);
  EXPECT_EQ(pt::liveParticles(), 0);
  pt::startAutoUpdate();
  runFor(300);
  EXPECT_EQ(pt::liveParticles(), 28);
}

TEST_F(ParticlesTest, SameSeedSameEffectToTheBit) {
  auto run = [this] {
    EngineConfig cfg = config();
    cfg.seed = 7;
    initEngine(cfg);  // the same clock and random numbers
    auto g = fireworks();
    pt::startEmitter("Explosion1", true);
    pt::startAutoUpdate();
    runFor(1000);
    std::vector<double> out;
    for (const auto& c : g->children()) {
      out.push_back(c->x);
      out.push_back(c->y);
      out.push_back(c->alpha);
    }
    pt::cleanUp();
    g->removeSelf();
    return out;
  };
  auto a = run();
  auto b = run();
  EXPECT_EQ(a, b);
  // The emitter and 28 particles with three values each, 87 in all; this also rules out two empty
  // runs comparing equal.
  EXPECT_EQ(a.size(), 29u * 3);
}

}  // namespace
