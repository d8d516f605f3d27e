// Drawing the display tree with an SDL renderer, and software screenshots.
//
// Every object is drawn as triangles (SDL_RenderGeometry) through the full
// transform from its local content coordinates to output pixels, so turned,
// mirrored and unevenly scaled objects need no special cases. Images and text
// are textures cached per renderer; nothing is loaded while a frame draws
// after the first time a picture or a text is seen.
//
// A software renderer scales a picture pixel by pixel every time it draws it
// at another size than its own, through a temporary surface per triangle: a
// picture drawn upright at the same pixel size on successive frames is scaled
// (and mirrored) once into a texture of its own and copied 1:1 after that.
#include "render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app.h"
#include "display.h"
#include "platform.h"
#include "runtime.h"
#include "sprite.h"

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The same faces as text measurement uses.
bool isBoldFont(const std::string& font) {
  return font == "Arial-BoldMT" || font.find("Bold") != std::string::npos;
}
const char* fontFile(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Uint8 clampByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<Uint8>(std::lround(v));
}

SDL_Color toSdl(const Color& c, double alpha) {
  return SDL_Color{clampByte(c.r), clampByte(c.g), clampByte(c.b), clampByte(c.a * alpha * 255.0)};
}

// Text textures are keyed by face, pixel size and text.
struct TextKey {
  bool bold;
  int px;
  std::string text;
};
struct TextKeyView {
  bool bold;
  int px;
  std::string_view text;
};
template <class A, class B>
bool keyLess(const A& a, const B& b) {
  if (a.bold != b.bold) return a.bold < b.bold;
  if (a.px != b.px) return a.px < b.px;
  return std::string_view(a.text) < std::string_view(b.text);
}
struct TextKeyLess {
  using is_transparent = void;
  bool operator()(const TextKey& a, const TextKey& b) const { return keyLess(a, b); }
  bool operator()(const TextKey& a, const TextKeyView& b) const { return keyLess(a, b); }
  bool operator()(const TextKeyView& a, const TextKey& b) const { return keyLess(a, b); }
};

struct Tex {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  std::uint64_t lastUsed = 0;
};

// Text textures not drawn for this many frames go once the cache is large.
constexpr std::size_t kTextCacheSoftLimit = 256;
constexpr std::uint64_t kTextKeepFrames = 30;

// Scaled copies (software renderers): the same rule, and none larger than this.
constexpr std::size_t kScaledCacheSoftLimit = 64;
constexpr long kScaledMaxPixels = 4096L * 4096L;

struct ScaledKey {
  SDL_Texture* source;
  int w, h, flip;
  bool operator<(const ScaledKey& o) const {
    return std::tie(source, w, h, flip) < std::tie(o.source, o.w, o.h, o.flip);
  }
};
struct Scaled {
  SDL_Texture* tex = nullptr;  // null until seen on two successive frames
  std::uint64_t lastUsed = 0;
  bool failed = false;
};

}  // namespace

struct StageRenderer::Impl {
  SDL_Renderer* r = nullptr;
  std::unordered_map<std::string, Tex> images;  // null texture: missing file
  std::map<TextKey, Tex, TextKeyLess> texts;
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
  SDL_Texture* checker = nullptr;
  std::string assetDir;  // the folder the image cache was filled from
  std::uint64_t frame = 0;
  bool ttfTried = false, ttfOk = false;
  bool software = false;  // scaled copies instead of scaling on every frame
  std::map<ScaledKey, Scaled> scaled;
  // Scratch buffers, kept between frames.
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  std::vector<SDL_FPoint> pts;

