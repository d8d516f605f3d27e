// What a player sees: the poles clear of the meter's buttons in the framings
// the scene uses, the skin levels' tip on the screen and off the panel's
// words, what stands on a trapdoor going down with it, pictures where their
// bodies are, the pictures laid side by side meeting without a seam, block
// ends and steps outlined, ramps standing on the road, and distance labels
// inside their signs.
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app.h"
#include "level_drive.h"
#include "levels/block_edges.h"
#include "levels/shape_art.h"

namespace {

// A picture file of assets/ as RGBA pixels.
struct Pixels {
  int w = 0, h = 0;
  std::vector<Uint8> rgba;
  explicit Pixels(const std::string& file) : Pixels(std::string(TARVELLO_SOURCE_ASSETS) + "/" + file, true) {}
  // Any PNG file (a screenshot).
  Pixels(const std::string& path, bool) {
    SDL_Surface* raw = IMG_Load(path.c_str());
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

// The skin levels' cyan (their outlines and top lines).
bool isCyan(const Uint8* p) { return p[0] < 140 && p[1] > 170 && p[2] > 200; }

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
  // The screen at 960 x 640 with the world scrolled so that world x `x`
  // stands in the middle of it (screen x 480).
  Pixels screenAround(double x) {
    v()->world->x = 240 - x;
    std::string png = (dataDir / "view.png").string();
    EXPECT_TRUE(eng::screenshot(png, 960, 640));
    return Pixels(png, true);
  }
  std::vector<eng::DisplayObject*> faces() {
    std::vector<eng::DisplayObject*> out;
    for (auto& c : v()->world->children())
      if (c->kind() == eng::Kind::Line && c->name == "blockFace") out.push_back(c.get());
    return out;
  }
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

// Block pictures: an outline runs down a block's free end and a step's face
// (from the upper tile's top line to the lower one's), none where two tiles
// meet flush or where a ramp, a plank or a hill runs on into the block.
TEST_F(PlayerView, BlockEndsAndStepsOutlinedFlushJoinsNot) {
  struct End {
    double x;           // the block picture's edge
    double from, to;    // the face it must cover (world y); none if from >= to
  };
  struct Case {
    int level;
    std::vector<End> ends;
  };
  const Case cases[] = {
      {28, {{1805, 170, 184}, {1955, 186, 227}, {1605, 0, 0}}},  // step, free end (to the road), the ramp's join
      {31, {{100, 150, 230}, {750, 200, 230}, {400, 0, 0}, {550, 0, 0}}},  // the plank at 400 and over 550
      {35, {{930, 0, 0}, {780, 0, 0}, {1080, 0, 0}}},  // two flush tiles between a slope and a ramp
      {36, {{100, 150, 230}, {400, 0, 0}}},
      {43, {{1465, 0, 0}, {2195, 0, 0}}},  // the hill's join, the plateau beside its mirror image
      {45, {{805, 175, 230}, {1315, 175, 230}, {1500, 140, 230}}},
      {47, {{1870, 101, 240}, {1170, 0, 0}, {1450, 0, 0}}},  // the cliff; the bridge and the kicker
      {48, {{1005, 127.7, 230}, {1505, 127.7, 150}, {1705, 150.1, 174}, {1905, 174, 192.8}, {2105, 192.8, 211.7},
            {2305, 211.7, 228}}},  // from the cyan top lines' middles
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    enterLevel(c.level);
    for (const auto& e : c.ends) {
      SCOPED_TRACE(testing::Message() << "the end at x " << e.x);
      bool wanted = e.from < e.to;
      int found = 0;
      double y0 = 1e9, y1 = -1e9;  // what the strokes there cover together
      for (auto* f : faces()) {
        eng::Bounds b = f->contentBounds();
        if (std::abs(f->x - e.x) > 2) continue;
        ++found;
        y0 = std::min(y0, f->y + b.yMin);
        y1 = std::max(y1, f->y + b.yMax);
      }
      if (wanted) {
        EXPECT_GE(found, 1) << "no outline";
        EXPECT_LE(y0, e.from);
        EXPECT_GE(y1, e.to);
      } else {
        EXPECT_EQ(found, 0) << "an outline where the pictures run on";
      }
    }
  }
}

// On the screen: the outline of a step's face and of a free end is dark (in
// the skin levels cyan) a point inside the upper block's edge, and the flush
// join of level 35's two tiles is no darker than the tiles beside it. A skin
// face starts at the tile's cyan top line (cyan all the way from that line's
// top down), nothing of it or its glow shows above that line, and its glow
// fades away from the block's end.
TEST_F(PlayerView, BlockOutlinesOnTheScreen) {
  struct Case {
    int level;
    double x, y;  // world point of the edge
    int inward;   // -1: the block lies left of x, +1: right of it
    enum { Ink, Neon, None } expect;
    bool open = false;  // nothing stands in front of the end's outside at y
  };
  const Case cases[] = {
      {28, 1805, 177, -1, Case::Ink},        {45, 805, 200, +1, Case::Ink},
      {47, 1870, 160, +1, Case::Ink},        {31, 100, 190, +1, Case::Ink},
      {48, 1705, 160, -1, Case::Neon, true}, {48, 2305, 220, -1, Case::Neon},  // a milestone before it
      {33, 100, 150, +1, Case::Neon, true},  {35, 930, 205, -1, Case::None},
  };
  int entered = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " at x " << c.x);
    if (c.level != entered) {
      enterLevel(c.level);
      entered = c.level;
    }
    Pixels s = screenAround(c.x);
    ASSERT_EQ(s.w, 960);
    int px = 480 + 2 * c.inward, py = static_cast<int>(std::lround(2 * c.y));
    const Uint8* p = s.at(px, py);
    if (c.expect == Case::Ink) {
      EXPECT_LT(s.luminance(px, py), 0.25) << "rgb " << +p[0] << "," << +p[1] << "," << +p[2];
    } else if (c.expect == Case::Neon) {
      EXPECT_TRUE(isCyan(p)) << "rgb " << +p[0] << "," << +p[1] << "," << +p[2];
      // The tile's top line, read up from the point in a column well inside
      // the block.
      int in = 480 + 24 * c.inward, top = py;
      while (top > 0 && !isCyan(s.at(in, top))) --top;
      while (top > 0 && isCyan(s.at(in, top - 1))) --top;
      ASSERT_GT(top, py - 60) << "no cyan top line above the point";
      int gap = top;
      while (gap <= py && isCyan(s.at(px, gap))) ++gap;
      EXPECT_GT(gap, py) << "the face not cyan at screen y " << gap << " below the top line at " << top;
      for (auto* f : faces()) f->isVisible = false;
      Pixels bare = screenAround(c.x);
      for (auto* f : faces()) f->isVisible = true;
      int above = 0, ax = 0, ay = 0;
      for (int y = top - 12; y < top; ++y)
        for (int x = 470; x <= 490; ++x) {
          const Uint8 *a = s.at(x, y), *b = bare.at(x, y);
          if (std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) <= 6) continue;
          if (above++ == 0) {
            ax = x;
            ay = y;
          }
        }
      EXPECT_EQ(above, 0) << "the face shows above the top line at " << top << ", first at (" << ax << ", " << ay << ")";
      // Outside the block's end the glow adds less light the further out.
      auto glow = [&](int out) {
        int x = 480 - out * c.inward;
        return s.luminance(x, py) - bare.luminance(x, py);
      };
      if (c.open) {
        EXPECT_GT(glow(1), glow(3));
        EXPECT_GT(glow(3), glow(5));
        EXPECT_GT(glow(5), 0);
      }
    } else {
      double darkest = 1, beside = 0;
      for (int dx = -3; dx <= 3; ++dx) darkest = std::min(darkest, s.luminance(480 + dx, py));
      for (int dx : {-14, -12, 12, 14}) beside += s.luminance(480 + dx, py) / 4;
      EXPECT_GT(darkest, 0.75 * beside) << "a dark seam at the join";
    }
  }
}

