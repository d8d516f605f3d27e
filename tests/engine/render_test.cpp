// Software screenshots of small display trees, checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace fs = std::filesystem;

namespace {

fs::path makeTempDir() {
  std::string templ = (fs::temp_directory_path() / "tarvello-render-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}

struct Rgb {
  int r, g, b;
};

// A picture of its own: left half red, right half blue (shows mirroring).
void writeTwoColourPng(const fs::path& file, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// Another: top half green, bottom half red (shows a crop of its lower part).
void writeTopBottomPng(const fs::path& file, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect top{0, 0, w, h / 2}, bottom{0, h / 2, w, h - h / 2};
  SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

class Shot {
 public:
  explicit Shot(const fs::path& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (raw) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Shot() {
    if (s_) SDL_FreeSurface(s_);
  }
  bool ok() const { return s_ != nullptr; }
  int w() const { return s_->w; }
  int h() const { return s_->h; }
  Rgb at(int x, int y) const {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s_->pixels) + y * s_->pitch);
    Uint8 r, g, b;
    SDL_GetRGB(row[x], s_->format, &r, &g, &b);
    return {r, g, b};
  }
  int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
  }

 private:
  SDL_Surface* s_ = nullptr;
};

bool near(Rgb c, int r, int g, int b, int tol = 40) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}
#define EXPECT_RGB(c, R, G, B) \
  EXPECT_TRUE(near((c), R, G, B)) << "got " << (c).r << "," << (c).g << "," << (c).b

class RenderTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = makeTempDir();
    fs::create_directories(dir / "assets");
    writeTwoColourPng(dir / "assets" / "halves.png", 20, 10);
    writeTopBottomPng(dir / "assets" / "layers.png", 20, 20);
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.dataDir = (dir / "data").string();
    cfg.assetDir = (dir / "assets").string();
    cfg.keepTrace = true;
    eng::initEngine(cfg);
  }
  void TearDown() override {
    eng::shutdownEngine();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<Shot> shoot(int w = 480, int h = 320) {
    fs::path png = dir / ("shot-" + std::to_string(w) + ".png");
    EXPECT_TRUE(eng::screenshot(png.string(), w, h));
    auto s = std::make_unique<Shot>(png);
    EXPECT_TRUE(s->ok());
    return s;
  }
};

TEST_F(RenderTest, ShapesImagesPlaceholderAndTextLandWhereTheTreeSays) {
  auto red = eng::newRect(&eng::stage(), 10, 10, 60, 40);
  red->fill = {255, 0, 0, 1};
  // A bar 100 x 10 turned upright around its centre (400, 200).
  auto bar = eng::newRect(&eng::stage(), 350, 195, 100, 10);
  bar->fill = {0, 255, 0, 1};
  bar->rotation = 90;
  // The picture drawn at 80 x 40, once as it is and once mirrored.
  auto img = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  img->x = 150;
  img->y = 60;
  auto mirrored = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  mirrored->x = 150;
  mirrored->y = 120;
  mirrored->xScale = -1;
  auto missing = eng::newImageRect(&eng::stage(), "not-there.png", 60, 60);
  missing->x = 300;
  missing->y = 60;
  auto text = eng::newText(&eng::stage(), "HELLO", 20, 240, "Arial-BoldMT", 40);
  text->color = {255, 255, 0, 1};
  // Hidden and transparent objects draw nothing.
  auto hidden = eng::newRect(&eng::stage(), 0, 0, 480, 320);
  hidden->isVisible = false;
  auto clear = eng::newRect(&eng::stage(), 0, 0, 480, 320);
  clear->alpha = 0;

  auto s = shoot();
  ASSERT_EQ(s->w(), 480);
  ASSERT_EQ(s->h(), 320);
  EXPECT_RGB(s->at(40, 30), 255, 0, 0);
  EXPECT_RGB(s->at(5, 5), 0, 0, 0);
  EXPECT_RGB(s->at(75, 30), 0, 0, 0);
  EXPECT_RGB(s->at(400, 240), 0, 255, 0);  // the turned bar reaches down...
  EXPECT_RGB(s->at(440, 200), 0, 0, 0);    // ...and no longer sideways
  EXPECT_RGB(s->at(125, 60), 255, 0, 0);
  EXPECT_RGB(s->at(175, 60), 0, 0, 255);
  EXPECT_RGB(s->at(125, 120), 0, 0, 255);  // mirrored: blue on the left
  EXPECT_RGB(s->at(175, 120), 255, 0, 0);
  // The placeholder fills its 60 x 60 box with the magenta checker.
  int magenta = s->count(270, 30, 330, 60, [](Rgb c) { return near(c, 255, 0, 255); });
  EXPECT_GT(magenta, 300);
  EXPECT_EQ(s->count(330, 0, 345, 29, [](Rgb c) { return !near(c, 0, 0, 0, 10); }), 0);
  // Text shows yellow inside its box and nothing around it.
  eng::Bounds tb = text->stageBounds();
  int yellow = s->count(static_cast<int>(tb.xMin), static_cast<int>(tb.yMin), static_cast<int>(tb.xMax),
                        static_cast<int>(tb.yMax), [](Rgb c) { return near(c, 255, 255, 0, 60); });
  EXPECT_GT(yellow, 200);
  EXPECT_RGB(s->at(static_cast<int>(tb.xMax) + 5, static_cast<int>((tb.yMin + tb.yMax) / 2)), 0, 0, 0);
}

TEST_F(RenderTest, OutputOfAnyShapeIsTheStageStretchedAndOverlayOnTop) {
  auto r = eng::newRect(&eng::stage(), 100, 100, 40, 40);
  r->fill = {255, 0, 0, 1};
  auto over = eng::newRect(&eng::overlay(), 120, 100, 40, 40);
  over->fill = {0, 0, 255, 1};
  auto g = eng::newGroup(&eng::stage());
  g->x = 200;
  g->alpha = 0.5;  // group alpha carries to its children
  auto half = eng::newRect(g.get(), 100, 100, 40, 40);
  half->fill = {255, 255, 255, 1};

  auto s = shoot(960, 320);  // twice as wide: x doubles, y stays
  EXPECT_RGB(s->at(2 * 110, 120), 255, 0, 0);
  EXPECT_RGB(s->at(2 * 130, 120), 0, 0, 255);
  EXPECT_RGB(s->at(2 * 320, 120), 128, 128, 128);
  EXPECT_RGB(s->at(2 * 95, 120), 0, 0, 0);
  // The cached renderer for a size is reused and redraws the tree as it is now.
  r->isVisible = false;
  auto again = shoot(960, 320);
  EXPECT_RGB(again->at(2 * 110, 120), 0, 0, 0);
}

TEST_F(RenderTest, CirclesLinesSpritesTintAndAdditiveBlend) {
  auto c = eng::newCircle(&eng::stage(), 60, 60, 30);
  c->fill = {0, 255, 0, 1};
  auto l = eng::newLine(&eng::stage(), 200, 20, 300, 20);
  l->append(300, 120);
  l->color = {255, 0, 0, 1};
  l->lineWidth = 6;
  auto sp = eng::newSprite(&eng::stage(), {"halves.png", "not-there.png"}, 40, 20);
  sp->x = 400;
  sp->y = 200;
  // Additive: the red half over green turns yellow. Tint multiplies.
  auto under = eng::newRect(&eng::stage(), 40, 240, 80, 40);
  under->fill = {0, 255, 0, 1};
  auto glow = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  glow->x = 80;
  glow->y = 260;
  glow->blend = eng::Blend::Add;
  auto tinted = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  tinted->x = 200;
  tinted->y = 260;
  tinted->tint = {128, 255, 255, 1};

  auto s = shoot();
  EXPECT_RGB(s->at(60, 60), 0, 255, 0);
  EXPECT_RGB(s->at(60 + 20, 60 + 20), 0, 0, 0);  // outside the circle, inside its box
  EXPECT_RGB(s->at(250, 20), 255, 0, 0);
  EXPECT_RGB(s->at(300, 70), 255, 0, 0);
  EXPECT_RGB(s->at(250, 70), 0, 0, 0);
  EXPECT_RGB(s->at(390, 200), 255, 0, 0);  // frame 1: the two-colour picture
  EXPECT_RGB(s->at(60, 260), 255, 255, 0);
  EXPECT_RGB(s->at(100, 260), 0, 255, 255);
  EXPECT_RGB(s->at(180, 260), 128, 0, 0);
  EXPECT_RGB(s->at(220, 260), 0, 0, 255);
}

TEST_F(RenderTest, APictureDrawnAgainLooksAsOnItsFirstFrame) {
  // From its second frame at the same size a picture comes from a copy scaled
  // once: mirrored, tinted, faded or added, it must not change.
  auto green = eng::newRect(&eng::stage(), 0, 160, 480, 160);
  green->fill = {0, 255, 0, 1};
  auto mirrored = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  mirrored->x = 100;
  mirrored->y = 60;
  mirrored->xScale = -1;
  auto flipped = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  flipped->x = 250;
  flipped->y = 60;
  flipped->yScale = -1;
  flipped->tint = {128, 255, 255, 1};
  auto faded = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  faded->x = 100;
  faded->y = 240;
  faded->alpha = 0.5;
  auto added = eng::newImageRect(&eng::stage(), "halves.png", 80, 40);
  added->x = 250;
  added->y = 240;
  added->blend = eng::Blend::Add;
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    auto s = shoot(960, 640);  // the 20 x 10 picture drawn 160 x 80
    EXPECT_RGB(s->at(160, 120), 0, 0, 255);
    EXPECT_RGB(s->at(240, 120), 255, 0, 0);
    EXPECT_RGB(s->at(116, 120), 0, 0, 0);  // its edges stay where they were
    EXPECT_RGB(s->at(124, 120), 0, 0, 255);
    EXPECT_RGB(s->at(160, 76), 0, 0, 0);
    EXPECT_RGB(s->at(160, 84), 0, 0, 255);
    EXPECT_RGB(s->at(460, 120), 128, 0, 0);
    EXPECT_RGB(s->at(540, 120), 0, 0, 255);
    EXPECT_RGB(s->at(160, 480), 128, 128, 0);
    EXPECT_RGB(s->at(240, 480), 0, 128, 128);
    EXPECT_RGB(s->at(460, 480), 255, 255, 0);
    EXPECT_RGB(s->at(540, 480), 0, 255, 255);
  }
}

