// The OAuth 1.0 signing pieces, checked against the worked example of
// RFC 5849 (sections 3.4.1.1 and 3.4.2), plus encoding and pair splitting.
#include <gtest/gtest.h>

#include "engine/fake_oauth_service.h"
#include "engine/oauth.h"

using namespace eng::oauth;

namespace {

// The request of the worked example: query on the address, a form body of
// "c2&a3=2+q", and the protocol parameters of its Authorization header.
const char* kUrl = "http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b";
Params exampleParams() {
  Params p = splitPairs("c2&a3=2+q");
  Params oauth = parseAuthorizationHeader(
      "OAuth realm=\"Example\", oauth_consumer_key=\"9djdj82h48djs9d2\", oauth_token=\"kkk9d7dh3k39sjv7\", "
      "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131201\", oauth_nonce=\"7d8f3e4a\"");
  p.insert(p.end(), oauth.begin(), oauth.end());
  return p;
}

}  // namespace

TEST(OAuthSigning, RfcWorkedExampleBaseStringAndSignature) {
  EXPECT_EQ(signatureBaseString("POST", kUrl, exampleParams()),
            "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540%3D"
            "%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3DHMAC-"
            "SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");
  std::string key = signingKey("j49sk3j29djd", "dh893hdasih9");
  EXPECT_EQ(key, "j49sk3j29djd&dh893hdasih9");
  // The RFC's published signature was computed over the same request sent as
  // GET (a known erratum of the example); the POST request signs to the value
  // that any HMAC-SHA1 tool gives for the base string above.
  EXPECT_EQ(hmacSha1Base64(key, signatureBaseString("GET", kUrl, exampleParams())),
            percentDecode("bYT5CMsGcbgUdFHObYMEfcx6bsw%3D", false));
  EXPECT_EQ(hmacSha1Base64(key, signatureBaseString("POST", kUrl, exampleParams())), "r6/TJjbCOr97/+UU0NsvSne7s5g=");
}

TEST(OAuthSigning, EncodingAndBaseUri) {
  struct Case { const char* in; const char* out; };
  for (auto c : {Case{"abcXYZ019-._~", "abcXYZ019-._~"}, Case{"a b+c&d=e/f", "a%20b%2Bc%26d%3De%2Ff"},
                 Case{"\xC3\xA9", "%C3%A9"}, Case{"*!'()", "%2A%21%27%28%29"}}) {
    EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
    EXPECT_EQ(percentDecode(c.out), c.in) << c.out;
  }
  EXPECT_EQ(percentDecode("100%"), "100%");  // a stray % stays
  EXPECT_EQ(percentDecode("%zz+%41"), "%zz A");
  EXPECT_EQ(baseStringUri("HTTP://EXAMPLE.COM:80/r%20v/X?id=123"), "http://example.com/r%20v/X");
  EXPECT_EQ(baseStringUri("https://www.example.net:8080/?q=1"), "https://www.example.net:8080/");
  EXPECT_EQ(baseStringUri("https://api.example.com:443"), "https://api.example.com/");
}

TEST(OAuthSigning, SplitPairsDecodesAndSkipsBrokenText) {
  Params p = splitPairs("oauth_token=ab%2Bc&oauth_verifier=x%20y&screen_name=a+b&empty=&=v&&flag");
  EXPECT_EQ(pairValue(p, "oauth_token"), "ab+c");
  EXPECT_EQ(pairValue(p, "oauth_verifier"), "x y");
  EXPECT_EQ(pairValue(p, "screen_name"), "a b");
  EXPECT_EQ(pairValue(p, "empty"), "");
  EXPECT_EQ(pairValue(p, "flag"), "");
  EXPECT_FALSE(pairValue(p, "missing").has_value());
  EXPECT_TRUE(splitPairs("").empty());
  EXPECT_EQ(queryOf("https://h/p?a=1&b=2#frag"), "a=1&b=2");
  EXPECT_EQ(queryOf("https://h/p"), "");
}

