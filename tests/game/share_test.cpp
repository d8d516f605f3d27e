// The share module: the wall post with a test client, the Twitter view and
// its token dance against a loopback service, and the prepared mail.
#include <gtest/gtest.h>

#include "engine/fake_oauth_service.h"
#include "engine/social.h"
#include "engine/webview.h"
#include "services/common_functions.h"
#include "services/share.h"
#include "support/game_fixture.h"

namespace {

// A social client that records what it was asked and answers as told.
struct FakeSocial : eng::social::Client {
  // The two flags pick the answers and have to be set before the client is used. Both answers are
  // given inside the call that asks for them, so by the time share::facebook returns the whole
  // post has run and a test can check it without running frames.
  bool loginOk = true, requestOk = true;
  std::string appId;
  std::vector<std::string> permissions;
  std::string path, method;
  eng::social::GraphParams params;
  int requests = 0, logouts = 0;
  void login(const std::string& id, const std::vector<std::string>& perms,
             std::function<void(const eng::social::LoginEvent&)> cb) override {
    appId = id;
    permissions = perms;
    if (loginOk)
      cb({eng::social::LoginEvent::Login, false, ""});
    else
      cb({eng::social::LoginEvent::LoginFailed, true, "no"});
  }
  // The first member of the event is true on failure, hence the negated flag. The text after it is
  // the reply body: a post id on success, an error object otherwise.
  void request(const std::string& p, const std::string& m, const eng::social::GraphParams& ps,
               std::function<void(const eng::social::RequestEvent&)> cb) override {
    ++requests;
    path = p;
    method = m;
    params = ps;
    cb({!requestOk, requestOk ? "{\"id\":\"1_2\"}" : "{\"error\":{}}"});
  }
  void logout() override { ++logouts; }
};

// The share module keeps its state outside the fixture: share::load() hands out the same record
// each time. SetUp and TearDown therefore both reset it, so that neither an earlier suite nor the
// next one sees tokens or a view from this test.
class ShareTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    share::resetForNewRun();
  }
  // Undoes SetUp in reverse: the installed client and an open web view are engine state that would
  // outlive the test, so they go before the base fixture is taken down.
  void TearDown() override {
    eng::social::installClient(nullptr);
    eng::cancelWebPopup();
    share::resetForNewRun();
    GameTest::TearDown();
  }
  // The documents folder's settings.json overrides the shipped one.
  void useSettings(const nlohmann::json& j) { putDoc("settings.json", j.dump()); }
};

}  // namespace

TEST_F(ShareTest, WallPostDefaultsAndSuccessSetsFbCountOnly) {
  useSettings({{"facebook.appId", "1234567890"}});
  startToMenu();
  auto fake = std::make_shared<FakeSocial>();
  eng::social::installClient(fake);
  // A copy of the saved record from before the post. Further down fbCount is set back to 0 in the
  // new copy, so one comparison covers all the other keys at once.
  nlohmann::json before = docJson("game-data.txt");
  ASSERT_EQ(before["fbCount"], 0);

  share::ShareRecord& rec = share::load();
  EXPECT_EQ(&rec, &share::load());
  // Just the message is given, so the description, link, name, caption and picture checked below
  // are the defaults, three of them taken from getGameInfo(). The parameters are compared as a
  // whole, so an extra or a lost one fails too.
  share::facebook(rec, share::FacebookOptions{.message = "Custom message"});

  EXPECT_EQ(fake->appId, "1234567890");
  EXPECT_EQ(fake->permissions, (std::vector<std::string>{"publish_stream", "offline_access"}));
  EXPECT_EQ(fake->path, "me/feed");
  EXPECT_EQ(fake->method, "POST");
  auto info = getGameInfo();
  EXPECT_EQ(fake->params, (eng::social::GraphParams{{"message", "Custom message"},
                                                    {"description", info[6]},
                                                    {"link", info[1]},
                                                    {"name", "Tarvello"},
                                                    {"caption", " "},
                                                    {"picture", info[4]}}));

  nlohmann::json after = docJson("game-data.txt");
  EXPECT_EQ(after["fbCount"], 1);
  after["fbCount"] = 0;
  EXPECT_EQ(after, before);  // every other key unchanged
  auto alert = eng::openAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Facebook Post");
  EXPECT_EQ(alert->message, "Your message was successfully published on Facebook wall!");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"OK", "Log Out"}));
  // Alert buttons count from 1: answer 2 is "Log Out", which has to reach the client's logout().
  eng::answerAlert(2);
  EXPECT_EQ(fake->logouts, 1);
}