// Level 31's and level 36's plank picture overlaps the end of the platform
// it leads down from: above the platform's top outline it adds nothing to
// the screen (shot with and without it).
TEST_F(PlayerView, PlankPictureStaysUnderThePlatformsTopLine) {
  struct Case {
    int level;
    double x0, x1;  // the platform's last points before its end
    double above;   // world y just above its top outline
  };
  for (const Case& c : {Case{31, 383, 398, 147}, Case{36, 1683, 1698, 147.4}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    enterLevel(c.level);
    auto planks = images("slope19.png");
    ASSERT_FALSE(planks.empty());
    eng::Image* plank = nullptr;
    for (auto* p : planks)
      if (!plank || std::abs(p->x - c.x1) < std::abs(plank->x - c.x1)) plank = p;
    double mid = (c.x0 + c.x1) / 2;
    plank->isVisible = false;
    Pixels without = screenAround(mid);
    plank->isVisible = true;
    Pixels with = screenAround(mid);
    int y = static_cast<int>(std::floor(2 * c.above));
    for (int px = static_cast<int>(480 + 2 * (c.x0 - mid)); px <= 480 + 2 * (c.x1 - mid); ++px)
      for (int py = y - 8; py <= y; ++py) {
        const Uint8 *a = with.at(px, py), *b = without.at(px, py);
        int diff = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
        EXPECT_LE(diff, 10) << "the plank shows at screen (" << px << ", " << py << ")";
      }
  }
}

// A ramp or block picture drawn over the road stops at the road's top
// outline: no ramp, start slope (level 33's rippled one too) or block after
// the road pictures shows anything below y 227, and no milestone drawn before
// such a picture and standing behind it shows its foot below the picture
// either (the road shows there). Each case names the milestones behind one.
TEST_F(PlayerView, RampAndBlockPicturesStandOnTheRoad) {
  struct Case {
    int level;
    std::vector<double> hidden;  // the milestones behind a picture
  };
  const Case cases[] = {
      {13, {}}, {25, {400}},  {28, {1840}}, {29, {400}}, {30, {880, 1360}}, {33, {400, 1360, 2320, 2800}},
      {34, {}}, {37, {1360}}, {38, {}},     {43, {400}}, {45, {}},          {48, {}},
  };
  auto drawnBottom = [](const eng::Image* img) {
    return img->y + (img->height() / 2 - img->cropBottom) * std::abs(img->yScale);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    enterLevel(c.level);
    int road = worldIndex([](eng::DisplayObject* o) {
      if (o->kind() != eng::Kind::Image) return false;
      const auto& f = static_cast<eng::Image*>(o)->file();
      return f == "floorLine.png" || f == "Road2.png" || f == "Road3.png" || f == "Road4.png";
    });
    ASSERT_GE(road, 0);
    int ramps = 0;
    std::vector<double> hidden;
    for (int i = road; i < v()->world->numChildren(); ++i) {
      auto* o = v()->world->child(i).get();
      if (o->kind() != eng::Kind::Image || o->rotation != 0) continue;
      auto* img = static_cast<eng::Image*>(o);
      const std::string& f = img->file();
      if (f != "slope.png" && f != "slope-4.png" && f != "slope19.png" && f != "slope_33-4.png" &&
          lvl::blockTopLine(f) < 0)
        continue;
      double ys = std::abs(img->yScale);
      if (img->y - img->height() / 2 * ys > lvl::kRoadArtTop) continue;
      ++ramps;
      EXPECT_LE(drawnBottom(img), lvl::kRoadArtTop + 1e-6) << "the picture at x " << img->x;
      if (img->y + img->height() / 2 * ys < lvl::kRoadArtTop) continue;  // clear of the road
      double half = img->width() / 2 * std::abs(img->xScale);
      for (int k = road; k < i; ++k) {
        auto* m = v()->world->child(k).get();
        if (m->kind() != eng::Kind::Image || static_cast<eng::Image*>(m)->file() != "mile-stone.png") continue;
        if (std::abs(m->x - img->x) >= half + m->width() / 2) continue;
        EXPECT_LE(drawnBottom(static_cast<eng::Image*>(m)), lvl::kRoadArtTop + 1e-6)
            << "the foot of the milestone at x " << m->x << " below the picture at x " << img->x;
        if (std::find(hidden.begin(), hidden.end(), m->x) == hidden.end()) hidden.push_back(m->x);
      }
    }
    if (c.level != 13) {
      EXPECT_GE(ramps, 1);  // level 13 draws its ramp under the road
    }
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, c.hidden);
  }
}

