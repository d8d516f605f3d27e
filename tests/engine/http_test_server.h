// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread, one request per
// connection, a handler that turns a request into a reply, and a record of
// every request it saw.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Listens on a free loopback port, serves connections one after another on a background thread and
// keeps a copy of the requests it handled. loop() waits for a connection and passes it to serve(),
// which reads up to the blank line, parses the head, reads the body by its Content-Length, calls
// the handler and writes the reply. The handler runs on the server's thread without mu_, which
// guards only seen_. If bind or listen fails there is no thread and fd_ stays -1, so check
// running() first.
struct HttpRequest {
  std::string method, target, body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string path() const { return target.substr(0, target.find('?')); }
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
};

class HttpTestServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  explicit HttpTestServer(Handler h) : handler_(std::move(h)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so tests running side by side do not collide;
    // getsockname() then tells which one it was.
    a.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { loop(); });
  }
  ~HttpTestServer() {
    // An idle loop sees the flag within about 20 ms, while a request in progress is finished
    // first. The socket is closed only after the join because the thread still polls it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool running() const { return fd_ >= 0; }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<HttpRequest> requests() {
    std::lock_guard<std::mutex> g(mu_);
    return seen_;
  }

 private:
  void loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The short timeout is what lets the loop look at stop_ again; an endless wait would hang
      // the destructor's join.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      serve(c);
      ::close(c);
    }
  }

  // Appends one chunk of up to 4096 bytes. Gives false after two seconds of silence, on an error,
  // or when the peer has closed.
  static bool readMore(int c, std::string& buf) {
    pollfd p{c, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return false;
    char tmp[4096];
    ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
    if (n <= 0) return false;
    buf.append(tmp, static_cast<size_t>(n));
    return true;
  }

  void serve(int c) {
    std::string buf;
    size_t end;
    // The head may come in several chunks, so the whole buffer is searched again after each.
    // Giving up here sends no reply and records nothing.
    while ((end = buf.find("\r\n\r\n")) == std::string::npos)
      if (!readMore(c, buf)) return;
    HttpRequest rq;
    std::string head = buf.substr(0, end);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    // For "POST /a HTTP/1.1" s1 is 4 and s2 is 7, which gives the method POST and the two
    // characters /a as target.
    size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
    rq.method = first.substr(0, s1);
    rq.target = first.substr(s1 + 1, s2 - s1 - 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      size_t e = head.find("\r\n", pos);
      std::string line = head.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        size_t v = line.find_first_not_of(' ', colon + 1);
        rq.headers[name] = v == std::string::npos ? "" : line.substr(v);
      }
      if (e == std::string::npos) break;
      pos = e + 2;
    }
    size_t want = rq.headers.count("content-length") ? std::stoul(rq.headers["content-length"]) : 0;
    // The read that completed the head may already have brought some of the body, so only the rest
    // is waited for.
    rq.body = buf.substr(end + 4);
    while (rq.body.size() < want) {
      std::string more;
      if (!readMore(c, more)) break;
      rq.body += more;
    }
    HttpReply rp = handler_(rq);
    {
      // Recorded before the reply goes out, so a client that has its answer will find its request
      // in requests().
      std::lock_guard<std::mutex> g(mu_);
      seen_.push_back(rq);
    }
    std::string out = "HTTP/1.1 " + std::to_string(rp.status) + " X\r\nContent-Type: " + rp.contentType +
                      "\r\nContent-Length: " + std::to_string(rp.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      rp.body;
    size_t sent = 0;
    while (sent < out.size()) {
      // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
      // into an error return instead of a SIGPIPE that would end the test process.
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mu_;
  std::vector<HttpRequest> seen_;
};

}  // namespace testsupport
