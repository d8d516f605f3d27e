/*
 * Keeps one sheet-making function per level number and calls it anew at each lookup, after first
 * consulting a separate table of overrides.
 */
#include "level/sheet_registry.h"

#include <array>
#include <cstdio>
#include <map>

namespace lvl {

namespace {
// Function-local, so the registrations made while the program starts up
// find them whatever the order of the files.
std::array<Sheet (*)(), 51>& sheets() {
  // 51 slots let the level number be the index: level 50 uses a[50], and slot 0 stays null.
  static std::array<Sheet (*)(), 51> a{};
  return a;
}
std::map<int, std::function<std::optional<Sheet>()>>& overrides() {
  static std::map<int, std::function<std::optional<Sheet>()>> m;
  return m;
}
}  // namespace

bool registerSheet(int number, Sheet (*make)()) {
  if (number < 1 || number > 50 || !make) {
    std::fprintf(stderr, "level sheets: level %d is not 1 to 50; its sheet is not registered\n", number);
    return false;
  }
  if (sheets()[number]) {
    std::fprintf(stderr, "level sheets: level %d has a sheet already; the second one is refused\n", number);
    return false;
  }
  sheets()[number] = make;
  return true;
}

void setSheetOverride(int number, std::function<std::optional<Sheet>()> make) {
  if (make) overrides()[number] = std::move(make);
  else overrides().erase(number);
}

std::optional<Sheet> levelSheet(int number) {
  // An override wins even when it returns nothing; the registered sheet is not tried then.
  if (auto it = overrides().find(number); it != overrides().end()) return it->second();
  // The range test comes first because the array's [] checks no bounds.
  if (number < 1 || number > 50 || !sheets()[number]) return std::nullopt;
  return sheets()[number]();
}

}  // namespace lvl
