// anim's small services: playSound, carSpeed, stopColor and gameInit.
#include "support/game_fixture.h"

TEST(AnimKit, CarSpeed) {
  resetRunState();
  // The three values lie on one line, 320 + 4 * (150 - x): 149 gives 324 and 0 gives 920.
  EXPECT_DOUBLE_EQ(anim::carSpeed(150), 320);
  EXPECT_DOUBLE_EQ(anim::carSpeed(149), 324);
  EXPECT_DOUBLE_EQ(anim::carSpeed(0), 920);
}

TEST(AnimKit, GameInitPresets) {
  anim::PhysicsPresets a = anim::gameInit();
  anim::PhysicsPresets b = anim::gameInit();
  const auto& frames = a.at(3).frames;
  // The checked indexes fit three passes over four pictures, each held for 3, then 4, then 5
  // frames: 12 + 16 + 20 = 48. The passes thus start at 0, 12 and 28.
  ASSERT_EQ(frames.size(), 48u);
  EXPECT_EQ(frames[0], "car-1.png");
  EXPECT_EQ(frames[2], "car-1.png");
  EXPECT_EQ(frames[3], "car-2.png");
  EXPECT_EQ(frames[11], "car-4.png");
  EXPECT_EQ(frames[12], "car-1.png");
  EXPECT_EQ(frames[15], "car-1.png");
  EXPECT_EQ(frames[16], "car-2.png");
  EXPECT_EQ(frames[28], "car-1.png");
  EXPECT_EQ(frames[47], "car-4.png");
  // The car is three elements of density 50 on the outlines 4, 5 and 6.
  auto car = anim::bodyParts(a, {71, 72, 73});
  ASSERT_EQ(car.size(), 3u);
  EXPECT_EQ(car[0].shape, a.at(4).vertices);
  EXPECT_EQ(car[1].shape.size(), 16u);
  EXPECT_DOUBLE_EQ(car[2].density, 50);
  EXPECT_DOUBLE_EQ(car[2].friction, 0.1);
  EXPECT_DOUBLE_EQ(a.at(12).friction.value(), 10.1);
  EXPECT_DOUBLE_EQ(a.at(13).friction.value(), 5.3);
  EXPECT_DOUBLE_EQ(a.at(15).bodyPart().radius, 5);
  EXPECT_EQ(a.at(14).shape.size(), 8u);
  EXPECT_TRUE(a.at(8).shape.empty());  // the object's own rectangle
  EXPECT_DOUBLE_EQ(a.at(1).number.value(), 300);
  // Distinct tables.
  a.at(8).friction = 9;
  EXPECT_DOUBLE_EQ(b.at(8).friction.value(), 0.2);
}

TEST_F(GameTest, StopColorBar) {
  startApp();
  auto bar = anim::stopColor(1390, 1090, 210);
  EXPECT_EQ(bar->parent(), nullptr);
  // Stops the test on a wrong count, since the loop below indexes three children and casts each to
  // Rect unchecked.
  ASSERT_EQ(bar->numChildren(), 3);
  const int red[3] = {0, 255, 0};
  for (int i = 0; i < 3; ++i) {
    auto* r = static_cast<eng::Rect*>(bar->child(i).get());
    eng::Bounds b = r->stageBounds();
    // The left edges are 1090, 1190 and 1290, so the 100-wide pieces touch and end at 1390, the
    // first argument.
    EXPECT_NEAR(b.xMin, 1090 + 100 * i, 1e-9);
    EXPECT_NEAR(b.xMax - b.xMin, 100, 1e-9);
    EXPECT_NEAR(b.yMin, 225, 1e-9);
    EXPECT_NEAR(b.yMax, 238, 1e-9);
    EXPECT_EQ(r->fill.r, red[i]);
    // Green is the complement of red, so the outer pieces are green and the middle one is red.
    EXPECT_EQ(r->fill.g, 255 - red[i]);
    EXPECT_DOUBLE_EQ(r->alpha, 0.5);
  }
}

TEST_F(GameTest, PlaySoundRespectsTheSoundSwitch) {
  startToMenu();
  RunState& rs = runState();
  rs.soundMute = 1;
  anim::playSound(rs.CarAfterStartSound, -1, 2);
  EXPECT_FALSE(eng::channelPlaying(2));
  rs.soundMute = 0;
  // Runs frames with the switch back on, to show that the earlier call was dropped and not queued.
  frames(2);
  EXPECT_FALSE(eng::channelPlaying(2));  // a refused loop does not start later
  anim::playSound(rs.CarAfterStartSound, -1, 2);
  EXPECT_TRUE(eng::channelPlaying(2));
  EXPECT_TRUE(traced("sound carafterstart.ogg channel=2 loops=-1"));
  // Without a channel an effect never takes a reserved one.
  anim::playSound(rs.BoxHitSound);
  auto lines = traceWith("sound boxhit.ogg");
  // Exactly one line must match, which also makes reading lines[0] valid. With the default
  // arguments the effect plays once, on channel 7.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "sound boxhit.ogg channel=7 loops=0");
}