TEST_F(ShareTest, WallPostErrorsShowNothingAndChangeNothing) {
  useSettings({{"facebook.appId", "1234567890"}});
  startToMenu();
  share::ShareRecord& rec = share::load();
  struct Case {
    const char* what;
    bool install, loginOk, requestOk;
  };
  // Each case stops the post one stage later: no client at all, then a refused log-in, then a
  // failed request after a good log-in. In the first case the other two flags have no effect, as
  // the fake is never installed.
  for (auto c : {Case{"desktop client: log-in not available", false, true, true},
                 Case{"log-in refused", true, false, true}, Case{"graph request error", true, true, false}}) {
    auto fake = std::make_shared<FakeSocial>();
    fake->loginOk = c.loginOk;
    fake->requestOk = c.requestOk;
    eng::social::installClient(c.install ? fake : nullptr);
    // Compared as raw text and not as parsed JSON, so a changed layout or key order would show as
    // well as a changed value.
    std::string before = docText("game-data.txt");
    share::facebook(rec);
    EXPECT_FALSE(eng::alertOpen()) << c.what;
    EXPECT_EQ(docText("game-data.txt"), before) << c.what;
  }
}

class TwitterTest : public ShareTest {
 protected:
  testsupport::FakeOAuthService svc;
  const std::string closeAddress = "https://close.example/done";

  // The order matters: the service has to be running before its address can go into the settings,
  // and the settings are written before the game starts. The API host ends in a slash, yet the
  // expected paths below have a single one, so the module must add its paths without a leading
  // slash.
  void SetUp() override {
    ShareTest::SetUp();
    ASSERT_TRUE(svc.running());
    useSettings({{"twitter.consumerKey", svc.consumerKey},
                 {"twitter.consumerSecret", svc.consumerSecret},
                 {"twitter.apiHost", svc.base() + "/"},
                 {"twitter.closeAddress", closeAddress}});
    startToMenu();
  }
  // The address the service's page sends the view to once the player allowed access.
  std::string callbackAddress() const {
    // The token holds characters with a meaning of their own in a query, such as the plus sign
    // that shows as %2B in the authorisation address. Unencoded, it could be read back as a space
    // and no longer match.
    return "https://cb.example/ok?oauth_token=" + eng::oauth::percentEncode(svc.requestToken) +
           "&oauth_verifier=" + eng::oauth::percentEncode(svc.verifier);
  }
  // Counts over the whole stage instead of looking up one object, so a second view left behind by
  // a repeated call is noticed.
  int twitterGroups() {
    int n = 0;
    testsupport::forEachObject(&eng::stage(), [&](eng::DisplayObject* o) { n += o->name == "twitterGroup"; });
    return n;
  }
};

TEST_F(TwitterTest, TokenDancePostsSignedStatusAndTweetAlertOnClose) {
  // Capturing starts before the first call to the module, so the search for secrets at the end
  // covers the complete exchange.
  testing::internal::CaptureStderr();
  share::ShareRecord& rec = share::load();
  int succeeded = 0;
  // The space, colon, ampersand and percent sign must all be encoded in the signed request. The
  // service has to get the same text back and find the signature good.
  share::twitter(rec, share::TwitterOptions{.message = "Tarvello & me: 100% stopped!", .onSucess = [&] { ++succeeded; }});

  // The view: header, title, close button; the authorisation page in the web view.
  EXPECT_EQ(imagesShown("images/header-bg.png"), 1);
  EXPECT_NE(button("closeButton"), nullptr);
  ASSERT_TRUE(eng::webPopupOpen());
  EXPECT_EQ(eng::webPopupAddress(), svc.base() + "/oauth/authorize?oauth_token=req%2Btok%2F1");
  auto& gl = share::twitterGlobals();
  EXPECT_EQ(gl.twitter_request_token, svc.requestToken);
  EXPECT_EQ(gl.twitter_request_token_secret, svc.requestSecret);
  EXPECT_EQ(rec.twitter_request_token, svc.requestToken);

  // This one navigation does the rest of the work: the request token is exchanged for an access
  // token and the status is posted with it, all before the call returns. The paths checked next
  // must come in that order.
  EXPECT_TRUE(eng::navigateWebPopup(callbackAddress()));
  EXPECT_EQ(svc.goodPaths(),
            (std::vector<std::string>{"/oauth/request_token", "/oauth/access_token", "/1/statuses/update.json"}));
  EXPECT_EQ(svc.badSignatures(), 0);
  EXPECT_EQ(svc.statuses(), std::vector<std::string>{"Tarvello & me: 100% stopped!"});
  EXPECT_EQ(gl.access_token, svc.accessToken);
  EXPECT_EQ(gl.access_token_secret, svc.accessSecret);
  EXPECT_EQ(gl.user_id, "42");
  EXPECT_EQ(gl.screen_name, "tarvello game");
  // Posting alone announces nothing; the alert waits until the page reaches the close address.
  EXPECT_FALSE(eng::alertOpen());
  // The same pairs again do not post a second time.
  EXPECT_TRUE(eng::navigateWebPopup(callbackAddress()));
  EXPECT_EQ(svc.statuses().size(), 1u);

  // The close address is recognised with a query behind it as well. False means that the view does
  // not load the address.
  EXPECT_FALSE(eng::navigateWebPopup(closeAddress + "?x=1"));  // never loaded
  auto alert = eng::openAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Twitter Tweet");
  EXPECT_EQ(alert->message, "Your message was successfully tweeted on Twitter!");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"OK", "Log Out"}));
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(twitterGroups(), 0);
  EXPECT_FALSE(eng::webPopupOpen());
  EXPECT_EQ(rec.twitterGroup, nullptr);

  // No key, secret or token reached the console or the trace.
  std::string console = testing::internal::GetCapturedStderr();
  std::string traceText;
  for (auto& l : traceLines()) traceText += l + "\n";
  // The access secret is searched for in its encoded form too, since that form would slip past a
  // search for the raw text. The request token is not in the list, as it is part of the address
  // the view opens.
  for (const std::string& secret : {svc.consumerKey, svc.consumerSecret, svc.requestSecret, svc.accessToken,
                                    svc.accessSecret, eng::oauth::percentEncode(svc.accessSecret)}) {
    EXPECT_EQ(console.find(secret), std::string::npos) << "console shows a secret";
    EXPECT_EQ(traceText.find(secret), std::string::npos) << "trace shows a secret";
  }
}

