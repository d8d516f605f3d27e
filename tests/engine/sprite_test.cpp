// Frame-animated sprites driven by the frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sprite.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

class SpriteTest : public EngineTest {
 protected:
  // Gives 48 frames that share four pictures in turn. Frames count from 1, so frame 5 shows
  // car-1.png and frame 48 shows car-4.png.
  std::shared_ptr<Sprite> car() {
    std::vector<std::string> frames;
    for (int i = 1; i <= 48; ++i) frames.push_back("car-" + std::to_string((i - 1) % 4 + 1) + ".png");
    return newSprite(&stage(), frames, 118, 56);
  }
  // Reads the frame after each step, so the list starts with the result of the first step and not
  // with the frame shown at the call.
  static std::vector<int> frames(Sprite& s, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      stepFrame();
      out.push_back(s.currentFrame());
    }
    return out;
  }
};

TEST_F(SpriteTest, PlaysRangesForwardBackwardLoopingOrOnce) {
  auto s = car();
  EXPECT_EQ(s->currentFrame(), 1);
  EXPECT_FALSE(s->playing());
  EXPECT_EQ(frames(*s, 2), (std::vector<int>{1, 1}));  // not playing yet

  // play shows the first frame of the range at once. The first step therefore gives 2, and the
  // step after 3 wraps to 1.
  s->play(1, 3);
  EXPECT_EQ(s->currentFrame(), 1);
  EXPECT_EQ(frames(*s, 5), (std::vector<int>{2, 3, 1, 2, 3}));

  // Replaces the range still looping. The higher number comes first, and after 26 it wraps back to
  // 28.
  s->playBackwards(28, 26);
  EXPECT_EQ(s->currentFrame(), 28);
  EXPECT_EQ(frames(*s, 4), (std::vector<int>{27, 26, 28, 27}));

  // With looping off the sprite stays on 48 and stops playing by itself.
  s->play(46, 48, false);
  EXPECT_EQ(frames(*s, 4), (std::vector<int>{47, 48, 48, 48}));
  EXPECT_FALSE(s->playing());
  EXPECT_EQ(s->currentImage(), "car-4.png");
}

TEST_F(SpriteTest, StopHoldsTheFrameAndResumeContinues) {
  auto s = car();
  s->play(13, 16);
  // Called for its steps alone: from 13 they lead to 15, where stop() holds it.
  frames(*s, 2);
  s->stop();
  EXPECT_EQ(frames(*s, 3), (std::vector<int>{15, 15, 15}));
  s->resume();
  EXPECT_EQ(frames(*s, 3), (std::vector<int>{16, 13, 14}));
  // Frame 40 lies outside the range 13 to 16 being played, and the jump is still taken.
  s->stopAtFrame(40);
  EXPECT_EQ(frames(*s, 1), (std::vector<int>{40}));
}

TEST_F(SpriteTest, SizeAndPlacementAndRemoval) {
  auto s = car();
  EXPECT_EQ(s->kind(), Kind::Sprite);
  EXPECT_DOUBLE_EQ(s->width(), 118);
  // The reference point is the centre, half of 118 x 56.
  EXPECT_DOUBLE_EQ(s->refX(), 59);
  EXPECT_DOUBLE_EQ(s->refY(), 28);
  EXPECT_DOUBLE_EQ(s->x, 0);
  EXPECT_EQ(s->parent(), &stage());

  s->play(1, 12);
  s->removeSelf();
  EXPECT_EQ(frames(*s, 2), (std::vector<int>{1, 1}));  // a removed sprite is inert

  // A sprite made without the factory plays once it is asked to.
  auto own = std::make_shared<Sprite>(std::vector<std::string>{"a.png", "b.png"}, 10, 10);
  // No parent is given here, so being on the stage is not a condition for advancing.
  own->play(1, 2);
  EXPECT_EQ(frames(*own, 2), (std::vector<int>{2, 1}));
  // With no frames there is no picture to look up, and the name comes back empty.
  auto empty = std::make_shared<Sprite>(std::vector<std::string>{}, 10, 10);
  EXPECT_EQ(empty->currentImage(), "");
}

}  // namespace
