// The share module: a wall post, a status update through an OAuth 1.0
// authorisation in a web view, and a prepared mail. No screen of the game
// offers sharing; the module is there for one that would.
//
// The app identifier, the consumer key and secret and the service hosts are
// settings read when the module is loaded ("facebook.appId",
// "twitter.consumerKey", "twitter.consumerSecret", "twitter.apiHost",
// "twitter.closeAddress"); none of them is ever printed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace share {

struct FacebookOptions {
  std::optional<std::string> message{}, description{}, link{}, name{}, caption{}, picture{};
};

struct TwitterOptions {
  std::optional<std::string> message{};
  // Called when the service has closed the Twitter view after the status was posted.
  std::function<void()> onSucess{};
};

struct EmailOptions {
  std::optional<std::string> subject{}, body{};
};

// The module's value.
struct ShareRecord {
  std::string facebookAppID;
  std::string TwitterConsumerKey;
  std::string TwitterConsumerSecret;
  std::vector<std::string> gameInfo;  // the 12 texts of getGameInfo
  eng::GroupPtr twitterGroup;         // the Twitter view while it exists
  std::string twitter_request_token;  // of the latest authorisation
};

// The Twitter authorisation's results for the run (never saved).
struct TwitterGlobals {
  std::string twitter_request;  // the request-token reply
  std::string twitter_request_token, twitter_request_token_secret;
  std::string access_token, access_token_secret, user_id, screen_name;
};
TwitterGlobals& twitterGlobals();

// Loads the module for the run (commonFunctions and anim with it); later
// calls return the same record.
ShareRecord& load();
// Forgets the module (a new run): the record, the Twitter view and the globals.
void resetForNewRun();

// Posts to the player's wall; on success sets fbCount 1 in game-data.txt
// and says so. Any error shows nothing and changes nothing.
void facebook(ShareRecord& self, const std::optional<FacebookOptions>& options = std::nullopt);
// Shows the Twitter view and posts the status once the player has allowed it.
void twitter(ShareRecord& self, const std::optional<TwitterOptions>& options = std::nullopt);
// Opens the mail composer with the options' subject and body (HTML).
void email(ShareRecord& self, const std::optional<EmailOptions>& options = std::nullopt);

// The Twitter service's endpoints, from the "twitter.apiHost" setting.
std::string twitterEndpoint(const std::string& path);

}  // namespace share
