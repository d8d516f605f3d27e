#include "engine/mail.h"

#include <cctype>

#include "engine/platform.h"

namespace eng::mail {

namespace {
// RFC 6068: everything but the unreserved characters is encoded; "@" stays
// in addresses.
std::string encode(const std::string& text, bool address) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (address && c == '@')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string mailtoAddress(const Composition& c) {
  std::string out = "mailto:";
  for (size_t i = 0; i < c.to.size(); ++i) {
    if (i) out += ',';
    out += encode(c.to[i], true);
  }
  std::string query;
  if (!c.subject.empty()) query += "subject=" + encode(c.subject, false);
  if (!c.body.empty()) query += std::string(query.empty() ? "" : "&") + "body=" + encode(c.body, false);
  if (!query.empty()) out += "?" + query;
  return out;
}

std::string showComposer(const Composition& c) {
  // A mailto: body is plain text to most mail programs; HTML marks go as they are.
  std::string address = mailtoAddress(c);
  openUrl(address);
  return address;
}

}  // namespace eng::mail
