// commonFunctions: the network flag and the game's share texts. Loading it
// (at start-up) loads anim first.
#pragma once

#include <string>
#include <vector>

// Sets RunState's internet to 1. The desktop makes no connectivity test.
void checkInternet();

// The 12 share texts: title, store link, fan page, wall-post message, picture
// link, caption " ", description " ", status text, mail link, rate title,
// rate message, store link in the store's own scheme.
std::vector<std::string> getGameInfo();

// Loads commonFunctions for the run (and anim with it).
void loadCommonFunctions();

// Identifiers and links, read from the settings file (settings.json).
namespace settings {
std::string interstitialUnit();  // "ads.interstitialUnit"
std::string bannerUnit();        // "ads.bannerUnit"
std::string packageId();         // "store.packageId"
std::string developerPage();     // "store.developerPage"
}  // namespace settings
