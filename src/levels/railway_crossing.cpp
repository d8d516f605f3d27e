// Railway crossing: a boom between two posts rises and falls on a fixed
// five-second cycle, and a traffic light fixed on the screen shows green while
// it rises and red otherwise. The boom and the posts are pictures only; the
// barrier is an invisible static bar 80 x 10 right of the posts that rises to
// y 50 and falls back with the boom.
//
// One cycle: light green; boom to -90 degrees and bar to y 50 in 1500 ms after
// 10 ms; at their end light red and both back (boom 0, bar y 202) in 1500 ms
// after 10 ms. The first cycle runs at the scene build and a repeating 5000 ms
// timer runs the next ones.
//
// It keeps no start delay: pause and suspend stop boom, bar and timer where
// they are, and a resume starts a new cycle at once (with a new 5000 ms
// timer), each tween moving from where its object stands. Retry and the
// result stop it for good.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/timed_obstacle.h"

namespace lvl {

namespace {

constexpr double kPostY = 202;
constexpr double kCycleMs = 5000, kMoveMs = 1500, kMoveDelayMs = 10;

class RailwayCrossing : public TimedObstacleItem {
 public:
  explicit RailwayCrossing(Params& p) : TimedObstacleItem(0, kMoveMs), x_(p.num("x")) {}

  Place defaultPlace() const override { return Place::AfterPoles; }

  void build(Visit& v) override {
    // The light in the HUD group: it stays on the screen.
    auto hudImg = [&](const char* file, double w, double h, double x, double y, double alpha, const char* name) {
      auto img = eng::newImageRect(v.hud.get(), file, w, h);
      img->x = x;
      img->y = y;
      img->alpha = alpha;
      img->name = name;
      return img;
    };
    hudImg("light-back.png", 49, 63, 460, 60, 1, "crossingLight");
    red_ = hudImg("light-red.png", 25, 22, 455, 70, 1, "crossingRed");
    green_ = hudImg("light-green.png", 25, 22, 455, 50, 0.2, "crossingGreen");

    auto post = eng::newImageRect(v.world.get(), "railway_fatak_right.png", 9, 54);
    post->x = x_;
    post->y = kPostY;
    post->name = "crossingPostRight";
    boom_ = eng::newImageRect(v.world.get(), "railway_fatak.png", 133, 16);
    boom_->setReferencePoint(eng::RefPoint::CenterLeft);
    boom_->x = x_ - 7;
    boom_->y = 192;
    boom_->name = "crossingBoom";
    post = eng::newImageRect(v.world.get(), "railway_fatak_left.png", 11, 54);
    post->x = x_ - 10;
    post->y = kPostY;
    post->name = "crossingPostLeft";
    bar_ = eng::newRect(v.world.get(), x_ + 40, kPostY - 5, 80, 10);
    bar_->fill = {255, 255, 255, 0};
    bar_->name = "crossingBar";
    auto floor = v.presets.count(8) ? v.presets.at(8).bodyPart() : eng::BodyPart{20, 0.2, 0, {}, 0, false};
    eng::physics::addBody(bar_, eng::BodyType::Static, {floor});

    cycle(v);  // moving from the build on, during the opening too
  }

  void pause(Visit& v) override {
    TimedObstacleItem::pause(v);
    halt();
  }
  void suspend(Visit& v) override {
    TimedObstacleItem::suspend(v);
    halt();
  }
  void resume(Visit& v) override {
    if (stopped_) return;
    started_ = false;
    cycle(v);
  }
  void retry(Visit& v) override {
    TimedObstacleItem::retry(v);
    halt();
    stopped_ = true;
  }
  void resultFinal(Visit& v) override {
    TimedObstacleItem::resultFinal(v);
    halt();
    stopped_ = true;
  }

 private:
  void halt() {
    eng::cancelTimer(timer_);
    for (auto* t : {&boomUp_, &boomDown_, &barUp_, &barDown_}) {
      eng::cancelTween(*t);
      t->reset();
    }
  }

  eng::TweenHandle move(Visit& v, const eng::ObjPtr& obj, std::optional<double> y, std::optional<double> rot,
                        std::function<void()> done) {
    eng::TweenParams p;
    p.time = kMoveMs;
    p.delay = kMoveDelayMs;
    p.y = y;
    p.rotation = rot;
    p.onComplete = std::move(done);
    return v.tween(obj, std::move(p));
  }

  void cycle(Visit& v) {
    if (stopped_ || v.gone()) return;
    green_->alpha = 1;
    red_->alpha = 0.2;
    eng::cancelTween(boomUp_);
    eng::cancelTween(boomDown_);
    eng::cancelTween(barUp_);
    eng::cancelTween(barDown_);
    boomUp_ = move(v, boom_, std::nullopt, -90.0, [this, &v]() {
      red_->alpha = 1;
      green_->alpha = 0.2;
      boomDown_ = move(v, boom_, std::nullopt, 0.0, nullptr);
    });
    barUp_ = move(v, bar_, 50.0, std::nullopt, [this, &v]() { barDown_ = move(v, bar_, kPostY, std::nullopt, nullptr); });
    if (!started_) {
      started_ = true;
      eng::cancelTimer(timer_);
      timer_ = v.after(kCycleMs, [this, &v]() { cycle(v); }, 0);
    }
  }

  double x_;
  std::shared_ptr<eng::Image> boom_, red_, green_;
  std::shared_ptr<eng::Rect> bar_;
  eng::TweenHandle boomUp_, boomDown_, barUp_, barDown_;
  eng::TimerHandle timer_;
  bool started_ = false;  // the cycle timer runs
  bool stopped_ = false;  // retry or the result: never again in this visit
};

}  // namespace

void registerRailwayCrossing() {
  registerItem("railway_crossing", [](Params& p) { return std::make_unique<RailwayCrossing>(p); });
}

}  // namespace lvl
