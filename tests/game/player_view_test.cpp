// What a player sees of levels 1 to 26: the poles clear of the meter's buttons
// in the framings the scene uses, the skin levels' tip on the screen, what
// stands on a trapdoor going down with it, pictures where their bodies are.
#include "level_drive.h"

namespace {

class PlayerView : public LevelDrive {
 protected:
  static bool overlap(const eng::Bounds& a, const eng::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
  }
  // Neither pole lies under the up or down button.
  void expectPolesClear(const std::string& where) {
    for (auto* pole : {v()->leftPole.get(), v()->rightPole.get()})
      for (auto* b : {v()->upButton.get(), v()->downButton.get()})
        EXPECT_FALSE(overlap(pole->stageBounds(), b->stageBounds()))
            << where << ": pole at x " << pole->x << " under the button at (" << b->x << ", " << b->y << ")";
  }
};

// The opening jump of every level shows the zone; no meter button covers a
// pole there, nor when the pan has brought the view back to the car.
TEST_F(PlayerView, PolesClearOfTheMeterButtonsInTheOpening) {
  for (int n = 2; n <= 26; ++n) {
    SCOPED_TRACE(testing::Message() << "level " << n);
    enterLevel(n);
    run(100);  // the jump at 10 ms
    expectPolesClear("the opening jump");
    waitForGo();
    expectPolesClear("the ready view");
  }
}

// The tutorial's second picture rings the poles where its pan puts them.
TEST_F(PlayerView, TutorialPolesClearOfTheMeterButtons) {
  enterLevel(1, 0);
  tap(240, 160);  // picture 1: the pan to the poles
  run(1600);
  ASSERT_EQ(imagesShown("2nd_1.png"), 1);
  expectPolesClear("the tutorial's pan to the poles");
}

// In a skin level the complete panel slides 20 higher; the tip is placed
// from that target, so it lands at the top of the screen, all of it visible.
TEST_F(PlayerView, SkinLevelTipLandsOnTheScreen) {
  enterLevel(11);
  waitForGo();
  goAt(100);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }));
  v()->placeCar(v()->PL + 40, 203, true);  // a pass near the left pole: one star, the tip shows
  ASSERT_TRUE(runToPoleTest(1500));
  ASSERT_TRUE(v()->outcome.passed);
  eng::DisplayObject* tip = nullptr;
  ASSERT_TRUE(runUntil(
      [&] {
        testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
          if (o->name == "tip") tip = o;
        });
        return tip != nullptr;
      },
      5000));
  run(3000);  // the slide and the first star
  eng::Bounds b = tip->stageBounds();
  EXPECT_GE(b.yMin, 0);
  EXPECT_LE(b.yMax, 320);
  EXPECT_NEAR(tip->alpha, 1, 1e-6);
}

// Level 12: the milestone at x 1840 stands on the trapdoor's road piece; when
// the trapdoor opens it falls and fades with the planks. The others stay.
TEST_F(PlayerView, MilestoneOnTheTrapdoorGoesWithIt) {
  enterLevel(12);
  waitForGo();
  goAt(140);
  run(200);
  auto stones = images("mile-stone.png");
  ASSERT_EQ(stones.size(), 5u);
  v()->placeCar(1850, 203);  // past the trigger at 1800: the next frame opens it
  run(700);
  EXPECT_EQ(named("trapdoorPiece"), nullptr);
  for (auto* m : stones) {
    if (m->x == 1840) {
      EXPECT_NEAR(m->alpha, 0, 1e-6);
      EXPECT_GT(m->y, 280);
    } else {
      EXPECT_EQ(m->alpha, 1) << m->x;
      EXPECT_EQ(m->y, 210) << m->x;
    }
  }
}

// Level 18's ditch picture stands where the trough is drawn for it.
TEST_F(PlayerView, Level18DitchPictureAtItsPlace) {
  enterLevel(18);
  int i = imageIndex("khado.png");
  ASSERT_GE(i, 0);
  EXPECT_EQ(v()->world->child(i)->x, 1910);
  EXPECT_EQ(v()->world->child(i)->y, 227);
}

}  // namespace
