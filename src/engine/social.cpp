/*
 * Hands out the social client through client(): the installed one, or else a desktop fallback that
 * refuses. The fallback runs the callback before login or request returns, so callers must be
 * ready for that.
 */
#include "engine/social.h"

#include "engine/runtime.h"

namespace eng::social {

namespace {

class DesktopClient : public Client {
 public:
  void login(const std::string&, const std::vector<std::string>&,
             std::function<void(const LoginEvent&)> onEvent) override {
    logLine("social: log-in is not available on this desktop");
    trace("social login unavailable");
    if (onEvent) onEvent(LoginEvent{LoginEvent::LoginFailed, true, "log-in is not available"});
  }
  void request(const std::string&, const std::string&, const GraphParams&,
               std::function<void(const RequestEvent&)> onDone) override {
    if (onDone) onDone(RequestEvent{true, "not logged in"});
  }
  void logout() override {}
};

std::shared_ptr<Client>& installed() {
  static std::shared_ptr<Client> c;
  return c;
}

}  // namespace

// The reference does not own the client: installClient may destroy it, so fetch it again for each
// use.
Client& client() {
  static DesktopClient desktop;
  auto& c = installed();
  return c ? *c : desktop;
}

void installClient(std::shared_ptr<Client> c) { installed() = std::move(c); }

}  // namespace eng::social
