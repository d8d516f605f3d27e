// What a player sees of levels 1 to 26: the poles clear of the meter's buttons
// in the framings the scene uses, the skin levels' tip on the screen, what
// stands on a trapdoor going down with it, pictures where their bodies are.
#include <SDL_image.h>

#include <cmath>

#include "level_drive.h"

namespace {

// Whether every pixel of the picture file in the given part (fractions of its
// width and height, [x0, x1) x [y0, y1)) is fully transparent.
bool transparentPart(const std::string& file, double x0, double x1, double y0, double y1) {
  SDL_Surface* raw = IMG_Load((std::string(TARVELLO_SOURCE_ASSETS) + "/" + file).c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  bool clear = true;
  int xa = static_cast<int>(std::floor(x0 * s->w)), xb = static_cast<int>(std::ceil(x1 * s->w));
  int ya = static_cast<int>(std::floor(y0 * s->h)), yb = static_cast<int>(std::ceil(y1 * s->h));
  for (int y = std::max(ya, 0); y < std::min(yb, s->h) && clear; ++y) {
    auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = std::max(xa, 0); x < std::min(xb, s->w) && clear; ++x) clear = row[4 * x + 3] == 0;
  }
  SDL_FreeSurface(s);
  return clear;
}

// The pictures of the screen's fixed layers (everything but the world group):
// what lies beyond the stage's edges must be empty picture, so that no
// control or sign is cut off.
void expectNothingCutOff(eng::DisplayObject* o, eng::DisplayObject* world) {
  if (!o || o == world || !o->effectivelyVisible()) return;
  if (o->kind() == eng::Kind::Group) {
    for (auto& c : static_cast<eng::Group*>(o)->children()) expectNothingCutOff(c.get(), world);
    return;
  }
  if (o->kind() != eng::Kind::Image) return;
  const auto& file = static_cast<eng::Image*>(o)->file();
  eng::Bounds b = o->stageBounds();
  double w = b.xMax - b.xMin, h = b.yMax - b.yMin;
  if (w <= 0 || h <= 0 || o->rotation != 0) return;
  // Wholly off the stage: a panel waiting above it for its slide.
  if (b.xMax <= 0 || b.xMin >= 480 || b.yMax <= 0 || b.yMin >= 320) return;
  // Parts of the picture (as fractions) that lie off the stage; a mirrored
  // picture shows its left part on the right.
  double left = std::max(0.0, -b.xMin / w), right = std::max(0.0, (b.xMax - 480) / w);
  double top = std::max(0.0, -b.yMin / h), bottom = std::max(0.0, (b.yMax - 320) / h);
  if (o->xScale < 0) std::swap(left, right);
  if (o->yScale < 0) std::swap(top, bottom);
  if (left > 0) {
    EXPECT_TRUE(transparentPart(file, 0, left, 0, 1)) << file << " cut off at the left";
  }
  if (right > 0) {
    EXPECT_TRUE(transparentPart(file, 1 - right, 1, 0, 1)) << file << " cut off at the right";
  }
  if (top > 0) {
    EXPECT_TRUE(transparentPart(file, 0, 1, 0, top)) << file << " cut off at the top";
  }
  if (bottom > 0) {
    EXPECT_TRUE(transparentPart(file, 0, 1, 1 - bottom, 1)) << file << " cut off at the bottom";
  }
}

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

// The controls, plates and signs of the fixed layers lie inside the 480 x 320
// stage in a common, a skin and the crossing level, with Go shown.
TEST_F(PlayerView, NothingCutOffAtTheStageEdges) {
  for (int n : {2, 4, 25}) {
    SCOPED_TRACE(testing::Message() << "level " << n);
    enterLevel(n);
    waitForGo();
    expectNothingCutOff(v()->root.get(), v()->world.get());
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
