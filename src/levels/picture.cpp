// Picture: an image without a body that a level draws at a point of the world
// build of its choosing (its Place): ramp and block art, extra road copies,
// decorations, and intro pictures that stand elsewhere than right after the
// HUD texts or that come two to a level. A block tile outlines its free ends
// and step faces once the world is built (joinLeft / joinRight: another
// shape's picture continues that end); cutAtRoad leaves out what a picture
// drawn over the road would show below the road's top outline.
#include "level/item.h"
#include "level/visit.h"
#include "levels/block_edges.h"
#include "levels/shape_art.h"

namespace lvl {

namespace {
class PictureItem : public Item {
 public:
  explicit PictureItem(Params& p)
      : file_(p.str("file")),
        w_(p.numIn("w", 0.01, 10000)),
        h_(p.numIn("h", 0.01, 10000)),
        x_(p.num("x")),
        y_(p.num("y")),
        xScale_(p.num("xScale", 1)),
        yScale_(p.num("yScale", 1)),
        rotation_(p.num("rotation", 0)),
        alpha_(p.numIn("alpha", 0, 1, 1)),
        leftEdge_(p.flag("leftEdge", false)),
        introOnly_(p.flag("introOnly", false)),
        front_(p.flag("front", false)),
        joinLeft_(p.flag("joinLeft", false)),
        joinRight_(p.flag("joinRight", false)),
        cutAtRoad_(p.flag("cutAtRoad", false)) {
    std::string layer = p.str("layer", "world");
    if (layer != "world" && layer != "hud") p.fail("layer must be \"world\" or \"hud\"");
    hud_ = layer == "hud";
    if (file_.empty()) p.fail("parameter 'file' is empty");
    if (cutAtRoad_ && (rotation_ != 0 || hud_)) p.fail("cutAtRoad needs an upright picture in the world");
  }

  void build(Visit& v) override {
    if (introOnly_ && v.levelPlay != 0) return;
    img_ = eng::newImageRect(hud_ ? v.hud.get() : v.world.get(), file_, w_, h_);
    if (leftEdge_) img_->setReferencePoint(eng::RefPoint::CenterLeft);
    img_->x = x_;
    img_->y = y_;
    img_->xScale = xScale_;
    img_->yScale = yScale_;
    img_->rotation = rotation_;
    img_->alpha = alpha_;
    img_->name = useName;
    if (cutAtRoad_) cutAtRoad(*img_);
  }

  // Everything of the world is built by now, the car included.
  void assemble(Visit& v) override {
    if (!img_ || img_->removed()) return;
    if (front_) img_->toFront();
    if (!hud_ && blockTopLine(file_) >= 0) outlineBlockEnds(*v.world, img_, joinLeft_, joinRight_);
  }

 private:
  std::string file_;
  double w_, h_, x_, y_, xScale_, yScale_, rotation_, alpha_;
  bool leftEdge_, introOnly_, front_, joinLeft_, joinRight_, cutAtRoad_, hud_ = false;
  std::shared_ptr<eng::Image> img_;
};
}  // namespace

void registerPicture() {
  registerItem("picture", [](Params& p) { return std::make_unique<PictureItem>(p); });
}

}  // namespace lvl
