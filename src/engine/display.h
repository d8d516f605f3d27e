// Display list: groups, images, rectangles, circles, lines, text and sprites.
//
// Every object has a position (x, y) in its parent's coordinates that names
// its reference point, a rotation in degrees (clockwise, since y grows down),
// x/y scale (negative mirrors), alpha and visibility. Non-group objects have a
// content rectangle of width() x height() with its top-left at local (0, 0);
// the reference point is a point of that rectangle (the centre by default).
// Groups keep their children in their own coordinates; their reference point
// starts at their origin.
//
// Objects are held by shared pointers. removeSelf() takes the object (and its
// subtree) out of the display list and ends everything tied to it: touch and
// tap listeners, tweens and timers owned by it, touch focus and its physics
// body. A removed object is inert: its listeners never run again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;

namespace eng {

class DisplayObject;
class Group;
using ObjPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct Color {
  int r = 255, g = 255, b = 255;  // 0-255
  double a = 1.0;                 // 0-1
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine operator*(const Affine& o) const;  // this after o
  void apply(double x, double y, double& ox, double& oy) const;
  Affine inverse() const;
  static Affine translate(double x, double y);
  static Affine rotateDeg(double deg);
  static Affine scale(double sx, double sy);
};

enum class Kind { Group, Image, Rect, Circle, Line, Text, Sprite };
const char* kindName(Kind k);

enum class RefPoint {
  Center, TopLeft, TopCenter, TopRight, CenterLeft, CenterRight,
  BottomLeft, BottomCenter, BottomRight
};

enum class Blend { Normal, Add };

enum class Phase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  Phase phase = Phase::Began;
  double x = 0, y = 0;            // stage position now
  double xStart = 0, yStart = 0;  // stage position where the touch began
  int id = 0;                     // finger id
  DisplayObject* target = nullptr;
};

struct TapEvent {
  double x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

// Return true when the event is handled: objects below and the screen-wide
// listener then do not get it.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  // Transform properties, freely assignable.
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  bool isVisible = true;
  Blend blend = Blend::Normal;

  // Free-form tags for the display-tree dump and for tests.
  std::string name;      // e.g. a scene-local name
  std::string buttonId;  // set by push buttons

  // Content size (unscaled). Groups report the size of their children's bounds.
  virtual double width() const { return w_; }
  virtual double height() const { return h_; }

  // Reference point as an offset from the content's top-left (local units).
  double refX() const { return refX_; }
  double refY() const { return refY_; }
  // Moves the reference point; the object stays where it is on screen.
  void setReferencePoint(RefPoint p);
  // Same with an explicit offset from the content's top-left (for a group:
  // from the top-left of its children's bounds; refX()/refY() of a group
  // read the point in the group's own coordinates).
  void setReferenceOffset(double rx, double ry);

  Group* parent() const { return parent_; }
  void removeSelf();
  bool removed() const { return removed_; }
  void toFront();
  void toBack();

  // Local content coordinates -> parent coordinates.
  Affine localTransform() const;
  // Local content coordinates -> stage coordinates.
  Affine stageTransform() const;
  // Axis-aligned bounds on the stage (of the object and its children).
  Bounds stageBounds() const;
  // Content rectangle in local content coordinates (children's union for groups).
  virtual Bounds contentBounds() const;
  // Is the stage point inside the object's (turned) content rectangle?
  virtual bool hitTest(double sx, double sy) const;
  // Visible on stage: itself and every ancestor visible, attached to the stage.
  bool effectivelyVisible() const;

  void addTouchListener(TouchListener l);
  void addTapListener(TapListener l);
  void clearListeners();
  bool hasTouchListeners() const { return !touch_.empty(); }
  bool hasTapListeners() const { return !tap_.empty(); }
  bool dispatchTouch(const TouchEvent& e);  // true if handled
  bool dispatchTap(const TapEvent& e);

  // Things tied to the object's life (tween/timer cancellers, physics body
  // removal). Called once on removal.
  void onRemove(std::function<void()> fn);

  // Opaque slot for the physics layer.
  void* physicsBody = nullptr;

