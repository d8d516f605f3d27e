// What a player sees: the poles clear of the meter's buttons in the framings
// the scene uses, the skin levels' tip on the screen and off the panel's
// words, what stands on a trapdoor going down with it, pictures where their
// bodies are, and the pictures laid side by side meeting without a seam.
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "level_drive.h"

namespace {

// A picture file of assets/ as RGBA pixels.
struct Pixels {
  int w = 0, h = 0;
  std::vector<Uint8> rgba;
  explicit Pixels(const std::string& file) {
    SDL_Surface* raw = IMG_Load((std::string(TARVELLO_SOURCE_ASSETS) + "/" + file).c_str());
    if (!raw) return;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return;
    w = s->w;
    h = s->h;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
      std::memcpy(&rgba[static_cast<size_t>(y * w) * 4], static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                  static_cast<size_t>(w) * 4);
    SDL_FreeSurface(s);
  }
  const Uint8* at(int x, int y) const { return &rgba[static_cast<size_t>(y * w + x) * 4]; }
  double luminance(int x, int y) const {
    const Uint8* p = at(x, y);
    return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
  }
};

// Whether every pixel of the picture file in the given part (fractions of its
// width and height, [x0, x1) x [y0, y1)) is fully transparent.
bool transparentPart(const std::string& file, double x0, double x1, double y0, double y1) {
  Pixels s(file);
  if (s.w == 0) return false;
  int xa = static_cast<int>(std::floor(x0 * s.w)), xb = static_cast<int>(std::ceil(x1 * s.w));
  int ya = static_cast<int>(std::floor(y0 * s.h)), yb = static_cast<int>(std::ceil(y1 * s.h));
  for (int y = std::max(ya, 0); y < std::min(yb, s.h); ++y)
    for (int x = std::max(xa, 0); x < std::min(xb, s.w); ++x)
      if (s.at(x, y)[3] != 0) return false;
  return true;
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

// In a skin level the complete panel slides 20 higher and its title fills
// the top of the screen; the tip lands on the screen, all of it visible, and
// off the panel, whose picture holds every word of it.
TEST_F(PlayerView, SkinLevelTipLandsOnTheScreenOffThePanel) {
  enterLevel(11);
  waitForGo();
  goAt(100);
  ASSERT_TRUE(runUntil([&] { return runEnded(); }));
  v()->placeCar(v()->PL + 40, 203, true);  // a pass near the left pole: one star, the tip shows
  ASSERT_TRUE(runToPoleTest(1500));
  ASSERT_TRUE(v()->outcome.passed);
  eng::DisplayObject* tip = nullptr;
  eng::DisplayObject* panel = nullptr;
  ASSERT_TRUE(runUntil(
      [&] {
        testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
          if (o->name == "tip") tip = o;
          if (o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == "levelcomplete-4.png") panel = o;
        });
        return tip != nullptr && panel != nullptr;
      },
      5000));
  run(3000);  // the slide and the first star
  eng::Bounds b = tip->stageBounds();
  EXPECT_GE(b.yMin, 0);
  EXPECT_LE(b.yMax, 320);
  EXPECT_NEAR(tip->alpha, 1, 1e-6);
  EXPECT_FALSE(overlap(b, panel->stageBounds())) << "the tip at y " << b.yMin << " to " << b.yMax;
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

// The theme-1 sky lies beside its mirror image, joined at its right edge and
// at its left edge. With no sun in the outer quarter on either side, the sun
// and its mirror image stand at least 480 apart: one screen never shows both.
TEST(PictureJoins, SkyShowsNoSunNearItsEdges) {
  Pixels sky("sky.png");
  ASSERT_GT(sky.w, 0);
  auto sunny = [](const Uint8* p) { return p[0] > 220 && p[1] > 150 && p[2] < 150; };
  int inMiddle = 0, nearEdge = 0;
  for (int y = 0; y < sky.h; ++y)
    for (int x = 0; x < sky.w; ++x) {
      if (!sunny(sky.at(x, y))) continue;
      (x < sky.w / 4 || x >= sky.w - sky.w / 4 ? nearEdge : inMiddle) += 1;
    }
  EXPECT_GT(inMiddle, 0) << "the sky has a sun";
  EXPECT_EQ(nearEdge, 0) << "sun pixels within a quarter of the sky's edges";
}

// Tiles the levels lay side by side (a plateau beside its mirror image,
// steps, the roads and backdrops) meet without an outline: down the body,
// the three columns at each edge are about as light as the picture a few
// columns in.
TEST(PictureJoins, TilesHaveNoDarkOutlineAtTheirEdges) {
  for (const char* file : {"slope_no_32.png", "slope_no_32-4.png", "slope_rect.png", "slope_rect-4.png",
                           "floorLine.png", "Road2.png", "Road3.png", "Road4.png", "sky.png", "background2.png",
                           "background3.png", "background4.png"}) {
    SCOPED_TRACE(file);
    Pixels t(file);
    ASSERT_GT(t.w, 30);
    for (int side = 0; side < 2; ++side) {
      auto col = [&](int k) { return side == 0 ? k : t.w - 1 - k; };
      double edge = 0, inside = 0;
      int rows = 0;
      for (int y = 0; y < t.h; ++y) {
        bool opaque = true;
        for (int k : {0, 1, 2, 12, 13, 14}) opaque = opaque && t.at(col(k), y)[3] > 200;
        if (!opaque) continue;
        ++rows;
        for (int k : {0, 1, 2}) edge += t.luminance(col(k), y);
        for (int k : {12, 13, 14}) inside += t.luminance(col(k), y);
      }
      ASSERT_GT(rows, t.h / 4);
      EXPECT_GT(edge, 0.8 * inside) << (side == 0 ? "left" : "right") << " edge darker than the picture inside it";
    }
  }
}

}  // namespace
