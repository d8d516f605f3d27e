// Skin 4 and the narrow margin: the second image set of the skin levels and
// their pole test with 10 points on the right instead of 20.
#include "levels/skin_4.h"

#include "level/item.h"
#include "level/visit.h"

namespace lvl {

const char* const kSkin4Item = "skin_4";

namespace {

class Skin4 : public Item {
 public:
  void configure(Visit& v) override {
    Art& a = v.art;
    a.speedPlate.file = "speed-button_4.png";
    a.levelPlate = {"levels_4.png", 101, 30, 240, 16};
    a.scorePlate = {"score_4.png", 133, 30, 355, 16};
    a.powerMeter.file = "powerMeter_4.png";
    a.sliderThumb = "powerMeterArrow_4.png";
    a.up.file = "speed_up_4.png";
    a.down.file = "speed_up_4.png";
    a.go = {"go-but_4.png", 96, 32, 435, 295};
    a.retry = {"reset_4.png", 60, 31, 450, 16};
    a.pause = {"pause_4.png", 96, 32, 35, 295};
    a.resume = {"resume-but-4.png", 121, 39, 235, -180};
    a.resumePressed = "resume-but-4.png";
    a.pole = {"poll_4.png", 38, 32, 0, 0};
    a.mirrorRightPole = true;
    a.textColor = eng::Color{221, 221, 221, 1};
    a.speedTextX = 165, a.speedTextY = 15;
    a.levelTextX = 265, a.levelTextY = 15;
    a.scoreTextX = 377, a.scoreTextY = 14;
    a.levelTextPrefix = "";
    a.scoreTextPrefix = "";
    a.scoreTextStart = " 0 ";
    a.pausePanelY = 300;
    a.completePanelY = 300;
    // The narrow margin: the car may stop 10 points closer to the right pole.
    v.opt.rightMargin = 10;
  }
};

}  // namespace

bool usesSkin4(const Visit& v) {
  for (const auto& it : v.items)
    if (dynamic_cast<const Skin4*>(it.get())) return true;
  return false;
}

void registerSkin4() {
  registerItem(kSkin4Item, [](Params&) { return std::make_unique<Skin4>(); });
}

}  // namespace lvl
