// A small OAuth 1.0 status service on 127.0.0.1 for tests, shaped like the
// one the share module talks to: request token, access token and a status
// update, each checked for a correct HMAC-SHA1 signature on the server side.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/http_test_server.h"
#include "engine/oauth.h"

namespace testsupport {

// Runs the server side of a three-step token exchange on a loopback server and records the
// outcome. Each request reaches handle() on the server's thread; it picks the token secret that
// step must be signed with, lets verify() recompute the signature, then either counts a refusal or
// logs the path and sends the next credentials. Tests read the results from their own thread, so
// mu_ guards the counter, the flag and the lists. The public credential strings have no such
// guard, so change them only before sending requests.
class FakeOAuthService {
 public:
  // Values with characters that must be encoded on the wire.
  std::string consumerKey = "ck0123456789abcdefghi";
  std::string consumerSecret = "cs0123456789abcdefghijklmnopqrstuvwxyzABCD";
  std::string requestToken = "req+tok/1";
  std::string requestSecret = "req secret";
  std::string verifier = "ver=1 2";
  std::string accessToken = "42-acc&tok";
  std::string accessSecret = "acc/secret";
  std::string userId = "42";
  std::string screenName = "tarvello game";

  FakeOAuthService() : server_([this](const HttpRequest& rq) { return handle(rq); }) {}

  std::string base() const { return server_.base(); }
  bool running() const { return server_.running(); }
  std::vector<HttpRequest> requests() { return server_.requests(); }

  void setUpdateFails(bool fails) {
    std::lock_guard<std::mutex> g(mu_);
    updateFails_ = fails;
  }
  // Counts each call of refuse(), so a missing callback, a wrong token or a wrong verifier adds to
  // it just as a bad signature does; 404 and 405 replies do not.
  int badSignatures() {
    std::lock_guard<std::mutex> g(mu_);
    return badSignatures_;
  }
  std::vector<std::string> statuses() {
    std::lock_guard<std::mutex> g(mu_);
    return statuses_;
  }
  // Paths of the requests whose signature checked out, in order.
  std::vector<std::string> goodPaths() {
    std::lock_guard<std::mutex> g(mu_);
    return goodPaths_;
  }

 private:
  using Params = eng::oauth::Params;

  // Recomputes the signature from what arrived; false when it does not match.
  bool verify(const HttpRequest& rq, const std::string& tokenSecret, Params& oauth) {
    // The server stores header names in lower case, so the name looked up here must be lower case
    // too.
    auto it = rq.headers.find("authorization");
    if (it == rq.headers.end()) return false;
    oauth = eng::oauth::parseAuthorizationHeader(it->second);
    auto sig = eng::oauth::pairValue(oauth, "oauth_signature");
    if (!sig) return false;
    // The signature covers the decoded body pairs and the header's parameters except the signature
    // itself. Query parameters are not added here, because rq.target still carries them in the
    // address passed below.
    Params forBase = eng::oauth::splitPairs(rq.body);
    for (auto& kv : oauth)
      if (kv.first != "oauth_signature") forBase.push_back(kv);
    std::string expect = eng::oauth::hmacSha1Base64(
        eng::oauth::signingKey(consumerSecret, tokenSecret),
        eng::oauth::signatureBaseString(rq.method, base() + rq.target, forBase));
    // A parameter that is absent compares unequal to the string, so it is refused like a wrong
    // one.
    return expect == *sig && eng::oauth::pairValue(oauth, "oauth_consumer_key") == consumerKey &&
           eng::oauth::pairValue(oauth, "oauth_signature_method") == "HMAC-SHA1";
  }

  HttpReply refuse(int status, const std::string& why) {
    std::lock_guard<std::mutex> g(mu_);
    ++badSignatures_;
    return HttpReply{status, why};
  }
  void accepted(const std::string& path) {
    std::lock_guard<std::mutex> g(mu_);
    goodPaths_.push_back(path);
  }

  HttpReply handle(const HttpRequest& rq) {
    using eng::oauth::percentEncode;
    Params oauth;
    std::string path = rq.path();
    if (rq.method != "POST") return HttpReply{405, "POST only"};
    if (path == "/oauth/request_token") {
      // verify() fills oauth, so it has to stand first: the callback lookup reads what it parsed.
      if (!verify(rq, "", oauth) || !eng::oauth::pairValue(oauth, "oauth_callback")) return refuse(401, "bad signature");
      accepted(path);
      // The values are encoded because the client decodes the pairs: req+tok/1 travels as
      // req%2Btok%2F1, while a bare + would arrive as a space.
      return HttpReply{200, "oauth_token=" + percentEncode(requestToken) + "&oauth_token_secret=" +
                                percentEncode(requestSecret) + "&oauth_callback_confirmed=true"};
    }
    if (path == "/oauth/access_token") {
      if (!verify(rq, requestSecret, oauth) || eng::oauth::pairValue(oauth, "oauth_token") != requestToken ||
          eng::oauth::pairValue(oauth, "oauth_verifier") != verifier)
        return refuse(401, "bad signature or verifier");
      accepted(path);
      return HttpReply{200, "oauth_token=" + percentEncode(accessToken) + "&oauth_token_secret=" +
                                percentEncode(accessSecret) + "&user_id=" + userId +
                                "&screen_name=" + percentEncode(screenName)};
    }
    if (path == "/1/statuses/update.json") {
      if (!verify(rq, accessSecret, oauth) || eng::oauth::pairValue(oauth, "oauth_token") != accessToken)
        return refuse(401, "{\"errors\":[{\"code\":32,\"message\":\"Could not authenticate you.\"}]}");
      accepted(path);
      // Taken only after accepted() has returned, since that locks mu_ itself and a std::mutex
      // cannot be locked twice by one thread.
      std::lock_guard<std::mutex> g(mu_);
      // Stored before updateFails_ is looked at, so a post answered with 403 still appears in
      // statuses() and goodPaths().
      statuses_.push_back(eng::oauth::pairValue(eng::oauth::splitPairs(rq.body), "status").value_or(""));
      if (updateFails_)
        return HttpReply{403, "{\"errors\":[{\"code\":187,\"message\":\"Status is a duplicate.\"}]}",
                         "application/json"};
      return HttpReply{200, "{\"id_str\":\"1001\",\"text\":\"ok\"}", "application/json"};
    }
    return HttpReply{404, "not found"};
  }

  std::mutex mu_;
  bool updateFails_ = false;
  int badSignatures_ = 0;
  std::vector<std::string> statuses_;
  std::vector<std::string> goodPaths_;
  // Being last also means it is destroyed first, which joins the thread while the mutex and lists
  // used by handle() still exist.
  HttpTestServer server_;  // last: its thread starts when everything above exists
};

}  // namespace testsupport
