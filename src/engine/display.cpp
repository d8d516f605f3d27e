// The display list: transforms, groups, ordering, removal and hit tests, the
// object factories and text measurement through SDL_ttf.
#include "display.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "internal.h"
#include "physics.h"
#include "runtime.h"

namespace eng {

// Keeps the tree of display objects and works out where each one lies, which point hits it and how
// large its text is. Positions go through Affine: localTransform maps an object's content into its
// parent, stageTransform chains these up to the top, and hit tests use the inverse. A group owns
// its children through shared pointers while each child holds a raw parent_, so insert and
// removeChild change both sides together. removeSelf detaches the top object, then removeTree
// marks the subtree and runs its hooks. Text sizes come from SDL_ttf fonts that are opened on
// first need and cached.
const char* const kSystemFont = "DejaVuSans";

// ---- Affine -------------------------------------------------------------------

Affine Affine::operator*(const Affine& o) const {
  // The product applies o first, then this. For example, translate(10, 0) * scale(2, 2) takes x =
  // 3 to 16, while the opposite order takes it to 26.
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

void Affine::apply(double x, double y, double& ox, double& oy) const {
  ox = a * x + c * y + tx;
  oy = b * x + d * y + ty;
}

Affine Affine::inverse() const {
  double det = a * d - b * c;
  Affine r;
  if (std::abs(det) < 1e-12) {  // a collapsed transform (scale 0): nothing maps back
    r.a = r.b = r.c = r.d = 0;
    // With the matrix zeroed, every point maps to (1e18, 1e18), far outside ordinary content, so
    // hitTest fails for a collapsed object without a special case.
    r.tx = r.ty = 1e18;
    return r;
  }
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Undoing p = M*q + t gives q = M^-1*p - M^-1*t, so the new offset needs the four inverted terms
  // computed just above.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine Affine::translate(double x, double y) {
  Affine r;
  r.tx = x;
  r.ty = y;
  return r;
}

// With y growing down, a positive angle turns clockwise: 90 degrees takes (1, 0) to (0, 1), which
// is below the origin.
Affine Affine::rotateDeg(double deg) {
  double rad = deg * M_PI / 180.0;
  double cs = std::cos(rad), sn = std::sin(rad);
  Affine r;
  r.a = cs;
  r.b = sn;
  r.c = -sn;
  r.d = cs;
  return r;
}

Affine Affine::scale(double sx, double sy) {
  Affine r;
  r.a = sx;
  r.d = sy;
  return r;
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group: return "group";
    case Kind::Image: return "image";
    case Kind::Rect: return "rect";
    case Kind::Circle: return "circle";
    case Kind::Line: return "line";
    case Kind::Text: return "text";
    case Kind::Sprite: return "sprite";
  }
  return "object";
}

namespace {

// The limits are inverted so that the first addPoint sets all four. A box with equal limits is a
// single point and does not count as empty.
Bounds emptyBounds() { return Bounds{1e300, 1e300, -1e300, -1e300}; }
bool isEmpty(const Bounds& b) { return b.xMin > b.xMax; }
void addPoint(Bounds& b, double x, double y) {
  b.xMin = std::min(b.xMin, x);
  b.yMin = std::min(b.yMin, y);
  b.xMax = std::max(b.xMax, x);
  b.yMax = std::max(b.yMax, y);
}
// All four corners are mapped because a turn can make any of them the extreme: a 10 x 20 box
// turned by 90 degrees becomes 20 x 10. Do not pass an empty box: its inverted limits would come
// out as a huge valid one, so callers test isEmpty first.
Bounds transformBounds(const Affine& t, const Bounds& b) {
  Bounds r = emptyBounds();
  double xs[2] = {b.xMin, b.xMax}, ys[2] = {b.yMin, b.yMax};
  for (double px : xs)
    for (double py : ys) {
      double ox, oy;
      t.apply(px, py, ox, oy);
      addPoint(r, ox, oy);
    }
  return r;
}

}  // namespace

// ---- DisplayObject ---------------------------------------------------------------

DisplayObject::DisplayObject(Kind k) : kind_(k) {}
DisplayObject::~DisplayObject() {
  // An object dropped without removal must not stay the focus of a finger.
  detail::objectRemoved(this);
}

void DisplayObject::setReferenceOffset(double rx, double ry) {
  // Local point that becomes the new reference point.
  double lx = rx, ly = ry;
  // A group's children need not start at its origin, so the offset counts from the top-left of
  // their bounds: with xMin = -20, an rx of 5 gives local x = -15. Without children it counts from
  // the origin.
  if (kind_ == Kind::Group) {
    Bounds cb = contentBounds();
    if (isEmpty(cb)) cb = Bounds{};
    lx = cb.xMin + rx;
    ly = cb.yMin + ry;
  }
  double px, py;
  // The new point is mapped with the old reference still in place, and only then are x/y and
  // refX_/refY_ replaced; changing either earlier would make the object jump. An unscaled,
  // unturned 100 x 40 image centred at (50, 50) that gets offset (0, 0) ends with x = 0, y = 30.
  localTransform().apply(lx, ly, px, py);
  x = px;
  y = py;
  refX_ = lx;
  refY_ = ly;
}

void DisplayObject::setReferencePoint(RefPoint p) {
  double w = width(), h = height();
  double fx = 0.5, fy = 0.5;
  switch (p) {
    case RefPoint::Center: fx = 0.5; fy = 0.5; break;
    case RefPoint::TopLeft: fx = 0; fy = 0; break;
    case RefPoint::TopCenter: fx = 0.5; fy = 0; break;
    case RefPoint::TopRight: fx = 1; fy = 0; break;
    case RefPoint::CenterLeft: fx = 0; fy = 0.5; break;
    case RefPoint::CenterRight: fx = 1; fy = 0.5; break;
    case RefPoint::BottomLeft: fx = 0; fy = 1; break;
    case RefPoint::BottomCenter: fx = 0.5; fy = 1; break;
    case RefPoint::BottomRight: fx = 1; fy = 1; break;
  }
  // A line's content box seldom starts at (0, 0), as points may be negative and half the line
  // width is added around them. The fraction is therefore taken from the box's own edges.
  if (kind_ == Kind::Line) {
    Bounds cb = contentBounds();
    double lx = cb.xMin + fx * (cb.xMax - cb.xMin), ly = cb.yMin + fy * (cb.yMax - cb.yMin);
    double px, py;
    localTransform().apply(lx, ly, px, py);
    x = px;
    y = py;
    refX_ = lx;
    refY_ = ly;
    return;
  }
  setReferenceOffset(fx * w, fy * h);
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  if (detail::isRootGroup(this)) return;  // the stage and overlay stay
  auto keep = shared_from_this();  // the parent may hold the last reference
  // Detaching comes before the hooks, so they already see this object without a parent. Its
  // descendants are not detached: they keep their parent_ and stay in their group's list.
  if (parent_) parent_->removeChild(this);
  removeTree();
}

void DisplayObject::removeTree() {
  if (removed_) return;
  // Set before the hooks run, so a hook that calls removeSelf on this object returns at once, and
  // one that calls onRemove has its function run immediately instead of stored.
  removed_ = true;
  touch_.clear();
  tap_.clear();
  auto hooks = std::move(onRemove_);
  onRemove_.clear();
  for (auto& h : hooks)
    if (h) h();
  if (physicsBody) physics::removeBody(this);
  detail::objectRemoved(this);
}

void DisplayObject::toFront() {
  if (parent_) parent_->toFrontChild(this);
}
void DisplayObject::toBack() {
  if (parent_) parent_->toBackChild(this);
}

Affine DisplayObject::localTransform() const {
  // Read from right to left: the reference point moves to the origin, then scale, rotation and the
  // move to (x, y). Scaling and turning thus pivot on the reference point, which lands exactly on
  // (x, y). With refX_ 50, xScale 2 and x 200, a 100 wide image spans 100 to 300.
  return Affine::translate(x, y) * Affine::rotateDeg(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-refX_, -refY_);
}

Affine DisplayObject::stageTransform() const {
  Affine t = localTransform();
  for (const Group* p = parent_; p; p = p->parent()) t = p->localTransform() * t;
  return t;
}

Bounds DisplayObject::contentBounds() const { return Bounds{0, 0, width(), height()}; }

Bounds DisplayObject::stageBounds() const {
  if (kind_ == Kind::Group) {
    const auto* g = static_cast<const Group*>(this);
    Bounds r = emptyBounds();
    // Each child is boxed directly in stage coordinates, which stays tighter under rotation than
    // boxing the group's own box again. Hidden children count too, and a group without children
    // yields a zero-size box at its reference point.
    for (const auto& c : g->children()) {
      Bounds cb = c->stageBounds();
      addPoint(r, cb.xMin, cb.yMin);
      addPoint(r, cb.xMax, cb.yMax);
    }
    if (isEmpty(r)) {
      double ox, oy;
      stageTransform().apply(refX_, refY_, ox, oy);
      return Bounds{ox, oy, ox, oy};
    }
    return r;
  }
  return transformBounds(stageTransform(), contentBounds());
}

bool DisplayObject::hitTest(double sx, double sy) const {
  double lx, ly;
  // The stage point is brought back into local coordinates, so a turned or mirrored object is
  // tested against its real rectangle and not its stage box. Points on the edges count as hits.
  stageTransform().inverse().apply(sx, sy, lx, ly);
  Bounds b = contentBounds();
  return lx >= b.xMin && lx <= b.xMax && ly >= b.yMin && ly <= b.yMax;
}

bool DisplayObject::effectivelyVisible() const {
  if (removed_) return false;
  const DisplayObject* o = this;
  while (o) {
    if (!o->isVisible) return false;
    // Reaching an object without a parent is not enough: it must be a root group, so a detached
    // subtree is not visible even when all its flags are set. alpha plays no part.
    if (!o->parent_) return detail::isRootGroup(o);
    o = o->parent_;
  }
  return false;
}

void DisplayObject::addTouchListener(TouchListener l) {
  if (!removed_ && l) touch_.push_back(std::move(l));
}
void DisplayObject::addTapListener(TapListener l) {
  if (!removed_ && l) tap_.push_back(std::move(l));
}
void DisplayObject::clearListeners() {
  touch_.clear();
  tap_.clear();
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  if (removed_) return false;
  auto keep = shared_from_this();
  auto ls = touch_;  // listeners may add or clear listeners while they run
  TouchEvent ev = e;
  ev.target = this;
  for (auto& l : ls) {
    // Once a listener has removed the object, the remaining ones are skipped and the event counts
    // as handled, even if that listener returned false. Clearing the listeners alone does not stop
    // the copies taken above.
    if (removed_) return true;
    if (l(ev)) return true;
  }
  return false;
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
  if (removed_) return false;
  auto keep = shared_from_this();
  auto ls = tap_;
  TapEvent ev = e;
  ev.target = this;
  for (auto& l : ls) {
    if (removed_) return true;
    if (l(ev)) return true;
  }
  return false;
}

void DisplayObject::onRemove(std::function<void()> fn) {
  if (!fn) return;
  // Too late to store the hook, so it runs now; whatever it cancels would otherwise outlive the
  // object.
  if (removed_) {
    fn();
    return;
  }
  onRemove_.push_back(std::move(fn));
}

// ---- Group -------------------------------------------------------------------------

Group::Group() : DisplayObject(Kind::Group) {}

void Group::insert(const ObjPtr& child) { insert(numChildren(), child); }

void Group::insert(int index, const ObjPtr& child) {
  if (!child || child.get() == this) return;
  if (child->removed_) return;  // a removed object stays out of the list
  // A group cannot go inside its own subtree.
  for (const Group* p = this; p; p = p->parent())
    if (p == child.get()) return;
  // child may refer to the very slot in the old parent's list that removeChild erases, so the code
  // after that uses this copy.
  ObjPtr keep = child;
  if (child->parent_) child->parent_->removeChild(child.get());
  // Clamped after the detach, because moving a child within the same group shortens the list
  // first: with three children, index 3 becomes 2, which is still the end. The index thus counts
  // positions without the child itself.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  keep->parent_ = this;
}

void Group::removeChild(DisplayObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [c](const ObjPtr& p) { return p.get() == c; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  // This may free the child, which is why its parent_ is cleared beforehand. Callers that still
  // need the object must hold their own reference.
  children_.erase(it);
}

Bounds Group::contentBounds() const {
  Bounds r = emptyBounds();
  for (const auto& c : children_) {
    Bounds cb;
    if (c->kind() == Kind::Group) {
      Bounds inner = c->contentBounds();
      // A childless group counts as a single point, its x/y in this group, so it can still stretch
      // the union. The test also keeps an empty box away from transformBounds.
      if (isEmpty(inner)) {
        double ox, oy;
        c->localTransform().apply(c->refX(), c->refY(), ox, oy);
        cb = Bounds{ox, oy, ox, oy};
      } else {
        cb = transformBounds(c->localTransform(), inner);
      }
    } else {
      cb = transformBounds(c->localTransform(), c->contentBounds());
    }
    addPoint(r, cb.xMin, cb.yMin);
    addPoint(r, cb.xMax, cb.yMax);
  }
  return r;  // empty (xMin > xMax) without children
}

double Group::width() const {
  Bounds b = contentBounds();
  return isEmpty(b) ? 0 : b.xMax - b.xMin;
}
double Group::height() const {
  Bounds b = contentBounds();
  return isEmpty(b) ? 0 : b.yMax - b.yMin;
}

// A group is hit only where a visible child is hit, so gaps between children let the point
// through. The group's own isVisible is not looked at here.
bool Group::hitTest(double sx, double sy) const {
  for (const auto& c : children_)
    if (c->isVisible && c->hitTest(sx, sy)) return true;
  return false;
}

void Group::toFrontChild(DisplayObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [c](const ObjPtr& p) { return p.get() == c; });
  if (it == children_.end()) return;
  // The list may hold the only reference, so this one keeps the object alive between the erase and
  // the push.
  ObjPtr keep = *it;
  children_.erase(it);
  children_.push_back(keep);
}

void Group::toBackChild(DisplayObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [c](const ObjPtr& p) { return p.get() == c; });
  if (it == children_.end()) return;
  ObjPtr keep = *it;
  children_.erase(it);
  children_.insert(children_.begin(), keep);
}