 protected:
  friend class Group;
  virtual void removeTree();  // marks removed and runs removal hooks
  Kind kind_;
  double w_ = 0, h_ = 0;
  double refX_ = 0, refY_ = 0;
  Group* parent_ = nullptr;
  bool removed_ = false;
  std::vector<TouchListener> touch_;
  std::vector<TapListener> tap_;
  std::vector<std::function<void()>> onRemove_;
};

class Group : public DisplayObject {
 public:
  Group();
  // Appends (front-most) or inserts at a 0-based index; takes the child out of
  // its earlier parent first.
  void insert(const ObjPtr& child);
  void insert(int index, const ObjPtr& child);
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<ObjPtr>& children() const { return children_; }
  ObjPtr child(int i) const { return children_.at(i); }
  void removeChild(DisplayObject* c);  // detaches without removing
  double width() const override;
  double height() const override;
  Bounds contentBounds() const override;
  bool hitTest(double sx, double sy) const override;
  void toFrontChild(DisplayObject* c);
  void toBackChild(DisplayObject* c);

 protected:
  void removeTree() override;
  std::vector<ObjPtr> children_;
};

class Image : public DisplayObject {
 public:
  Image(std::string file, double w, double h);
  const std::string& file() const { return file_; }
  // Tint (fill colour multiplied into the picture).
  Color tint;
  // Content units left undrawn at the picture's bottom (its lower edge as
  // the file has it, before any mirroring): the picture keeps its size and
  // place, only its top part shows.
  double cropBottom = 0;
 private:
  std::string file_;
};

class Rect : public DisplayObject {
 public:
  Rect(double w, double h);
  Color fill{255, 255, 255, 1};
  Color stroke{0, 0, 0, 0};
  double strokeWidth = 0;
  void setSize(double w, double h);
};

class Circle : public DisplayObject {
 public:
  explicit Circle(double radius);
  double radius() const { return w_ / 2; }
  Color fill{255, 255, 255, 1};
  Color stroke{0, 0, 0, 0};
  double strokeWidth = 0;
};

// A polyline; its first point is the local origin and the reference point.
class Line : public DisplayObject {
 public:
  Line(double x1, double y1, double x2, double y2);
  void append(double x, double y);  // stage/parent coordinates like the first
  const std::vector<std::pair<double, double>>& points() const { return pts_; }  // local
  Color color{255, 255, 255, 1};
  double lineWidth = 1;
  Bounds contentBounds() const override;
  bool hitTest(double, double) const override { return false; }
 private:
  std::vector<std::pair<double, double>> pts_;
  double x0_, y0_;
};

class Text : public DisplayObject {
 public:
  // Font names: "Arial-BoldMT" and the system font map to DejaVu faces.
  Text(std::string text, std::string font, double size);
  const std::string& text() const { return text_; }
  void setText(const std::string& t);  // keeps the reference point's place
  const std::string& font() const { return font_; }
  double size() const { return size_; }
  Color color{255, 255, 255, 1};
 private:
  void measure();
  std::string text_, font_;
  double size_;
};

// The font used for the system font name.
extern const char* const kSystemFont;

// Factories, placed like the originals: images and circles centred at (x, y);
// rectangles and text by their top-left corner; the reference point is the
// centre in each case, so x/y then read the centre.
std::shared_ptr<Group> newGroup(Group* parent = nullptr);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h, double x, double y);
std::shared_ptr<Rect> newRect(Group* parent, double left, double top, double w, double h);
std::shared_ptr<Circle> newCircle(Group* parent, double cx, double cy, double r);
std::shared_ptr<Line> newLine(Group* parent, double x1, double y1, double x2, double y2);
std::shared_ptr<Text> newText(Group* parent, const std::string& text, double left, double top,
                              const std::string& font, double size);

// Text measurement (SDL_ttf in both back ends).
void measureText(const std::string& font, double size, const std::string& text, double& w, double& h);
// The font file a font name maps to, and the cached SDL_ttf font of that
// name at a whole pixel size (null when SDL_ttf or the file is unavailable).
std::string fontPath(const std::string& font);
::_TTF_Font* fontFor(const std::string& font, int pixelSize);

}  // namespace eng
