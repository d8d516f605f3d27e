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
  registerRoadDitch();
  registerHalfCurve();
  registerDownRamp();
  registerRoughSlope();
  registerPlateauClimb();
  registerRaisedBlock();
  registerTiltedPlank();
  registerDrawbridge();
  registerBreakingBridge();
  registerTwoStageRun();
  registerCraneCarry();
  registerRailwayCrossing();
  registerDownhillStart();
  registerTallWave();
  registerAboveDeckCheck();
}

}  // namespace lvl