TEST(OAuthSigning, SignedParamsCarryTokenAndVerifyWithSecrets) {
  Credentials creds{"key", "secret", "tok", "toksecret"};
  Params body{{"status", "Hello Ladies + Gentlemen, a signed OAuth request!"}};
  Params oauth = signedOAuthParams("POST", "https://api.example.com/1/statuses/update.json", body, creds,
                                   {}, "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg", 1318622958);
  EXPECT_EQ(pairValue(oauth, "oauth_token"), "tok");
  EXPECT_EQ(pairValue(oauth, "oauth_version"), "1.0");
  EXPECT_EQ(oauth.back().first, "oauth_signature");
  // The receiving side recomputes the signature from what it got.
  Params seen = parseAuthorizationHeader(authorizationHeader(oauth, "Example"));
  std::string sig = *pairValue(seen, "oauth_signature");
  Params forBase = body;
  for (auto& kv : seen)
    if (kv.first != "oauth_signature") forBase.push_back(kv);
  EXPECT_EQ(hmacSha1Base64(signingKey("secret", "toksecret"),
                           signatureBaseString("POST", "https://api.example.com/1/statuses/update.json", forBase)),
            sig);
  EXPECT_NE(hmacSha1Base64(signingKey("secret", "other"),
                           signatureBaseString("POST", "https://api.example.com/1/statuses/update.json", forBase)),
            sig);
}

// The whole token dance over real HTTP (libcurl) against a loopback service.
TEST(OAuthClient, TokenDanceAndSignedPostAgainstLoopbackService) {
  testsupport::FakeOAuthService svc;
  ASSERT_TRUE(svc.running());
  Client client;
  TokenReply req = client.requestToken(svc.consumerKey, svc.consumerSecret, "", svc.base() + "/oauth/request_token");
  ASSERT_TRUE(req.ok()) << req.http.status << " " << req.http.body;
  EXPECT_EQ(req.token, svc.requestToken);  // decoded from the reply
  EXPECT_EQ(req.tokenSecret, svc.requestSecret);
  EXPECT_EQ(Client::authorizeAddress(svc.base() + "/oauth/authorize", req.token),
            svc.base() + "/oauth/authorize?oauth_token=req%2Btok%2F1");

  TokenReply acc = client.accessToken(req.token, svc.verifier, req.tokenSecret, svc.consumerKey, svc.consumerSecret,
                                      svc.base() + "/oauth/access_token");
  ASSERT_TRUE(acc.ok()) << acc.http.status << " " << acc.http.body;
  EXPECT_EQ(acc.token, svc.accessToken);
  EXPECT_EQ(pairValue(acc.pairs, "screen_name"), "tarvello game");

  HttpResponse up = client.signedRequest("POST", svc.base() + "/1/statuses/update.json",
                                         {{"status", "Tarvello & friends: 100% fun!"}},
                                         {svc.consumerKey, svc.consumerSecret, acc.token, acc.tokenSecret});
  EXPECT_EQ(up.status, 200);
  EXPECT_EQ(svc.badSignatures(), 0);
  EXPECT_EQ(svc.statuses(), std::vector<std::string>{"Tarvello & friends: 100% fun!"});

  // The wrong token secret is caught by the service.
  HttpResponse bad = client.signedRequest("POST", svc.base() + "/1/statuses/update.json", {{"status", "x"}},
                                          {svc.consumerKey, svc.consumerSecret, acc.token, "wrong"});
  EXPECT_EQ(bad.status, 401);
  EXPECT_EQ(svc.badSignatures(), 1);
}

TEST(OAuthClient, NoServiceGivesAnErrorNotACrash) {
  Client client;
  client.setTimeoutSeconds(2);
  // A port nobody listens on: bind one, learn its number, close it.
  int port;
  {
    testsupport::HttpTestServer s([](const testsupport::HttpRequest&) { return testsupport::HttpReply{}; });
    port = s.port();
  }
  TokenReply r = client.requestToken("k", "s", "", "http://127.0.0.1:" + std::to_string(port) + "/oauth/request_token");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.http.status, 0);
  EXPECT_FALSE(r.http.error.empty());
  EXPECT_EQ(r.token, "");
  // Only http and https are spoken.
  HttpResponse f = curlRequest("GET", "file:///etc/passwd", {}, "", 2);
  EXPECT_EQ(f.status, 0);
  EXPECT_TRUE(f.body.empty());
}
