// What the phone gave the game and a desktop has not: the ad network, the
// store's rating popup and opening an address; plus the documents folder,
// the asset folder and the settings file.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

// ---- documents folder --------------------------------------------------------
std::string documentsDir();
std::string documentsPath(const std::string& name);
// Documents are never read through a symbolic link: a link reads as missing
// and documentExists() is false for it. Only a regular file is read.
std::optional<std::string> readDocument(const std::string& name);
// Atomic: a temporary file in the same folder, flushed, then renamed over the
// old one. False (with a console line) when the folder cannot be written.
bool writeDocument(const std::string& name, const std::string& content);
bool documentExists(const std::string& name);
// With `why`, a failure says nothing on the console: its reason is put there.
bool writeFileAtomic(const std::string& path, const std::string& content, std::string* why = nullptr);

// ---- assets ------------------------------------------------------------------
std::string assetPath(const std::string& file);
bool assetExists(const std::string& file);
// Prints one console line per missing file name (once per run).
void reportMissingAsset(const std::string& file);

// ---- settings ------------------------------------------------------------------
// Read from settings.json in the asset folder, overridden by settings.json in
// the documents folder when present. Keys like "ads.interstitialUnit".
std::string setting(const std::string& key, const std::string& fallback = "");

// ---- ads ------------------------------------------------------------------------
// A desktop has no ad network: this layer logs each call and never has an ad
// loaded, unless a test provider says otherwise.
namespace ads {
void init(const std::string& provider, const std::string& unitId,
          std::function<void(const std::string&)> listener = nullptr);
void load(const std::string& kind, bool testMode = false);  // "interstitial"
bool isLoaded(const std::string& kind);
// kind "interstitial" or "banner"; x/y for banners.
void show(const std::string& kind, double x = 0, double y = 0, bool testMode = false,
          const std::string& unitId = "", bool childDirected = false);
void hide();
// Tests: make isLoaded report true/false.
void setTestLoaded(bool loaded);
bool bannerShown();
}  // namespace ads

// ---- store and web --------------------------------------------------------------
void openUrl(const std::string& url);  // the system browser in the window back end
void showRatePopup(const std::string& packageId, const std::string& store);

}  // namespace eng