void Group::removeTree() {
  if (removed_) return;
  // The group is marked and its own hooks run before those of its children, so a child's hook that
  // tries to remove this group finds it already removed.
  DisplayObject::removeTree();
  auto kids = children_;  // hooks of children may touch the list
  for (auto& c : kids) c->removeTree();
}

// ---- leaf objects -----------------------------------------------------------------

Image::Image(std::string file, double w, double h) : DisplayObject(Kind::Image), file_(std::move(file)) {
  w_ = w;
  h_ = h;
  refX_ = w / 2;
  refY_ = h / 2;
}

Rect::Rect(double w, double h) : DisplayObject(Kind::Rect) {
  w_ = w;
  h_ = h;
  refX_ = w / 2;
  refY_ = h / 2;
}

void Rect::setSize(double w, double h) {
  // The reference point keeps its share of the size: refX_ 25 in a width of 100 becomes 50 in a
  // width of 200. x and y do not change, so the rectangle grows around that point. A zero size has
  // no share to keep and gives the centre.
  double fx = w_ > 0 ? refX_ / w_ : 0.5, fy = h_ > 0 ? refY_ / h_ : 0.5;
  w_ = w;
  h_ = h;
  refX_ = fx * w;
  refY_ = fy * h;
}

Circle::Circle(double radius) : DisplayObject(Kind::Circle) {
  w_ = h_ = 2 * radius;
  refX_ = refY_ = radius;
}

