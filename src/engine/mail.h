// The mail composer: a mailto: address with recipients, subject and body,
// opened in the system mail program.
#pragma once

#include <string>
#include <vector>

namespace eng::mail {

struct Composition {
  std::vector<std::string> to;
  std::string subject;  // empty: none
  std::string body;     // empty: none
  bool isBodyHtml = false;
};

// "mailto:to1,to2?subject=...&body=..." with every part percent-encoded.
std::string mailtoAddress(const Composition& c);
// Opens the address; returns it.
std::string showComposer(const Composition& c);

}  // namespace eng::mail
