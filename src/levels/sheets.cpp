#include "levels/sheets.h"

#include <map>

namespace lvl {

namespace {
std::map<int, std::function<std::optional<Sheet>()>>& overrides() {
  static std::map<int, std::function<std::optional<Sheet>()>> m;
  return m;
}
}  // namespace

void setSheetOverride(int number, std::function<std::optional<Sheet>()> make) {
  if (make) overrides()[number] = std::move(make);
  else overrides().erase(number);
}

std::optional<Sheet> levelSheet(int number) {
  if (auto it = overrides().find(number); it != overrides().end()) return it->second();
  switch (number) {
    case 1: return level1Sheet();
    case 2: return level2Sheet();
    default: return std::nullopt;
  }
}

}  // namespace lvl
