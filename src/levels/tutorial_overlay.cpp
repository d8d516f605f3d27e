// Tutorial overlay: the guided first drive of level 1 and of the tutorial run.
// The player taps through full-screen pictures: the first tap pans to the
// poles, the next pans back to the car, a demo arrow shows how the power meter
// works, then the player sets the speed on the real meter (picture 5 takes its
// tap only while the setting lies in the speed window), presses Go and drives.
// After a successful stop a last picture beside the car must be tapped before
// the level-complete panel slides in.
//
// While the overlay is in use the scene has no intro pan (an opening wait only
// starts the engine sounds), no swipe panning, no working pause or retry, no
// reaction to a suspend, and it never remembers the meter value. Players who
// have passed or skipped level 1 before get a close-skip button.
//
// Parameter: "closeSkip": "nextLevel" (level 1: on to level 2 through
// loadlevel) or "menu" (the tutorial run: HelpsPopup cleared, then loadmenu).
#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/display.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "level/item.h"
#include "level/tutorial.h"
#include "level/visit.h"
#include "levels/catalogue.h"
#include "services/anim.h"
#include "services/run_state.h"

namespace lvl {

namespace {

// Meter values whose setting picture 5 accepts (shown speed 23 to 31).
constexpr int kWindowLow = kTutorialMeterLow, kWindowHigh = kTutorialMeterHigh;
// The demo arrow's step per frame and its turning points.
constexpr double kArrowStep = 5, kArrowLow = 205, kArrowHigh = 20;

enum class Step { Poles = 1, Back, Meter, Demo, SetSpeed, Go, Run, Beside };

class TutorialOverlay : public Item {
 public:
  explicit TutorialOverlay(Params& p) {
    std::string to = p.str("closeSkip", "nextLevel");
    if (to == "menu") toMenu_ = true;
    else if (to != "nextLevel") p.fail("parameter 'closeSkip' must be \"nextLevel\" or \"menu\"");
  }

  // The pictures cover everything in the world, the car included.
  Place defaultPlace() const override { return Place::AfterCar; }

  void configure(Visit& v) override {
    v.opt.swipePanning = false;
    v.opt.reactsToSuspend = false;
    v.opt.storesMeter = false;
    v.opt.pauseAndRetry = false;
  }

  void build(Visit& v) override {
    auto* w = v.world.get();
    auto pic = [&](const char* file, double x, double y, bool shown, double pw = 480, double ph = 320) {
      auto img = eng::newImageRect(w, file, pw, ph);
      img->x = x;
      img->y = y;
      img->isVisible = shown;
      img->name = std::string("tutorial:") + file;
      return img;
    };
    pic1_ = pic("1st_1.png", 240, 160, true);
    pic2_ = pic("2nd_1.png", v.PL + 110, 160, true);
    pic3_ = pic("3rd_1.png", 240, 160, false);
    pic4_ = pic("4th_1.png", 240, 160, false);
    pic5_ = pic("5th_1.png", 240, 230, false);
    wire_ = pic("5th-wire-frame-arrow.png", 52, 171, false, 41, 48);
    sign_ = pic("tap-to-continue.png", 235, 285, false, 216, 47);
    pic6_ = pic("6th_1.png", 240, 160, false);
    pic7_ = pic("7th_1.png", v.PL + 110, 160, false);

    onTap(v, pic1_, Step::Poles, [this, &v]() {
      pan(v, -v.PL + 120);
      step_ = Step::Back;
    });
    onTap(v, pic2_, Step::Back, [this, &v]() {
      pic3_->isVisible = true;
      pan(v, 0);
      step_ = Step::Meter;
    });
    onTap(v, pic3_, Step::Meter, [this, &v]() {
      pic4_->isVisible = true;
      arrow_->y = 210;
      arrow_->isVisible = true;
      startArrow(v);
      step_ = Step::Demo;
    });
    onTap(v, pic4_, Step::Demo, [this, &v]() {
      pic5_->isVisible = true;
      sign_->isVisible = true;
      wire_->isVisible = true;
      stopArrow();
      v.setMeter(150);  // the thumb at the speed-0 end, the speed text 0
      arrow_->isVisible = false;
      v.slider->isVisible = true;
      v.upButton->isActive = true;
      v.downButton->isActive = true;
      step_ = Step::SetSpeed;
    });
    onTap(v, pic5_, Step::SetSpeed, [this, &v]() {
      if (sign_) sign_->removeSelf();
      v.goButton->isActive = true;
      pic6_->isVisible = true;
      arrow_->x = 52;
      arrow_->y = 171;
      arrow_->isVisible = true;
      wire_->isVisible = false;
      v.slider->isVisible = false;
      v.upButton->isActive = false;
      v.downButton->isActive = false;
      step_ = Step::Go;
    }, [this]() { return accepts_; });
  }