Line::Line(double x1, double y1, double x2, double y2) : DisplayObject(Kind::Line), x0_(x1), y0_(y1) {
  pts_.push_back({0, 0});
  pts_.push_back({x2 - x1, y2 - y1});
  x = x1;
  y = y1;
  Bounds b = contentBounds();
  w_ = b.xMax - b.xMin;
  h_ = b.yMax - b.yMin;
}

void Line::append(double px, double py) {
  // Measured from the first point as given to the constructor, not from x/y, so moving the line
  // later does not alter how new points are read. A line begun at (10, 10) stores (30, 10) as (20,
  // 0).
  pts_.push_back({px - x0_, py - y0_});
  Bounds b = contentBounds();
  w_ = b.xMax - b.xMin;
  h_ = b.yMax - b.yMin;
}

Bounds Line::contentBounds() const {
  Bounds b = emptyBounds();
  for (auto& [px, py] : pts_) addPoint(b, px, py);
  // Half the width goes on every side, so a horizontal line of length 100 and width 1 gets a box
  // of 101 x 1.
  double hw = lineWidth / 2;
  b.xMin -= hw;
  b.yMin -= hw;
  b.xMax += hw;
  b.yMax += hw;
  return b;
}

Text::Text(std::string text, std::string font, double size)
    : DisplayObject(Kind::Text), text_(std::move(text)), font_(std::move(font)), size_(size) {
  measure();
  refX_ = w_ / 2;
  refY_ = h_ / 2;
}