// Every distance label fits inside the white face of its sign (25 of the
// picture's 33); the three-digit ones are drawn smaller for it, the others
// keep the usual half scale.
TEST_F(PlayerView, DistanceLabelsFitTheirSigns) {
  for (int n : {2, 5, 13, 18, 31, 38, 43, 47}) {
    SCOPED_TRACE(testing::Message() << "level " << n);
    enterLevel(n);
    auto signs = images("mile-stone.png");
    int labels = 0;
    for (auto& c : v()->world->children()) {
      if (c->kind() != eng::Kind::Text || c->name != "milestoneLabel") continue;
      auto* t = static_cast<eng::Text*>(c.get());
      ++labels;
      double face = 33 * 25.0 / 33;
      EXPECT_LE(t->width() * t->xScale, face - 1) << t->text();
      EXPECT_EQ(t->xScale, t->yScale);
      if (t->text().size() < 3) {
        EXPECT_EQ(t->xScale, 0.5) << t->text();
      }
      bool onASign = false;
      for (auto* sg : signs) onASign = onASign || sg->x == t->x;
      EXPECT_TRUE(onASign) << t->text();
    }
    EXPECT_EQ(labels, static_cast<int>(signs.size()));
    EXPECT_GT(labels, 0);
  }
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

// A picture file read in the units it is drawn in (the files hold more
// pixels than that): native point (u, v) is the file's pixel there.
struct Drawn {
  Pixels p;
  double sx, sy;
  Drawn(const std::string& file, double w, double h) : p(file), sx(p.w / w), sy(p.h / h) {}
  const Uint8* at(double u, double v) const {
    return p.at(std::clamp(static_cast<int>(u * sx), 0, p.w - 1), std::clamp(static_cast<int>(v * sy), 0, p.h - 1));
  }
  double luminance(double u, double v) const {
    const Uint8* c = at(u, v);
    return (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255.0;
  }
  // The mean colour of the file's pixel row at native height v.
  std::array<double, 3> row(double v) const {
    std::array<double, 3> m{0, 0, 0};
    int y = std::clamp(static_cast<int>(v * sy), 0, p.h - 1);
    for (int x = 0; x < p.w; ++x)
      for (int k = 0; k < 3; ++k) m[k] += p.at(x, y)[k] / static_cast<double>(p.w);
    return m;
  }
};

// The road ditch's picture ends 8 above the screen's bottom, over the grass
// verge of the road picture: its lowest rows are that verge's colours at the
// same height (y 302 to 312), and no grey road-edge square sits at its rims.
TEST(PictureJoins, DitchPictureRunsOnIntoTheRoadsVerge) {
  Drawn ditch("khado.png", 350, 170), road("floorLine.png", 960, 100);
  ASSERT_GT(ditch.p.w, 0);
  ASSERT_GT(road.p.w, 0);
  for (double wy = 302.5; wy < 312; wy += 1) {
    auto d = ditch.row(wy - 142), r = road.row(wy - 220);  // the ditch's top at 142, the road's at 220
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], r[k], 12) << "world y " << wy << ", channel " << k;
  }
  auto grey = [](const Uint8* c) {
    return std::abs(c[0] - 0xc9) < 14 && std::abs(c[1] - 0xce) < 14 && std::abs(c[2] - 0xd8) < 14 && c[3] > 128;
  };
  int squares = 0;
  for (double v = 84; v < 94; v += 0.5)
    for (double u = 0; u < 6; u += 0.5) squares += (grey(ditch.at(u, v)) ? 1 : 0) + (grey(ditch.at(349.9 - u, v)) ? 1 : 0);
  EXPECT_EQ(squares, 0);
}

