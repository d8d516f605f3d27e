// The social-wall client: log in with permissions, a graph request, log out.
// A desktop has no social-network SDK: the built-in client reports that
// log-in is not available, and nothing is ever posted. Tests (or a build
// with a real SDK) install a client of their own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng::social {

struct LoginEvent {
  enum Phase { Login, LoginFailed, LoginCancelled, Logout } phase = LoginFailed;
  bool isError = true;
  std::string message;
};

struct RequestEvent {
  bool isError = true;
  std::string response;  // the service's reply text
};

using GraphParams = std::map<std::string, std::string>;

class Client {
 public:
  virtual ~Client() = default;
  virtual void login(const std::string& appId, const std::vector<std::string>& permissions,
                     std::function<void(const LoginEvent&)> onEvent) = 0;
  virtual void request(const std::string& path, const std::string& method, const GraphParams& params,
                       std::function<void(const RequestEvent&)> onDone) = 0;
  virtual void logout() = 0;
};

// The installed client (the desktop one unless a client was installed).
Client& client();
// Installs a client; null puts the desktop one back.
void installClient(std::shared_ptr<Client> c);

}  // namespace eng::social
