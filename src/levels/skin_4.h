// Skin 4 with the narrow margin: the scene variant of the ten skin levels
// (4, 9, 11, 17, 23, 26, 33, 39, 44, 48). Their sheets give theme 4; every
// sheet of theme 4 gets the variant as its first item without naming it
// (makeItems puts it in front), so no skin level repeats it. At configure it
// swaps the level scene's HUD, power meter, Go, pause, retry, resume and pole
// art and layout, the HUD texts' colour, places and forms (the bare level
// number, the bare score), and sets the right margin of the pole test to 10.
// The panels' own skin art and slide targets come from the services, which
// choose them by isSkinLevel.
//
// Obstacle items pick their skin pictures with usesSkin4(visit), e.g.
//   auto file = usesSkin4(v) ? "stone01-4.png" : "stone01.png";
#pragma once

namespace lvl {

class Visit;

// True when the visit is drawn with skin 4 (its sheet is theme 4).
bool usesSkin4(const Visit& v);

// The catalogue name of the variant ("skin_4").
extern const char* const kSkin4Item;

}  // namespace lvl
