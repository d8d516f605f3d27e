// The house-ad popups fulladPage and inmobi, the help popup playhelp and the
// developer-page scene moreApps. No screen of the game opens them; the three
// popups are shown with eng::showPopup and close themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"

// One house ad: a 300 x 250 picture and the store link of another product.
struct HouseAd {
  std::string picture;
  std::string link;
};
// The "houseAds.entries" setting: a JSON array of {"picture", "link"}.
// Entries without both are left out (with a console line).
std::vector<HouseAd> houseAdList();

std::unique_ptr<eng::SceneModule> makeFulladPageScene();
std::unique_ptr<eng::SceneModule> makeInmobiScene();
std::unique_ptr<eng::SceneModule> makePlayhelpScene();
std::unique_ptr<eng::SceneModule> makeMoreAppsScene();