  explicit Impl(SDL_Renderer* rr) : r(rr) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0)
      software = (info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  }
  ~Impl() {
    clear();
    for (auto& [k, f] : fonts)
      if (f) TTF_CloseFont(f);
  }

  void clear() {
    for (auto& [k, t] : images)
      if (t.tex) SDL_DestroyTexture(t.tex);
    images.clear();
    for (auto& [k, t] : texts)
      if (t.tex) SDL_DestroyTexture(t.tex);
    texts.clear();
    for (auto& [k, sc] : scaled)
      if (sc.tex) SDL_DestroyTexture(sc.tex);
    scaled.clear();
    if (checker) SDL_DestroyTexture(checker);
    checker = nullptr;
  }

  // ---- resources ----------------------------------------------------------------

  const Tex& image(const std::string& file) {
    auto it = images.find(file);
    if (it != images.end()) return it->second;
    Tex t;
    std::string path = assetPath(file);
    SDL_Surface* s = file.empty() ? nullptr : IMG_Load(path.c_str());
    if (s) {
      t.tex = SDL_CreateTextureFromSurface(r, s);
      t.w = s->w;
      t.h = s->h;
      SDL_FreeSurface(s);
      if (t.tex) {
        SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
      } else {
        logLine("render: cannot make a texture of " + file + ": " + SDL_GetError());
      }
    } else if (!file.empty() && assetExists(file)) {
      logLine("render: cannot read image " + file + ": " + IMG_GetError());
    } else {
      reportMissingAsset(file);
    }
    return images.emplace(file, t).first->second;
  }

  SDL_Texture* checkerTexture() {
    if (checker) return checker;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < 8; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 8; ++x)
        row[x] = ((x + y) % 2 == 0) ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                                    : SDL_MapRGBA(s->format, 0, 0, 0, 255);
    }
    checker = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (checker) SDL_SetTextureScaleMode(checker, SDL_ScaleModeNearest);
    return checker;
  }

  TTF_Font* font(bool bold, int px) {
    if (!ttfTried) {
      ttfTried = true;
      ttfOk = TTF_WasInit() || TTF_Init() == 0;
      if (!ttfOk) logLine(std::string("render: TTF_Init failed: ") + TTF_GetError());
    }
    if (!ttfOk) return nullptr;
    auto key = std::make_pair(bold, px);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile(bold), px);
    if (!f) logLine(std::string("render: cannot open ") + fontFile(bold) + ": " + TTF_GetError());
    fonts[key] = f;
    return f;
  }

  const Tex* text(bool bold, int px, const std::string& s) {
    auto it = texts.find(TextKeyView{bold, px, s});
    if (it != texts.end()) {
      it->second.lastUsed = frame;
      return it->second.tex ? &it->second : nullptr;
    }
    Tex t;
    t.lastUsed = frame;
    if (TTF_Font* f = font(bold, px)) {
      SDL_Color white{255, 255, 255, 255};
      SDL_Surface* surf = s.find('\n') != std::string::npos
                              ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, 0)
                              : TTF_RenderUTF8_Blended(f, s.c_str(), white);
      if (surf) {
        t.tex = SDL_CreateTextureFromSurface(r, surf);
        t.w = surf->w;
        t.h = surf->h;
        SDL_FreeSurface(surf);
        if (t.tex) {
          SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
        }
      }
    }
    auto& e = texts.emplace(TextKey{bold, px, s}, t).first->second;
    return e.tex ? &e : nullptr;
  }

  void trimTexts() {
    if (texts.size() <= kTextCacheSoftLimit) return;
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.lastUsed + kTextKeepFrames < frame) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  void trimScaled() {
    if (scaled.size() <= kScaledCacheSoftLimit) return;
    for (auto it = scaled.begin(); it != scaled.end();) {
      if (it->second.lastUsed + kTextKeepFrames < frame) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = scaled.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The picture scaled to w x h output pixels and mirrored, drawn once into a
  // texture of its own; null when the renderer cannot.
  SDL_Texture* makeScaled(SDL_Texture* source, int w, int h, int flip) {
    SDL_Texture* out = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    bool ok = SDL_SetRenderTarget(r, out) == 0 &&
              SDL_RenderCopyEx(r, source, nullptr, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip)) == 0;
    SDL_SetRenderTarget(r, target);
    if (!ok) {
      SDL_DestroyTexture(out);
      return nullptr;
    }
    SDL_SetTextureScaleMode(out, SDL_ScaleModeNearest);
    return out;
  }

  // Software renderers: an upright picture copied 1:1, from a scaled copy
  // once it has been drawn at this size on two successive frames, and until
  // then scaled by the renderer's copy. Never as triangles: SDL 2.26's
  // software triangles of a mirrored picture read freed memory. False when
  // it is to be drawn as triangles all the same (turned, or too small).
  // The part of the picture below content y `shown` is left out (a crop).
  bool drawUpright(const Affine& m, const Tex& t, double w, double h, double shown, SDL_Color c, Blend blend) {
    if (!software || m.b != 0 || m.c != 0) return false;
    SDL_FPoint p0 = map(m, 0, 0), p1 = map(m, w, h);
    int flip = SDL_FLIP_NONE;
    if (p1.x < p0.x) {
      std::swap(p0.x, p1.x);
      flip |= SDL_FLIP_HORIZONTAL;
    }
    if (p1.y < p0.y) {
      std::swap(p0.y, p1.y);
      flip |= SDL_FLIP_VERTICAL;
    }
    long pw = std::lround(p1.x - p0.x), ph = std::lround(p1.y - p0.y);
    if (pw <= 0 || ph <= 0 || pw * ph > kScaledMaxPixels) return false;
    SDL_Texture* tex = t.tex;
    int copyFlip = flip;  // the mirroring left to the renderer
    if (pw != t.w || ph != t.h || flip != SDL_FLIP_NONE) {
      auto [it, fresh] = scaled.try_emplace(ScaledKey{t.tex, static_cast<int>(pw), static_cast<int>(ph), flip});
      Scaled& sc = it->second;
      bool recent = !fresh && sc.lastUsed + 1 >= frame;
      sc.lastUsed = frame;
      if (!sc.tex && recent && !sc.failed) {
        sc.tex = makeScaled(t.tex, static_cast<int>(pw), static_cast<int>(ph), flip);
        sc.failed = !sc.tex;
      }
      if (sc.tex) {
        tex = sc.tex;
        copyFlip = SDL_FLIP_NONE;
      }
    }
    SDL_Rect d{static_cast<int>(std::floor(p0.x)), static_cast<int>(std::floor(p0.y)), static_cast<int>(pw),
               static_cast<int>(ph)};
    // A crop: the rows of the picture's lower part stay out, on the screen
    // at the bottom, or at the top when it is drawn upside down.
    SDL_Rect src{0, 0, 0, 0};
    SDL_Rect* from = nullptr;
    if (shown < h) {
      bool upsideDown = (flip & SDL_FLIP_VERTICAL) != 0;
      int texW = 0, texH = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
      int keepRows = static_cast<int>(std::lround(texH * shown / h));
      int keepPx = static_cast<int>(std::lround(ph * shown / h));
      if (keepRows <= 0 || keepPx <= 0) return true;
      // A scaled copy is already turned over; the file itself is read from its top.
      bool cutAtTop = upsideDown && tex != t.tex;
      src = SDL_Rect{0, cutAtTop ? texH - keepRows : 0, texW, keepRows};
      from = &src;
      if (upsideDown) d.y += d.h - keepPx;
      d.h = keepPx;
    }
    SDL_SetTextureBlendMode(tex, blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (copyFlip == SDL_FLIP_NONE) SDL_RenderCopy(r, tex, from, &d);
    else SDL_RenderCopyEx(r, tex, from, &d, 0, nullptr, static_cast<SDL_RendererFlip>(copyFlip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);  // triangles take their colour from the vertices
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
  }

  // ---- primitives (local content coordinates through m) -------------------------

  static SDL_FPoint map(const Affine& m, double x, double y) {
    double ox, oy;
    m.apply(x, y, ox, oy);
    return SDL_FPoint{static_cast<float>(ox), static_cast<float>(oy)};
  }
  static double scaleOf(const Affine& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

  void flush(SDL_Texture* tex) {
    if (!verts.empty())
      SDL_RenderGeometry(r, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()));
    verts.clear();
    idx.clear();
  }

  // Adds a quad given by four output points (clockwise or not).
  void addQuad(SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_FPoint p3, SDL_Color c,
               float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    int b = static_cast<int>(verts.size());
    verts.push_back(SDL_Vertex{p0, c, SDL_FPoint{u0, v0}});
    verts.push_back(SDL_Vertex{p1, c, SDL_FPoint{u1, v0}});
    verts.push_back(SDL_Vertex{p2, c, SDL_FPoint{u1, v1}});
    verts.push_back(SDL_Vertex{p3, c, SDL_FPoint{u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(b + i);
  }

  // v1: the texture's v at the rectangle's bottom (less than 1 for a crop).
  void addLocalRect(const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c, float v1 = 1) {
    addQuad(map(m, x0, y0), map(m, x1, y0), map(m, x1, y1), map(m, x0, y1), c, 0, 0, 1, v1);
  }

  void texturedRect(const Affine& m, SDL_Texture* tex, double x0, double y0, double x1, double y1,
                    SDL_Color c, Blend blend) {
    SDL_SetTextureBlendMode(tex, blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    addLocalRect(m, x0, y0, x1, y1, c);
    flush(tex);
  }

  void setBlend(Blend blend) {
    SDL_SetRenderDrawBlendMode(r, blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  }

  // A rectangle's outline centred on its edges.
  void addFrame(const Affine& m, double w, double h, double sw, SDL_Color c) {
    double hw = sw / 2;
    addLocalRect(m, -hw, -hw, w + hw, hw, c);
    addLocalRect(m, -hw, h - hw, w + hw, h + hw, c);
    addLocalRect(m, -hw, hw, hw, h - hw, c);
    addLocalRect(m, w - hw, hw, w + hw, h - hw, c);
  }

  // A thick segment between two output points, with square ends.
  void addSegment(SDL_FPoint p, SDL_FPoint q, double width, SDL_Color c) {
    double dx = q.x - p.x, dy = q.y - p.y;
    double len = std::hypot(dx, dy);
    double hw = width / 2;
    double ux = 1, uy = 0;
    if (len > 1e-9) {
      ux = dx / len;
      uy = dy / len;
    }
    double nx = -uy * hw, ny = ux * hw;
    double ex = ux * hw, ey = uy * hw;
    auto pt = [](double x, double y) { return SDL_FPoint{static_cast<float>(x), static_cast<float>(y)}; };
    addQuad(pt(p.x - ex + nx, p.y - ey + ny), pt(q.x + ex + nx, q.y + ey + ny),
            pt(q.x + ex - nx, q.y + ey - ny), pt(p.x - ex - nx, p.y - ey - ny), c);
  }

  // ---- objects --------------------------------------------------------------------

  void drawPlaceholder(const Affine& m, double w, double h, double alpha) {
    SDL_Color a{255, 255, 255, clampByte(alpha * 255)};
    if (SDL_Texture* ch = checkerTexture()) texturedRect(m, ch, 0, 0, w, h, a, Blend::Normal);
    setBlend(Blend::Normal);
    double px = 1.0 / std::max(scaleOf(m), 1e-6);  // one output pixel in local units
    double sw = std::max(2 * px, std::min(w, h) * 0.04);
    addFrame(m, w, h, sw, a);
    addSegment(map(m, 0, 0), map(m, w, h), sw * scaleOf(m), a);
    addSegment(map(m, w, 0), map(m, 0, h), sw * scaleOf(m), a);
    flush(nullptr);
  }

  void drawPicture(const DisplayObject& o, const std::string& file, const Affine& m, double alpha,
                   const Color& tint, double cropBottom = 0) {
    double w = o.width(), h = o.height();
    if (w <= 0 || h <= 0) return;
    double shown = h - std::max(0.0, cropBottom);
    if (shown <= 0) return;
    const Tex& t = image(file);
    if (!t.tex) {
      drawPlaceholder(m, w, h, alpha);
      return;
    }
    if (drawUpright(m, t, w, h, shown, toSdl(tint, alpha), o.blend)) return;
    SDL_SetTextureBlendMode(t.tex, o.blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    addLocalRect(m, 0, 0, w, shown, toSdl(tint, alpha), static_cast<float>(shown / h));
    flush(t.tex);
  }

  void drawRect(const Rect& o, const Affine& m, double alpha) {
    setBlend(o.blend);
    double w = o.width(), h = o.height();
    if (o.fill.a > 0 && w > 0 && h > 0) addLocalRect(m, 0, 0, w, h, toSdl(o.fill, alpha));
    if (o.strokeWidth > 0 && o.stroke.a > 0) addFrame(m, w, h, o.strokeWidth, toSdl(o.stroke, alpha));
    flush(nullptr);
  }

  void drawCircle(const Circle& o, const Affine& m, double alpha) {
    double rad = o.radius();
    if (rad <= 0) return;
    setBlend(o.blend);
    double onScreen = rad * scaleOf(m);
    int n = std::clamp(static_cast<int>(onScreen * 0.8) + 12, 12, 160);
    if (o.fill.a > 0) {
      SDL_Color c = toSdl(o.fill, alpha);
      int b = static_cast<int>(verts.size());
      verts.push_back(SDL_Vertex{map(m, rad, rad), c, SDL_FPoint{0, 0}});
      for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        verts.push_back(SDL_Vertex{map(m, rad + rad * std::cos(t), rad + rad * std::sin(t)), c, SDL_FPoint{0, 0}});
      }
      for (int i = 0; i < n; ++i) {
        idx.push_back(b);
        idx.push_back(b + 1 + i);
        idx.push_back(b + 1 + (i + 1) % n);
      }
    }
    if (o.strokeWidth > 0 && o.stroke.a > 0) {
      SDL_Color c = toSdl(o.stroke, alpha);
      double r0 = std::max(0.0, rad - o.strokeWidth / 2), r1 = rad + o.strokeWidth / 2;
      int b = static_cast<int>(verts.size());
      for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n, cs = std::cos(t), sn = std::sin(t);
        verts.push_back(SDL_Vertex{map(m, rad + r0 * cs, rad + r0 * sn), c, SDL_FPoint{0, 0}});
        verts.push_back(SDL_Vertex{map(m, rad + r1 * cs, rad + r1 * sn), c, SDL_FPoint{0, 0}});
      }
      for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        for (int k : {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j}) idx.push_back(b + k);
      }
    }
    flush(nullptr);
  }

  void drawLine(const Line& o, const Affine& m, double alpha) {
    const auto& p = o.points();
    if (p.size() < 2 || o.color.a <= 0 || o.lineWidth <= 0) return;
    setBlend(o.blend);
    SDL_Color c = toSdl(o.color, alpha);
    double width = std::max(1.0, o.lineWidth * scaleOf(m));
    pts.clear();
    for (auto& [x, y] : p) pts.push_back(map(m, x, y));
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) addSegment(pts[i], pts[i + 1], width, c);
    flush(nullptr);
  }

  void drawText(const Text& o, const Affine& m, double alpha) {
    if (o.text().empty() || o.size() <= 0 || o.color.a <= 0) return;
    int px = static_cast<int>(std::lround(o.size() * scaleOf(m)));
    px = std::clamp(px, 1, 512);
    const Tex* t = text(isBoldFont(o.font()), px, o.text());
    if (!t) return;
    // The picture at its natural proportions, centred on the measured box.
    double k = o.size() / px;
    double lw = t->w * k, lh = t->h * k;
    double ox = (o.width() - lw) / 2, oy = (o.height() - lh) / 2;
    texturedRect(m, t->tex, ox, oy, ox + lw, oy + lh, toSdl(o.color, alpha), o.blend);
  }

  void draw(const DisplayObject& o, const Affine& parent, double parentAlpha) {
    if (!o.isVisible) return;
    double alpha = parentAlpha * std::min(o.alpha, 1.0);
    if (!(alpha > 0)) return;
    Affine m = parent * o.localTransform();
    switch (o.kind()) {
      case Kind::Group:
        for (const auto& c : static_cast<const Group&>(o).children())
          if (c) draw(*c, m, alpha);
        break;
      case Kind::Image: {
        const auto& im = static_cast<const Image&>(o);
        drawPicture(o, im.file(), m, alpha, im.tint, im.cropBottom);
        break;
      }
      case Kind::Sprite: {
        const auto& sp = static_cast<const Sprite&>(o);
        if (sp.frameCount() > 0) drawPicture(o, sp.currentImage(), m, alpha, Color{});
        break;
      }
      case Kind::Rect: drawRect(static_cast<const Rect&>(o), m, alpha); break;
      case Kind::Circle: drawCircle(static_cast<const Circle&>(o), m, alpha); break;
      case Kind::Line: drawLine(static_cast<const Line&>(o), m, alpha); break;
      case Kind::Text: drawText(static_cast<const Text&>(o), m, alpha); break;
    }
  }

  void drawFrame() {
    if (config().assetDir != assetDir) {
      clear();
      assetDir = config().assetDir;
    }
    ++frame;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Affine out = Affine::scale(w / kStageWidth, h / kStageHeight);
    draw(stage(), out, 1.0);
    draw(overlay(), out, 1.0);
    trimTexts();
    trimScaled();
  }
};

StageRenderer::StageRenderer(SDL_Renderer* r) : impl_(std::make_unique<Impl>(r)) {}
StageRenderer::~StageRenderer() = default;
void StageRenderer::drawFrame() { impl_->drawFrame(); }
void StageRenderer::clearCaches() { impl_->clear(); }

// ---- screenshots ------------------------------------------------------------------

namespace {
struct Shot {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  StageRenderer* stage = nullptr;
};
// One software renderer per size, kept for the whole run (deliberately never
// freed: tearing SDL down from static destructors races other clean-ups).
std::map<std::pair<int, int>, Shot>& shots() {
  static auto* m = new std::map<std::pair<int, int>, Shot>();
  return *m;
}
}  // namespace

bool screenshot(const std::string& pngFile, int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    logLine("screenshot: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  auto& all = shots();
  auto it = all.find({width, height});
  if (it == all.end()) {
    Shot s;
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    if (!s.renderer) {
      logLine(std::string("screenshot: no software renderer: ") + SDL_GetError());
      if (s.surface) SDL_FreeSurface(s.surface);
      return false;
    }
    s.stage = new StageRenderer(s.renderer);
    it = all.emplace(std::make_pair(width, height), s).first;
  }
  it->second.stage->drawFrame();
  SDL_RenderFlush(it->second.renderer);
  if (IMG_SavePNG(it->second.surface, pngFile.c_str()) != 0) {
    logLine("screenshot: cannot write " + pngFile + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace eng
