// Playing the tutorial overlay of level 1 as a player does: the pictures
// tapped in turn, the meter dragged inside picture 5's window, Go; and the
// whole tutorial run from the menu's Help to the level selection.
#pragma once

#include <string>

#include "level_drive.h"

class TutorialDrive : public LevelDrive {
 protected:
  // Taps pictures 1 to 4, each once the pan before it has ended.
  void tapToPicture5() {
    tap(240, 160);  // picture 1: pan to the poles
    run(1600);
    tap(240, 160);  // picture 2: pan back to the car
    run(1600);
    tap(240, 160);  // picture 3: the demo arrow starts
    tap(240, 160);  // picture 4: the real meter
    ASSERT_EQ(imagesShown("5th_1.png"), 1);
  }
  void dragMeterTo(int m) { dragSliderTo(17.5 + (m + 0.5) * 185.0 / 150.0); }
  void tapPicture5() { tap(330, 200); }  // away from every control
  bool onPicture5() { return imagesShown("5th_1.png") == 1; }
  // Sets the meter inside the window, taps picture 5 and presses Go.
  void setSpeedAndGo(int m) {
    dragMeterTo(m);
    ASSERT_EQ(v()->meter, m);
    tapPicture5();
    ASSERT_FALSE(onPicture5());
    tapButton("startButton");
    ASSERT_TRUE(v()->runFlag);
  }
  // From the menu: Help, the guided drive at meter 127 to its pass, picture
  // 7 tapped, and the tutorial panel's one button to the level selection.
  void passTutorialFromHelp() {
    tapButton("helpButton");
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "help"; }, 5000));
    ASSERT_NE(v(), nullptr);
    tapToPicture5();
    setSpeedAndGo(127);
    ASSERT_TRUE(runToPoleTest());
    ASSERT_TRUE(v()->outcome.passed) << v()->outcome.x;
    ASSERT_TRUE(runUntil([&] { return imagesShown("7th_1.png") == 1; }, 6000));
    eng::DisplayObject* seven = nullptr;
    testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) {
      if (o->name == "tutorial:7th_1.png" && !o->removed()) seven = o;
    });
    ASSERT_NE(seven, nullptr);
    eng::Bounds b = seven->stageBounds();
    tap((b.xMin + b.xMax) / 2, 160);
    ASSERT_TRUE(v()->outcome.panelShown);
    run(4600);
    tapButton("menuButton");
    ASSERT_TRUE(runUntil([] { return eng::currentScene() == "levelSelection"; }, 3000));
    run(400);
  }
};