// Level 43's hill picture ends where the plateau's picture begins (x 1465,
// its column 1015, drawn 0.8 high from y 84) on the plateau's top outline
// (y 123.6) and in the plateau's colours: nothing of it shows to the right,
// where it would peek out above the plateau.
TEST(PictureJoins, HillPictureEndsOnThePlateausLine) {
  Drawn hill("slop_43.png", 1380, 190), plateau("slope_no_32.png", 730, 120);
  ASSERT_GT(hill.p.w, 0);
  ASSERT_GT(plateau.p.w, 0);
  EXPECT_TRUE(transparentPart("slop_43.png", 1019.0 / 1380, 1, 0, 1)) << "the hill runs on past the plateau's end";
  // The darkest point near the top of a column is its outline.
  auto outline = [](const Drawn& d, double u, double v0, double v1) {
    double best = -1, darkest = 2;
    for (double v = v0; v < v1; v += 0.25)
      if (d.at(u, v)[3] > 200 && d.luminance(u, v) < darkest) {
        best = v;
        darkest = d.luminance(u, v);
      }
    return best;
  };
  double hillLine = 84 + 0.8 * outline(hill, 1012, 30, 70);
  double plateauLine = 120 + outline(plateau, 5, 0, 10);
  EXPECT_NEAR(hillLine, plateauLine, 1.0);
  // The body's shade at y 200 on both sides of the join (the median of a few
  // points, past the speckles).
  auto shade = [](const Drawn& d, double u, double v) {
    std::vector<double> l;
    for (int du = -3; du <= 3; ++du)
      for (int dv = -3; dv <= 3; ++dv) l.push_back(d.luminance(u + du, v + dv));
    std::nth_element(l.begin(), l.begin() + static_cast<long>(l.size() / 2), l.end());
    return l[l.size() / 2];
  };
  EXPECT_NEAR(shade(hill, 1008, (200 - 84) / 0.8), shade(plateau, 8, 200 - 120), 0.04);
}