void Text::measure() { measureText(font_, size_, text_, w_, h_); }

void Text::setText(const std::string& t) {
  // The shares must be taken before measure() overwrites w_ and h_. Centred text then grows evenly
  // to both sides, while text with its reference at the left edge grows to the right.
  double fx = w_ > 0 ? refX_ / w_ : 0.5, fy = h_ > 0 ? refY_ / h_ : 0.5;
  text_ = t;
  measure();
  refX_ = fx * w_;
  refY_ = fy * h_;
}

// ---- factories ------------------------------------------------------------------------

std::shared_ptr<Group> newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  if (parent) parent->insert(g);
  return g;
}

std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h) {
  auto o = std::make_shared<Image>(file, w, h);
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h, double x, double y) {
  auto img = newImageRect(parent, file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

std::shared_ptr<Rect> newRect(Group* parent, double left, double top, double w, double h) {
  auto o = std::make_shared<Rect>(w, h);
  o->x = left + w / 2;
  o->y = top + h / 2;
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Circle> newCircle(Group* parent, double cx, double cy, double r) {
  auto o = std::make_shared<Circle>(r);
  o->x = cx;
  o->y = cy;
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Line> newLine(Group* parent, double x1, double y1, double x2, double y2) {
  auto o = std::make_shared<Line>(x1, y1, x2, y2);
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Text> newText(Group* parent, const std::string& text, double left, double top,
                              const std::string& font, double size) {
  auto o = std::make_shared<Text>(text, font, size);
  // The constructor has already measured the text, so its size is known here: left 10 and a width
  // of 80 give x = 50.
  o->x = left + o->width() / 2;
  o->y = top + o->height() / 2;
  if (parent) parent->insert(o);
  return o;
}

// ---- fonts and text measurement --------------------------------------------------------

std::string fontPath(const std::string& font) {
  // The match is case-sensitive and unknown names do not fail: whatever lacks "Bold" gets the
  // regular face.
  if (font == "Arial-BoldMT" || font.find("Bold") != std::string::npos)
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

namespace {
// Owns every cached font until the program ends, so pointers handed out by fontFor must not be
// closed by callers. The key holds the file path, not the font name, so names that map to one file
// share an entry.
struct FontCache {
  bool triedInit = false, ok = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  ~FontCache() {
    // Only the fonts: TTF_Quit is left alone, others may still hold fonts.
    for (auto& [key, f] : fonts)
      if (f) TTF_CloseFont(f);
  }
};
FontCache& fontCache() {
  static FontCache c;
  return c;
}
}  // namespace

TTF_Font* fontFor(const std::string& font, int pixelSize) {
  auto& fc = fontCache();
  if (!fc.triedInit) {
    fc.triedInit = true;
    // Tried only once, and a failure is remembered, so later calls return null without logging
    // again. TTF_WasInit covers a library that was already started elsewhere.
    fc.ok = TTF_WasInit() || TTF_Init() == 0;
    if (!fc.ok) logLine(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
  }
  if (!fc.ok) return nullptr;
  if (pixelSize < 1) pixelSize = 1;
  std::string path = fontPath(font);
  auto key = std::make_pair(path, pixelSize);
  auto it = fc.fonts.find(key);
  if (it != fc.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  if (!f) logLine("fonts: cannot open " + path + ": " + TTF_GetError());
  // A failed open is stored as null too, so a missing file is tried and logged once per size.
  fc.fonts[key] = f;
  return f;
}

void measureText(const std::string& font, double size, const std::string& text, double& w, double& h) {
  int px = static_cast<int>(std::lround(size));
  if (px < 1) px = 1;
  // Fonts open only at whole pixel sizes, so the result is scaled back to the size asked for: 14.4
  // is measured at 14, and a measured width of 70 becomes 72.
  double k = size > 0 ? size / px : 1;
  TTF_Font* f = fontFor(font, px);
  if (!f) {  // rough fallback so layout still works
    // The estimate counts bytes, not characters: "ab" at size 20 gives 24 x 24.
    w = 0.6 * size * static_cast<double>(text.size());
    h = 1.2 * size;
    return;
  }
  // Empty text keeps the font's full height with a width of 0, so a blank label still takes up a
  // line.
  int tw = 0, th = TTF_FontHeight(f);
  if (!text.empty()) TTF_SizeUTF8(f, text.c_str(), &tw, &th);
  w = tw * k;
  h = th * k;
}

}  // namespace eng
