// Trapdoor pit: a pit under the road, closed by a short road piece drawn as a
// row of nine planks. The first stop-detector frame in which the watched body
// (the car, or a named object of the world such as a ball) is right of the
// trigger x, the road piece goes with its body, the planks fall away and fade
// and CollisionSound plays; whatever rolls onto the stretch then drops onto
// the pit floor, which runs on to the left under the road. A slant on the
// pit's right side leads back up to the road.
//
// The road piece, the pit floor and the slant are static rectangles with the
// floor preset, built right after the floor rectangles so that the road
// images, the pit art and the planks are drawn over them. The pit art and the
// planks go in at the item's own place (after the milestones by default).
// Nothing cancels the plank tweens; only a new visit closes the trapdoor. A
// milestone that stands on the road piece falls and fades with the planks.
#include <vector>

#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "services/anim.h"
#include "services/run_state.h"

namespace lvl {

namespace {
class TrapdoorPit : public Item {
 public:
  explicit TrapdoorPit(Params& p)
      : triggerX_(p.num("triggerX")),
        watch_(p.str("watch", "car")),
        pieceLeft_(p.num("pieceLeft")),
        pieceWidth_(p.numIn("pieceWidth", 1, 2000)),
        pieceHeight_(p.numIn("pieceHeight", 0.5, 100, 10)),
        artX_(p.num("artX")),
        pitLeft_(p.num("pitLeft")),
        pitWidth_(p.numIn("pitWidth", 1, 2000)),
        slantLeft_(p.num("slantLeft")) {
    if (watch_.empty()) p.fail("parameter 'watch' is empty");
  }

  void buildPart(Visit& v, Place place) override {
    if (place != Place::AfterFloor) return;
    auto floorPart = v.presets.count(8) ? v.presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
    // The trapdoor piece goes when the trapdoor opens: it is no ground piece.
    auto rect = [&](const char* name, double left, double top, double w, double h, double rotation, bool ground) {
      auto r = eng::newRect(v.world.get(), left, top, w, h);
      r->name = name;
      r->rotation = rotation;
      if (ground) {
        eng::physics::addGround(r, {floorPart});
      } else {
        eng::physics::addBody(r, eng::BodyType::Static, {floorPart});
      }
      return r;
    };
    piece_ = rect("trapdoorPiece", pieceLeft_, 230, pieceWidth_, pieceHeight_, 0, false);
    rect("pitFloor", pitLeft_, 305, pitWidth_, 1, 0, true);
    rect("pitSlant", slantLeft_, 270, 160, 1, -30, true);
  }

  void build(Visit& v) override {
    auto art = eng::newImageRect(v.world.get(), "backslope.png", 351, 170);
    art->x = artX_;
    art->y = 235;
    art->name = "pitArt";
    for (int k = 1; k <= 9; ++k) {
      auto plank = eng::newImageRect(v.world.get(), "backslope-part.png", 44, 22);
      plank->x = artX_ - 22 + 22 * k;
      plank->y = 235;
      plank->name = "trapdoorPlank";
      planks_.push_back(plank);
    }
  }

  void stopDetectorFrame(Visit& v) override {
    if (!piece_ || piece_->removed()) return;
    double x = 0;
    if (!watchedX(v, x) || !(x > triggerX_)) return;
    piece_->removeSelf();  // takes its body with it
    for (auto& plank : planks_) {
      eng::TweenParams t;
      t.time = 500;
      t.y = 320;
      t.alpha = 0;
      v.tween(plank, t);
    }
    // A milestone standing on the road piece (its picture and its label) goes
    // down with the planks instead of staying in the air over the open pit.
    for (auto& c : std::vector<eng::ObjPtr>(v.world->children())) {
      bool milestone = c->kind() == eng::Kind::Image && static_cast<eng::Image*>(c.get())->file() == "mile-stone.png";
      bool label = c->kind() == eng::Kind::Text && c->y == 215;
      if (!(milestone || label) || c->x < pieceLeft_ || c->x > pieceLeft_ + pieceWidth_) continue;
      eng::TweenParams t;
      t.time = 500;
      t.y = c->y + (320 - 235);
      t.alpha = 0;
      v.tween(c, t);
    }
    anim::playSound(runState().CollisionSound, 0);
  }

 private:
  bool watchedX(Visit& v, double& x) {
    if (watch_ == "car") {
      if (!v.car || v.car->removed()) return false;
      x = v.car->x;
      return true;
    }
    auto obj = watched_.lock();
    if (!obj)
      for (auto& c : v.world->children())
        if (c->name == watch_) {
          watched_ = c;
          obj = c;
          break;
        }
    if (!obj || obj->removed()) return false;
    x = obj->x;
    return true;
  }

  double triggerX_;
  std::string watch_;
  double pieceLeft_, pieceWidth_, pieceHeight_, artX_, pitLeft_, pitWidth_, slantLeft_;
  std::shared_ptr<eng::Rect> piece_;
  std::vector<std::shared_ptr<eng::Image>> planks_;
  std::weak_ptr<eng::DisplayObject> watched_;
};
}  // namespace

void registerTrapdoorPit() {
  registerItem("trapdoor_pit", [](Params& p) { return std::make_unique<TrapdoorPit>(p); });
}

}  // namespace lvl