// The block outlines start on a tile's top outline, which the level finds
// from the tile's file: in each picture the middle of the dark rows near its
// top is there, in a skin tile the middle of the cyan rows under its dark rim
// (within about half a pixel of the file).
TEST(PictureJoins, TileTopLinesWhereTheBlockOutlinesTakeThem) {
  struct Case {
    const char* file;
    bool neon;
  };
  for (const Case& c : {Case{"slope_rect.png", false}, Case{"slope_rect-4.png", true}, Case{"slope_no_32.png", false},
                        Case{"slope_no_32-4.png", true}}) {
    SCOPED_TRACE(c.file);
    Pixels t(c.file);
    ASSERT_GT(t.h, 20);
    int x = t.w / 2;
    double darkest = 2;
    for (int y = 0; y < t.h / 5; ++y)
      if (t.at(x, y)[3] > 200) darkest = std::min(darkest, t.luminance(x, y));
    auto onLine = [&](int y) {
      const Uint8* p = t.at(x, y);
      if (p[3] <= 200) return false;
      return c.neon ? isCyan(p) : t.luminance(x, y) < darkest + 0.08;
    };
    double sum = 0;
    int rows = 0;
    for (int y = 0; y < t.h / 5; ++y)
      if (onLine(y)) {
        sum += y + 0.5;
        ++rows;
      }
    ASSERT_GT(rows, 0);
    EXPECT_NEAR(sum / rows / t.h, lvl::blockTopLine(c.file), 0.6 / t.h) << "rows " << sum / rows << " of " << t.h;
  }
}

}  // namespace
