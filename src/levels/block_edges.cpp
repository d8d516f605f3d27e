#include "levels/block_edges.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace lvl {

namespace {

struct TileArt {
  const char* file;
  double artHeight;  // the height the art generator draws the tile at
  double topLine;    // the middle of the top line, of the picture's height
  double stroke;     // the top line's thickness at the art height
  bool neon;
};

// As the art generator draws them: the dark top outline 3 % of the height
// down, 2.2 thick. A skin tile's top line is the cyan line just under its
// dark rim (rows 6 to 9 of the 140 of "slope_rect-4.png", 6 to 8 of the 116
// of "slope_no_32-4.png"), 2 thick.
constexpr TileArt kTiles[] = {
    {"slope_rect.png", 60, 0.03, 2.2, false},
    {"slope_rect-4.png", 70, 8.0 / 140, 2.0, true},
    {"slope_no_32.png", 120, 0.03, 2.2, false},
    {"slope_no_32-4.png", 77, 7.5 / 116, 2.0, true},
};

constexpr eng::Color kInk{31, 27, 46, 1};
constexpr eng::Color kNeonCore{39, 232, 255, 1};
// The glow around a skin face: wider and fainter strokes, each starting and
// ending further in from the face's ends, so that it fades away from the
// line on every side (as the pictures' blurred glows do).
struct GlowStroke {
  double width;  // times the face's width
  double alpha;
};
constexpr GlowStroke kNeonGlow[] = {{3.8, 0.06}, {3.0, 0.09}, {2.3, 0.13}, {1.7, 0.18}};

// Where a tile stands in its group: its drawn rectangle and its top line.
struct Placed {
  eng::Image* img;
  double left, right, top, bottom;
  double line;    // y of the top outline's middle
  double stroke;  // the top outline's drawn thickness
  bool neon;
};

std::optional<Placed> placed(eng::Image* img) {
  if (!img || img->removed() || img->rotation != 0) return std::nullopt;
  for (const auto& t : kTiles) {
    if (img->file() != t.file) continue;
    eng::Affine m = img->localTransform();
    double x0, y0, x1, y1;
    m.apply(0, 0, x0, y0);
    m.apply(img->width(), img->height(), x1, y1);
    Placed p{img, std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1), 0, 0, t.neon};
    double drawnH = p.bottom - p.top;
    p.bottom -= img->cropBottom * std::abs(img->yScale);  // a tile cut off at the road ends there
    p.line = p.top + drawnH * t.topLine;
    p.stroke = t.stroke * drawnH / t.artHeight;
    return p;
  }
  return std::nullopt;
}

int indexOf(const eng::Group& g, const eng::DisplayObject* o) {
  const auto& c = g.children();
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].get() == o) return static_cast<int>(i);
  return -1;
}

// One face: a vertical outline just inside the tile's edge x, from its top
// line down to y1, put into the group right after index `after`.
void addFace(eng::Group& world, const Placed& t, bool leftEnd, double y1, int after) {
  double width = std::clamp(t.stroke, 1.6, 2.6);
  double x = leftEnd ? t.left + width / 2 : t.right - width / 2;
  // The segment's square ends reach half its width past its points: its top
  // stays a little inside the top outline's upper side (which the picture
  // draws softened), so no corner pokes out above the block.
  double y0 = t.line - t.stroke / 2 + width / 2 + 0.4;
  if (y1 <= y0) return;
  // A stroke of width w whose square ends lie `in` inside the face's ends.
  auto line = [&](double w, const eng::Color& c, double in) {
    double a = y0 - width / 2 + in + w / 2, b = y1 + width / 2 - in - w / 2;
    if (b <= a) return;
    auto l = std::make_shared<eng::Line>(x, a, x, b);
    l->lineWidth = w;
    l->color = c;
    l->name = "blockFace";
    world.insert(++after, l);
  };
  if (t.neon) {
    for (const auto& g : kNeonGlow) {
      double w = width * g.width;
      line(w, eng::Color{kNeonCore.r, kNeonCore.g, kNeonCore.b, g.alpha}, (w - width) / 2);
    }
    line(width, kNeonCore, 0);
  } else {
    line(width, kInk, 0);
  }
}

}  // namespace

double blockTopLine(const std::string& file) {
  for (const auto& t : kTiles)
    if (file == t.file) return t.topLine;
  return -1;
}

void outlineBlockEnds(eng::Group& world, const std::shared_ptr<eng::Image>& tile, bool joinedLeft, bool joinedRight) {
  auto self = placed(tile.get());
  if (!self) return;
  std::vector<Placed> others;
  for (const auto& c : world.children())
    if (c.get() != tile.get() && c->kind() == eng::Kind::Image)
      if (auto p = placed(static_cast<eng::Image*>(c.get()))) others.push_back(*p);
  constexpr double kTouch = 1.5;  // how near two edges lie that meet
  constexpr double kFlush = 1.0;  // top lines this near are one level
  for (bool leftEnd : {true, false}) {
    if (leftEnd ? joinedLeft : joinedRight) continue;
    double edge = leftEnd ? self->left : self->right;
    const Placed* next = nullptr;
    for (const auto& o : others) {
      double theirs = leftEnd ? o.right : o.left;
      bool meets = std::abs(theirs - edge) <= kTouch && o.top < self->bottom && self->top < o.bottom;
      if (meets && (!next || o.line < next->line)) next = &o;
    }
    int after = indexOf(world, tile.get());
    if (!next) {
      addFace(world, *self, leftEnd, self->bottom, after);
    } else if (next->line > self->line + kFlush) {
      // A step down: the face ends on the lower tile's top line.
      addFace(world, *self, leftEnd, next->line, std::max(after, indexOf(world, next->img)));
    }
    // A tile as high or higher draws the face itself, if there is one.
  }
}

}  // namespace lvl
