/*
 * Supplies the share texts and store identifiers from the settings, with built-in wording for some
 * of them, and passes start-up loading on to anim.
 */
#include "services/common_functions.h"

#include "engine/platform.h"
#include "services/anim_kit.h"
#include "services/run_state.h"

void checkInternet() { runState().internet = 1; }

std::vector<std::string> getGameInfo() {
  const std::string title = "Tarvello";
  const std::string gameLink = eng::setting("store.gameLink");
  // The default mail text embeds the title and store link, so it follows a changed store.gameLink;
  // a share.mailLink setting replaces the whole link.
  const std::string mail = eng::setting(
      "share.mailLink", "mailto:?subject=" + title + "&body=<html><body>Get " + title + " from <a href=\"" +
                            gameLink + "\">the store</a>.</body></html>");
  // Callers get a plain list, so position is the only key: keep the order and the blank entries.
  // The wall message and status text get the title put in front, so their settings should not
  // repeat it.
  return {
      title,
      gameLink,
      eng::setting("share.fanPage"),
      title + " " + eng::setting("share.wallMessage", "- set the speed and stop between the poles! Get it from the store."),
      eng::setting("share.pictureLink"),
      " ",
      " ",
      title + " " + eng::setting("share.statusText", "- get it from the store!"),
      mail,
      eng::setting("rate.title", "Rate Tarvello"),
      eng::setting("rate.message", "If you enjoy Tarvello, please take a moment to rate it."),
      eng::setting("store.gameLinkNative"),
  };
}

void loadCommonFunctions() { anim::load(); }

namespace settings {
std::string interstitialUnit() { return eng::setting("ads.interstitialUnit"); }
std::string bannerUnit() { return eng::setting("ads.bannerUnit"); }
std::string packageId() { return eng::setting("store.packageId"); }
std::string developerPage() { return eng::setting("store.developerPage"); }
}  // namespace settings