  void built(Visit& v) override {
    // The demo arrow lies where the slider's thumb lies: above the slider,
    // below the power-meter picture.
    arrow_ = eng::newImageRect(v.root.get(), v.art.sliderThumb, 45, 55);
    arrow_->x = 52;
    arrow_->y = 170;
    arrow_->name = "demoArrow";
    if (v.progress != 0) buildCloseSkip(v);

    // Root group, back to front: left wall, world, close-skip, Go, slider,
    // demo arrow, power meter, down, up, HUD.
    if (closeSkip_) closeSkip_->toFront();
    v.goButton->toFront();
    v.slider->toFront();
    arrow_->toFront();
    v.powerMeter->toFront();
    v.downButton->toFront();
    v.upButton->toFront();
    v.hud->toFront();

    v.goButton->isVisible = true;
    v.goButton->isActive = false;
    v.pauseButton->isVisible = true;
    v.pauseButton->isActive = false;
    v.retryButton->isActive = false;
    v.upButton->isActive = false;
    v.downButton->isActive = false;
    v.slider->isVisible = false;
    v.speedText->setText("30");

    std::weak_ptr<Visit> w = v.weak_from_this();
    v.root->onRemove([this, w]() {
      if (w.lock()) stopArrow();
    });
  }

  // The opening wait in place of the intro pan: no camera moves; about 2.5 s
  // after set-up the engine starts, whatever step the tutorial has reached.
  bool introPan(Visit& v) override {
    eng::TweenParams p;
    p.delay = 1000;
    p.time = 1500;
    p.onComplete = [&v]() {
      auto& rs = runState();
      anim::playSound(rs.CarStartSound, 0);
      anim::playSound(rs.CarAfterStartSound, -1, channels::kIdleEngine);
    };
    v.introTween = v.tween(v.world, p);
    return true;
  }

  void meterPress(Visit&, MeterControl) override { accepts_ = false; }

  void meterRelease(Visit& v, MeterControl c, bool changed) override {
    if (c != MeterControl::Slider) anim::playSound(runState().tapSound1, 0);
    if (changed) accepts_ = v.meter >= kWindowLow && v.meter <= kWindowHigh;
  }

  bool goRelease(Visit&) override {
    if (step_ == Step::Go) {
      if (pic6_) pic6_->isVisible = false;
      if (arrow_) arrow_->isVisible = false;
      step_ = Step::Run;
    }
    return false;  // the common Go follows
  }

  void runEnded(Visit&) override {
    if (closeSkip_) {
      closeSkip_->isVisible = false;
      closeSkip_->isActive = false;
    }
  }

  // The banner fades out instead of holding its place.
  void successBanner(Visit&, eng::TweenParams& second) override { second.alpha = 0; }

  // Picture 7 beside the car must be tapped before the complete panel.
  bool successPanel(Visit& v) override {
    hideRetryBonus(v.hud.get());
    pic7_->x = v.carX() - 22;
    pic7_->y = 160;
    pic7_->isVisible = true;
    pic7_->toFront();
    step_ = Step::Beside;
    onTap(v, pic7_, Step::Beside, [&v]() { v.successPanelStep(); });
    return true;
  }

  // Level 1 and the tutorial run never offer Next on the level-failed panel.
  bool failedPanelNext(Visit&) override { return false; }

 private:
  // A tap on the picture in its step: tapSound, the picture goes, then fn.
  void onTap(Visit& v, const std::shared_ptr<eng::Image>& img, Step step, std::function<void()> fn,
             std::function<bool()> accepted = nullptr) {
    std::weak_ptr<Visit> w = v.weak_from_this();
    std::weak_ptr<eng::Image> wi = img;
    img->addTapListener([this, w, wi, step, fn, accepted](const eng::TapEvent&) {
      auto vis = w.lock();
      auto me = wi.lock();
      if (!vis || vis->gone() || !me || step_ != step) return false;
      if (accepted && !accepted()) return true;
      anim::playSound(runState().tapSound, 0);
      me->removeSelf();
      fn();
      return true;
    });
  }

