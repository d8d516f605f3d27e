#include "levels/catalogue.h"

namespace lvl {

void registerCatalogue() {
  static bool done = false;
  if (done) return;
  done = true;
  registerSandPatch();
  registerTutorialOverlay();
}

}  // namespace lvl
