/*
 * Runs the catalogue's registration functions in one pass, triggered during static initialization
 * by the constant at the end; an explicit call shares the same guard, so whichever comes first
 * does the work.
 */
#include "levels/catalogue.h"

namespace lvl {

void registerCatalogue() {
  static bool done = false;
  if (done) return;
  // Set before the list runs, so a repeat call returns at once, even one made from inside a
  // registration.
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
  registerWindmill();
  registerCollapsingPlank();
  registerTunnel();
  registerRaisedStart();
  registerPendulum();
  registerRoughBase();
  registerBigHill();
  registerFallingGapCover();
  registerTallWave();
  // A new item needs its own call in this list: declaring its function in the header does not run
  // it.
  registerAboveDeckCheck();
}

namespace {
// The items are in the catalogue before any level is built.
[[maybe_unused]] const bool kRegistered = (registerCatalogue(), true);
}  // namespace

}  // namespace lvl