  void pan(Visit& v, double x) {
    eng::TweenParams p;
    p.time = 1500;
    p.x = x;
    v.tween(v.world, p);
  }

  void startArrow(Visit& v) {
    stopArrow();
    std::weak_ptr<Visit> w = v.weak_from_this();
    arrowId_ = eng::addFrameListener([this, w]() {
      auto vis = w.lock();
      if (!vis || vis->gone()) {
        stopArrow();
        return;
      }
      arrowFrame(*vis);
    });
  }

  void stopArrow() {
    if (arrowId_) eng::removeFrameListener(arrowId_);
    arrowId_ = 0;
  }

  void arrowFrame(Visit& v) {
    if (down_ && arrow_->y > kArrowLow) down_ = false;
    else if (!down_ && arrow_->y < kArrowHigh) down_ = true;
    arrow_->y += down_ ? kArrowStep : -kArrowStep;
    double shown = 210 - arrow_->y;
    if (shown < 155) v.speedText->setText(std::to_string(static_cast<int>(shown)));
  }

  static void hideRetryBonus(eng::DisplayObject* o) {
    if (!o) return;
    if (o->name == "retryBonus") o->alpha = 0;
    if (o->kind() == eng::Kind::Group)
      for (auto& c : static_cast<eng::Group*>(o)->children()) hideRetryBonus(c.get());
  }

  void buildCloseSkip(Visit& v) {
    eng::ButtonSpec spec;
    spec.id = "startButton";
    spec.defaultSrc = spec.overSrc = "close_skip.png";
    spec.defaultW = spec.defaultH = 27;
    spec.overW = spec.overH = 25;
    closeSkip_ = eng::newButton(v.root.get(), spec);
    closeSkip_->x = 460;
    closeSkip_->y = 45;
    closeSkip_->name = "closeSkip";
    std::weak_ptr<Visit> w = v.weak_from_this();
    closeSkip_->onRelease = [this, w](const eng::ButtonEvent&) {
      auto vis = w.lock();
      if (vis && !vis->gone() && closeSkip_->isActive) closeSkipRelease(*vis);
    };
  }

  void closeSkipRelease(Visit& v) {
    if (*v.panelContext.left) return;
    *v.panelContext.left = true;
    closeSkip_->isActive = false;
    auto& rs = runState();
    if (toMenu_) rs.HelpsPopup = 0;
    anim::playSound(rs.tapSound, 0);
    eng::stopChannel(channels::kIdleEngine);
    eng::stopChannel(channels::kRunningEngine);
    eng::stopChannel(channels::kLevelMusic);
    eng::particles::cleanUp();
    if (!v.attemptCounted) {
      v.endSeconds = eng::wallSeconds();
      anim::calculateTime(anim::kAttemptFailed, v.N, v.startSeconds, v.endSeconds, v.pausedSeconds);
      v.attemptCounted = true;
    }
    eng::cancelTween(v.introTween);
    stopArrow();
    v.removeStopDetector();
    v.removeCamera();
    v.removeSystemListener();
    eng::cancelTimer(v.watcher);
    if (v.car && !v.car->removed()) v.car->stop();
    auto root = v.root;  // the visit ends with its root group
    root->removeSelf();
    if (toMenu_) {
      eng::gotoScene("loadmenu", eng::Effect::Fade);
    } else {
      rs.currLevel = v.N + 1;
      eng::gotoScene("loadlevel", eng::Effect::Fade);
    }
  }

  bool toMenu_ = false;
  Step step_ = Step::Poles;
  bool accepts_ = false;  // picture 5 takes its tap
  bool down_ = true;      // the demo arrow's direction
  eng::FrameListenerId arrowId_ = 0;
  std::shared_ptr<eng::Image> pic1_, pic2_, pic3_, pic4_, pic5_, pic6_, pic7_, wire_, sign_, arrow_;
  std::shared_ptr<eng::Button> closeSkip_;
};

}  // namespace

void registerTutorialOverlay() {
  registerItem("tutorial_overlay", [](Params& p) { return std::make_unique<TutorialOverlay>(p); });
}

}  // namespace lvl
