// The speed window of the tutorial's fifth picture: the meter values whose
// setting it takes (shown speed 23 to 31). The tutorial overlay keeps to it,
// and the level probe, which plays the tutorial's pictures as a player does,
// refuses other values for level 1 at once.
#pragma once

namespace lvl {

constexpr int kTutorialMeterLow = 119, kTutorialMeterHigh = 127;

}  // namespace lvl
