// The mail composer's mailto: address and the web view stand-in's listener.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/mail.h"
#include "engine/webview.h"

// Checks the mailto: text built from a composition, and how the web view asks its listener before
// loading an address. The listener's bool decides whether an address loads, and closing the view
// from inside the listener counts as a refusal.
TEST(MailComposer, MailtoAddressEncodesEveryPart) {
  struct Case {
    eng::mail::Composition c;
    const char* address;
  };
  // Recipients are joined by a bare comma and keep their @, while + becomes %2B. An empty subject
  // or body is left out, so a body alone follows the ? directly.
  const Case cases[] = {
      {{{}, "", "", false}, "mailto:"},
      {{{"a@b.example"}, "Hi", "", false}, "mailto:a@b.example?subject=Hi"},
      {{{}, "Tarvello & you?", "<b>Get it</b> now: 100%\nfun", true},
       "mailto:?subject=Tarvello%20%26%20you%3F&body=%3Cb%3EGet%20it%3C%2Fb%3E%20now%3A%20100%25%0Afun"},
      {{{"x@y.example", "z+q@w.example"}, "", "body only", false},
       "mailto:x@y.example,z%2Bq@w.example?body=body%20only"},
  };
  for (auto& c : cases) EXPECT_EQ(eng::mail::mailtoAddress(c.c), c.address);
}

class WebViewTest : public EngineTest {};

TEST_F(WebViewTest, ListenerSeesEveryAddressAndCanRefuse) {
  std::vector<std::string> seen;
  eng::showWebPopup(0, 30, 480, 290, "https://example.com/start", [&](const std::string& u) {
    seen.push_back(u);
    return u.find("refuse") == std::string::npos;
  });
  ASSERT_TRUE(eng::webPopupOpen());
  EXPECT_EQ(eng::webPopupAddress(), "https://example.com/start");
  EXPECT_TRUE(eng::navigateWebPopup("https://example.com/next"));
  EXPECT_FALSE(eng::navigateWebPopup("https://example.com/refuse"));
  EXPECT_EQ(eng::webPopupAddress(), "https://example.com/next");
  // The opening address is put to the listener too, which makes three: start, next and refuse.
  EXPECT_EQ(seen.size(), 3u);
  // The first address went to the system browser.
  int opened = 0;
  // Each comparison adds 0 or 1, so this counts matching lines and would notice a second opening.
  for (auto& l : eng::traceLines()) opened += l.find("url https://example.com/start") != std::string::npos;
  EXPECT_EQ(opened, 1);

  // A listener that closes the view while it is asked: the address does not load.
  eng::showWebPopup(0, 30, 480, 290, "https://example.com/a", [&](const std::string& u) {
    if (u.find("close") != std::string::npos) eng::cancelWebPopup();
    return true;
  });
  // The listener returns true here, yet the result is false because the view was closed during the
  // call.
  EXPECT_FALSE(eng::navigateWebPopup("https://example.com/close"));
  EXPECT_FALSE(eng::webPopupOpen());
  EXPECT_FALSE(eng::navigateWebPopup("https://example.com/after"));
}
