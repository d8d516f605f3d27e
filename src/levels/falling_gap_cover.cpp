// Falling gap cover: a 200-wide gap in the road (the sheet leaves the floor
// open from g - 100 to g + 100) that a block closes by coming down into it.
// A shallow pit floor lies 20 below the road (centre (g, 260), 200 x 20). The
// cover block, an invisible 200 x 20 static rectangle, and its picture
// "gap-box.png" 200 x 30 wait at y 50, start down d ms after the scene build
// and come to rest at y 240 t ms later, the block's top then flush with the
// road; the picture's tween plays CollisionSound when it lands. Two pictures
// without bodies frame the gap: "cover-gap-sky.png" 250 x 75 at (skyX, 190)
// right after the backdrops, and "cover-gap-mode.png" 288 x 72 at (roadX, 249)
// after the road images. Pit floor, block and picture go in, in this order,
// after the milestones. Pit floor and block are pieces of ground (the
// outline is laid again as the block moves), so a car crossing the resting
// block meets one flush road and does not catch on the gap's edges.
//
// The block keeps its own clock in active play time (timed_obstacle.h, the
// form issued at the build): pause and suspend stop it where it is, every
// resume issues both tweens again to y 240 over d + t less the active time
// (at once when none is left), and the end of the run, the result and retry
// stop it for good, in the air if it had not landed. The landing sound plays
// once per visit, also when the landing comes from a re-issued tween.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/timed_obstacle.h"
#include "services/anim.h"
#include "services/run_state.h"

namespace lvl {

namespace {

constexpr double kRestY = 240;

class FallingGapCover : public TimedObstacleItem {
 public:
  explicit FallingGapCover(Params& p)
      : TimedObstacleItem(p.numIn("d", 0, 600000), p.numIn("t", 0, 600000)),
        g_(p.num("g")),
        skyX_(p.num("skyX", g_)),
        roadX_(p.num("roadX", g_)) {}

  Place defaultPlace() const override { return Place::AfterGround; }

  void buildPart(Visit& v, Place at) override {
    if (at == Place::AfterBackdrops) picture(v, "cover-gap-sky.png", 250, 75, skyX_, 190, "gapCoverSky");
    if (at == Place::AfterRoad) picture(v, "cover-gap-mode.png", 288, 72, roadX_, 249, "gapCoverRoad");
  }

  void build(Visit& v) override {
    eng::BodyPart floor = v.presets.count(8) ? v.presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
    pit_ = eng::newRect(v.world.get(), g_ - 100, 250, 200, 20);
    pit_->fill = eng::Color{255, 255, 255, 0};
    pit_->name = "gapCoverPit";
    eng::physics::addGround(pit_, {floor});
    block_ = eng::newRect(v.world.get(), g_ - 100, 40, 200, 20);
    block_->fill = eng::Color{255, 255, 255, 0};
    block_->name = "gapCoverBlock";
    eng::physics::addGround(block_, {floor});
    image_ = picture(v, "gap-box.png", 200, 30, g_, 50, "gapCoverImage");
    auto landed = [this]() {
      if (landed_) return;
      landed_ = true;
      anim::playSound(runState().CollisionSound, 0);
    };
    timing.issueAtBuild(v, {{image_, std::nullopt, kRestY, std::nullopt, landed},
                            {block_, std::nullopt, kRestY, std::nullopt, nullptr}});
  }

  void runEnded(Visit&) override { timing.stop(); }

 private:
  static std::shared_ptr<eng::Image> picture(Visit& v, const char* file, double w, double h, double x, double y,
                                             const char* name) {
    auto img = eng::newImageRect(v.world.get(), file, w, h);
    img->x = x;
    img->y = y;
    img->name = name;
    return img;
  }

  double g_, skyX_, roadX_;
  std::shared_ptr<eng::Rect> pit_, block_;
  std::shared_ptr<eng::Image> image_;
  bool landed_ = false;
};

}  // namespace

void registerFallingGapCover() {
  registerItem("falling_gap_cover", [](Params& p) { return std::make_unique<FallingGapCover>(p); });
}

}  // namespace lvl
