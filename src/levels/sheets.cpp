/*
 * Finds the sheet for a level number: a function set as override for that number is asked first,
 * then the switch of built-in sheets, and a number found in neither gives nullopt. The chosen
 * function runs anew on each lookup.
 */
#include "levels/sheets.h"

#include <map>

namespace lvl {

namespace {
// A static local is made at first use, so it is ready even for a call during another file's static
// initialisation.
std::map<int, std::function<std::optional<Sheet>()>>& overrides() {
  static std::map<int, std::function<std::optional<Sheet>()>> m;
  return m;
}
}  // namespace

// An empty function takes the override away again; a second one for the same number replaces the
// first.
void setSheetOverride(int number, std::function<std::optional<Sheet>()> make) {
  if (make) overrides()[number] = std::move(make);
  else overrides().erase(number);
}

std::optional<Sheet> levelSheet(int number) {
  // An override decides alone: if it returns nullopt, the switch is not tried.
  if (auto it = overrides().find(number); it != overrides().end()) return it->second();
  switch (number) {
    case 1: return level1Sheet();
    case 2: return level2Sheet();
    case 3: return level3Sheet();
    case 4: return level4Sheet();
    case 5: return level5Sheet();
    case 6: return level6Sheet();
    case 7: return level7Sheet();
    case 8: return level8Sheet();
    case 9: return level9Sheet();
    case 10: return level10Sheet();
    case 11: return level11Sheet();
    case 12: return level12Sheet();
    case 13: return level13Sheet();
    case 14: return level14Sheet();
    case 15: return level15Sheet();
    case 16: return level16Sheet();
    case 17: return level17Sheet();
    case 18: return level18Sheet();
    case 20: return level20Sheet();
    case 19: return level19Sheet();
    case 21: return level21Sheet();
    case 26: return level26Sheet();
    case 22: return level22Sheet();
    case 23: return level23Sheet();
    case 24: return level24Sheet();
    case 25: return level25Sheet();
    case 29: return level29Sheet();
    case 32: return level32Sheet();
    case 35: return level35Sheet();
    default: return std::nullopt;
  }
}

}  // namespace lvl
