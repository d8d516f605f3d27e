// The level catalogue: every named item that level sheets use. Each item is
// written once, in its own file here, and registered by name below; a sheet
// names it with its per-use parameters (level/sheet.h, level/item.h).
//
// Items and their parameters:
//   "sand_patch"   x (centre; the floor leaves x - 75 .. x + 75 open),
//                  y 239 and h 18 (a lid or a raised patch may change them)
//   "tutorial_overlay"  closeSkip: "nextLevel" (level 1) or "menu" (the
//                  tutorial run); the guided drive of level 1
#pragma once

namespace lvl {

// Registers every catalogue item (idempotent).
void registerCatalogue();

// One registration function per item file.
void registerSandPatch();
void registerTutorialOverlay();

}  // namespace lvl