TEST_F(TwitterTest, FailedStatusUpdateShowsNoAlert) {
  svc.setUpdateFails(true);
  share::ShareRecord& rec = share::load();
  int succeeded = 0;
  share::twitter(rec, share::TwitterOptions{.onSucess = [&] { ++succeeded; }});
  EXPECT_TRUE(eng::navigateWebPopup(callbackAddress()));
  // The service lists a status it received even when it answers with a failure, so one entry here
  // shows that the post was tried, not that it succeeded.
  ASSERT_EQ(svc.statuses().size(), 1u);
  EXPECT_EQ(svc.statuses()[0], getGameInfo()[7]);  // the default status text
  EXPECT_FALSE(eng::navigateWebPopup(closeAddress));
  EXPECT_FALSE(eng::alertOpen());
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(twitterGroups(), 0);  // the view still goes away
  // Nor when the page reaches the close address without any authorisation.
  share::twitter(rec);
  EXPECT_FALSE(eng::navigateWebPopup(closeAddress));
  EXPECT_FALSE(eng::alertOpen());
}

TEST_F(TwitterTest, AddressesWithoutTheExpectedPairsAreRefused) {
  share::ShareRecord& rec = share::load();
  share::twitter(rec);
  // In turn: no verifier, both values empty, a name without a value, the name in the path instead
  // of the query, and a broken percent escape with a verifier that has no value.
  for (const char* bad : {"https://cb.example/ok?oauth_token=abc", "https://cb.example/ok?oauth_token=&oauth_verifier=",
                          "https://cb.example/ok?oauth_token", "https://cb.example/oauth_token?", "https://cb.example/ok?oauth_token=%zz&oauth_verifier"}) {
    EXPECT_FALSE(eng::navigateWebPopup(bad)) << bad;
  }
  EXPECT_EQ(svc.goodPaths(), std::vector<std::string>{"/oauth/request_token"});  // no exchange was tried
  EXPECT_TRUE(eng::webPopupOpen());
  EXPECT_TRUE(eng::navigateWebPopup("https://twitter.example/other/page"));  // other addresses load

  // A second call replaces the first view; the close button removes it.
  share::twitter(rec);
  EXPECT_EQ(twitterGroups(), 1);
  tapButton("closeButton");
  EXPECT_EQ(twitterGroups(), 0);
  EXPECT_FALSE(eng::webPopupOpen());
  EXPECT_FALSE(eng::alertOpen());
}

TEST_F(ShareTest, TwitterWithoutConsumerKeyShowsNothing) {
  startToMenu();
  // With no key the module stops before it builds anything, so the close button is missing as well
  // as the web view.
  share::twitter(share::load());  // the shipped settings carry no key
  EXPECT_FALSE(eng::webPopupOpen());
  EXPECT_EQ(button("closeButton"), nullptr);
}

TEST_F(ShareTest, EmailOpensTheMailtoAddress) {
  startToMenu();
  share::ShareRecord& rec = share::load();
  // The body carries its own question mark, equals sign and ampersand. Left as they are, "&b=2"
  // would end the body and begin a new mail field; encoded as %26b%3D2 it stays inside. Spaces
  // become %20.
  share::email(rec, share::EmailOptions{.subject = "Try Tarvello", .body = "<a href=\"x?a=1&b=2\">Get it</a>"});
  EXPECT_TRUE(traced("url mailto:?subject=Try%20Tarvello&body=%3Ca%20href%3D%22x%3Fa%3D1%26b%3D2%22%3EGet%20it%3C%2Fa%3E"));
  // Without options the address has no question mark and no empty fields. The first mail is still
  // in the trace, so the last matching line is the one to check.
  share::email(rec);
  EXPECT_EQ(traceWith("url mailto:").back(), "url mailto:");
}
