/*
 * Keeps the state of the run in one place, M(): the loaded record, the Twitter reply values and
 * the data of the view on screen. load() fills the record first, because the posts take their keys
 * and default texts from it. twitter() fetches a request token, opens the popup and returns;
 * twitterAddress() then drives the rest from the addresses the popup visits, handing the token and
 * verifier to exchangeAndPost() and closing the view at the closing address. facebook() goes on
 * inside login and request callbacks, while email() uses no shared state.
 */
#include "services/share.h"

#include <nlohmann/json.hpp>

#include "engine/button.h"
#include "engine/mail.h"
#include "engine/oauth.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/social.h"
#include "engine/webview.h"
#include "services/anim.h"
#include "services/common_functions.h"

namespace share {

namespace {

namespace oauth = eng::oauth;

// One shown Twitter view: what its address listener needs.
struct TwitterView {
  // 0 stands for no view: real ids start at 1, so a listener's captured id never matches a cleared
  // view.
  int id = 0;
  // Kept from the call of twitter(), because the post happens only later, inside the address
  // listener.
  std::string status;
  std::string authorizePage;
  bool exchanged = false;  // the access-token exchange is done once per view
  bool posted = false;     // the status update's reply said it succeeded
  std::function<void()> onSucess;
};

// resetForNewRun() renews everything here but nextViewId, so a listener left from an earlier run
// cannot match a new view.
struct ShareModule {
  std::optional<ShareRecord> record;
  TwitterGlobals globals;
  TwitterView view;
  int nextViewId = 1;
};

ShareModule& M() {
  static ShareModule m;
  return m;
}

// An empty prefix matches nothing; otherwise an empty closing address would close the view at the
// first page loaded.
bool startsWith(const std::string& s, const std::string& prefix) {
  return !prefix.empty() && s.compare(0, prefix.size(), prefix) == 0;
}

// n counts from 1, so entry(self, 1) is gameInfo[0]. Outside the list the result is a static empty
// string, which keeps the returned reference valid.
const std::string& entry(const ShareRecord& self, size_t n) {
  static const std::string none;
  return n >= 1 && n <= self.gameInfo.size() ? self.gameInfo[n - 1] : none;
}

std::string statusText(long status) { return status ? "HTTP status " + std::to_string(status) : "no reply"; }

// The service answers a posted status with the new status as a JSON object.
bool statusUpdateSucceeded(const oauth::HttpResponse& r) {
  if (!r.ok()) return false;
  // With exceptions switched off, a body that is not JSON gives a discarded value instead of a
  // throw.
  auto j = nlohmann::json::parse(r.body, nullptr, false);
  // An error object counts as a failure even when the HTTP status was good.
  if (j.is_discarded() || !j.is_object() || j.contains("errors") || j.contains("error")) return false;
  return j.contains("id_str") || j.contains("id");
}

// twitter() calls this before each new view, so it must also work when no group exists.
void closeTwitterView(ShareRecord& self) {
  eng::cancelWebPopup();
  if (self.twitterGroup) {
    if (!self.twitterGroup->removed()) self.twitterGroup->removeSelf();
    self.twitterGroup.reset();
  }
  // Clears posted and onSucess too; a caller that still needs them copies them first.
  M().view = TwitterView{};
}

eng::GroupPtr buildTwitterView(ShareRecord& self) {
  auto g = eng::newGroup(&eng::stage());
  g->name = "twitterGroup";
  auto header = eng::newImageRect(g.get(), "images/header-bg.png", eng::kStageWidth, 30);
  header->x = eng::kStageWidth / 2;
  header->y = 15;
  auto title = eng::newText(g.get(), "Share on Twitter", 10, 0, eng::kSystemFont, 16);
  title->y = 15;
  eng::ButtonSpec spec;
  spec.id = "closeButton";
  spec.defaultSrc = "images/cancel.png";
  spec.defaultW = spec.defaultH = 23;
  spec.overSrc = "images/cancel.png";
  spec.overW = spec.overH = 23 * 0.9;
  ShareRecord* rec = &self;
  spec.onRelease = [rec](const eng::ButtonEvent&) { closeTwitterView(*rec); };
  auto close = eng::newButton(g.get(), spec);
  // Leaves 10 units between the button and the right edge: its centre is 10 + 11.5 = 21.5 in from
  // there.
  close->x = eng::kStageWidth - 10 - 23.0 / 2;
  close->y = 15;
  // Nothing below the view reacts while it is shown.
  g->addTouchListener([](const eng::TouchEvent&) { return true; });
  g->addTapListener([](const eng::TapEvent&) { return true; });
  return g;
}

// The page came back from the service with the request token and the
// verifier: trade them for the access token and post the status.
void exchangeAndPost(ShareRecord& self, const std::string& token, const std::string& verifier) {
  auto& m = M();
  auto& gl = m.globals;
  oauth::Client client;
  // The token and verifier come from the address, but their token secret was kept in the globals
  // by twitter().
  oauth::TokenReply acc = client.accessToken(token, verifier, gl.twitter_request_token_secret, self.TwitterConsumerKey,
                                             self.TwitterConsumerSecret, twitterEndpoint("/oauth/access_token"));
  gl.access_token = acc.token;
  gl.access_token_secret = acc.tokenSecret;
  gl.user_id = oauth::pairValue(acc.pairs, "user_id").value_or("");
  gl.screen_name = oauth::pairValue(acc.pairs, "screen_name").value_or("");
  if (!acc.ok()) {
    eng::logLine("share: Twitter did not grant the access token (" + statusText(acc.http.status) + ")");
    // posted stays false here, so the closing address will end the view without the success
    // message.
    return;
  }
  oauth::HttpResponse up = client.signedRequest(
      "POST", twitterEndpoint("/1/statuses/update.json"), {{"status", m.view.status}},
      {self.TwitterConsumerKey, self.TwitterConsumerSecret, acc.token, acc.tokenSecret});
  m.view.posted = statusUpdateSucceeded(up);
  if (!m.view.posted) eng::logLine("share: Twitter did not accept the status update (" + statusText(up.status) + ")");
}

// Sees every address the Twitter view is about to load.
bool twitterAddress(ShareRecord& self, int viewId, const std::string& url) {
  auto& m = M();
  if (m.view.id != viewId) return true;  // a view of an earlier call
  // Tested before the token search, because the authorise address itself carries an oauth_token
  // and must not be taken for the service's answer.
  if (startsWith(url, m.view.authorizePage)) return true;
  bool closing = startsWith(url, eng::setting("twitter.closeAddress"));
  if (url.find("oauth_token") != std::string::npos && !m.view.exchanged) {
    oauth::Params q = oauth::splitPairs(oauth::queryOf(url));  // values decoded
    auto token = oauth::pairValue(q, "oauth_token");
    auto verifier = oauth::pairValue(q, "oauth_verifier");
    // exchanged is still false on this path, so a later address with both values can complete the
    // authorisation.
    if (!token || !verifier || token->empty() || verifier->empty()) {
      eng::logLine("share: the Twitter view was sent to an address without a token and verifier; not loaded");
      return false;
    }
    // Set before the exchange, so a failed one is not tried again in this view either.
    m.view.exchanged = true;
    exchangeAndPost(self, *token, *verifier);
    // One address can bring the token and also be the closing address; then control goes on to the
    // closing step below.
    if (!closing) return true;
  }
  if (closing) {
    // Both values are copied out because closeTwitterView() resets the view that holds them.
    bool posted = m.view.posted;
    auto onSucess = m.view.onSucess;
    closeTwitterView(self);
    if (posted) {
      eng::showAlert("Twitter Tweet", "Your message was successfully tweeted on Twitter!", {"OK", "Log Out"},
                     [](int) {});
      if (onSucess) onSucess();
    }
    return false;
  }
  return true;
}

}  // namespace

TwitterGlobals& twitterGlobals() { return M().globals; }

std::string twitterEndpoint(const std::string& path) {
  // Read at each call. Trailing slashes are dropped because the paths passed in begin with one.
  std::string host = eng::setting("twitter.apiHost", "https://api.twitter.com");
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + path;
}

ShareRecord& load() {
  auto& m = M();
  if (m.record) return *m.record;
  if (!anim::loaded()) loadCommonFunctions();
  // Filled as a local and moved in at the end, so a record is stored only once it is complete.
  ShareRecord r;
  r.facebookAppID = eng::setting("facebook.appId");
  r.TwitterConsumerKey = eng::setting("twitter.consumerKey");
  r.TwitterConsumerSecret = eng::setting("twitter.consumerSecret");
  r.gameInfo = getGameInfo();
  m.record = std::move(r);
  return *m.record;
}

// References handed out by load() end here; the next load() builds a new record.
void resetForNewRun() {
  auto& m = M();
  m.record.reset();
  m.globals = TwitterGlobals{};
  m.view = TwitterView{};
}

void facebook(ShareRecord& self, const std::optional<FacebookOptions>& options) {
  // Each option that is set wins, even an empty text; only an absent one falls back to its
  // gameInfo entry.
  FacebookOptions o = options.value_or(FacebookOptions{});
  eng::social::GraphParams fields{
      {"message", o.message.value_or(entry(self, 4))}, {"description", o.description.value_or(entry(self, 7))},
      {"link", o.link.value_or(entry(self, 2))},       {"name", o.name.value_or(entry(self, 1))},
      {"caption", o.caption.value_or(entry(self, 6))}, {"picture", o.picture.value_or(entry(self, 5))},
  };
  if (self.facebookAppID.empty()) {
    eng::logLine("share: no Facebook app id is set (setting facebook.appId); nothing posted");
    return;
  }
  // fields is captured by copy, since the login may be answered after this function has returned.
  eng::social::client().login(
      self.facebookAppID, {"publish_stream", "offline_access"}, [fields](const eng::social::LoginEvent& e) {
        if (e.isError || e.phase != eng::social::LoginEvent::Login) return;
        eng::social::client().request("me/feed", "POST", fields, [](const eng::social::RequestEvent& r) {
          if (r.isError) return;  // a failed post shows nothing and changes nothing
          // Read inside the callback, so values saved while the post was under way are not
          // overwritten with older ones.
          anim::GameData d = anim::readGameData();
          d.fbCount = 1;
          anim::writeGameData(d);
          eng::showAlert("Facebook Post", "Your message was successfully published on Facebook wall!",
                         {"OK", "Log Out"}, [](int button) {
                           // Buttons count from 1, so 2 is "Log Out".
                           if (button == 2) eng::social::client().logout();
                         });
        });
      });
}

void twitter(ShareRecord& self, const std::optional<TwitterOptions>& options) {
  auto& m = M();
  // Done before the key check, so an earlier view goes away even when no new one can be shown.
  closeTwitterView(self);
  if (self.TwitterConsumerKey.empty() || self.TwitterConsumerSecret.empty()) {
    eng::logLine("share: the Twitter consumer key and secret are not set (settings twitter.consumerKey, "
                 "twitter.consumerSecret); nothing shown");
    return;
  }
  self.twitterGroup = buildTwitterView(self);
  TwitterOptions o = options.value_or(TwitterOptions{});
  // The view's fields must be set before the popup opens, because its listener compares the id and
  // the authorise page.
  m.view.id = m.nextViewId++;
  m.view.status = o.message.value_or(entry(self, 8));
  m.view.onSucess = o.onSucess;
  m.view.authorizePage = twitterEndpoint("/oauth/authorize");

  oauth::Client client;
  oauth::TokenReply req = client.requestToken(self.TwitterConsumerKey, self.TwitterConsumerSecret, "",
                                              twitterEndpoint("/oauth/request_token"));
  auto& gl = m.globals;
  gl.twitter_request = req.http.body;
  gl.twitter_request_token = req.token;
  gl.twitter_request_token_secret = req.tokenSecret;
  self.twitter_request_token = req.token;
  if (!req.ok()) eng::logLine("share: Twitter did not grant a request token (" + statusText(req.http.status) + ")");

  ShareRecord* rec = &self;
  int viewId = m.view.id;
  // The popup starts at y 30, directly below the 30-high header, and so leaves the close button
  // uncovered.
  eng::showWebPopup(0, 30, eng::kStageWidth, 290, oauth::Client::authorizeAddress(m.view.authorizePage, req.token),
                    [rec, viewId](const std::string& url) { return twitterAddress(*rec, viewId, url); });
}

void email(ShareRecord&, const std::optional<EmailOptions>& options) {
  // Absent options become empty texts here, with no fallback to gameInfo.
  EmailOptions o = options.value_or(EmailOptions{});
  eng::mail::Composition c;
  c.subject = o.subject.value_or("");
  c.body = o.body.value_or("");
  c.isBodyHtml = true;
  eng::mail::showComposer(c);
}

}  // namespace share