// A picture cropped at the bottom keeps its size and place and shows only its
// upper part: upright (scaled by the renderer on the first frame, from a
// scaled copy after that), upside down (the cut rows then lie at the top on
// the screen) and turned (drawn as triangles).
TEST_F(RenderTest, ACroppedPictureShowsOnlyItsUpperPart) {
  struct Case {
    const char* what;
    double yScale, rotation;
    int keptX, keptY, cutX, cutY;  // a pixel of the kept green part and one of the cut part (960 x 640)
  };
  const Case cases[] = {
      {"upright", 1, 0, 160, 115, 160, 135},
      {"upside down", -1, 0, 160, 165, 160, 140},
      {"turned a quarter", 1, 90, 185, 140, 160, 140},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto pic = eng::newImageRect(&eng::stage(), "layers.png", 40, 40);
    pic->x = 80;
    pic->y = 70;
    pic->yScale = c.yScale;
    pic->rotation = c.rotation;
    pic->cropBottom = 25;  // all of the red half and a quarter of the green
    for (int frame = 1; frame <= 2; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      auto s = shoot(960, 640);
      EXPECT_RGB(s->at(c.keptX, c.keptY), 0, 255, 0);
      EXPECT_RGB(s->at(c.cutX, c.cutY), 0, 0, 0);
      EXPECT_EQ(s->count(100, 60, 220, 220, [](Rgb p) { return near(p, 255, 0, 0); }), 0) << "red shows";
    }
    pic->removeSelf();
  }
}

}  // namespace
