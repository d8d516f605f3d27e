#include "levels/catalogue.h"

namespace lvl {

void registerCatalogue() {
  static bool done = false;
  if (done) return;
  done = true;
  registerSandPatch();
  registerTutorialOverlay();
  registerPicture();
  registerTerrainStrip();
  registerSpeedBump();
  registerCameraTour();
  registerBigHump();
  registerTwoPartHill();
  registerUpRamp();
  registerTrapdoorPit();
  registerSunkenZone();
  registerGapBackdrop();
  registerSkin4();
  registerStones();
  registerMudPatch();
  registerWoodenBoxes();
  registerLoweringGate();
  registerTrees();
}

}  // namespace lvl
