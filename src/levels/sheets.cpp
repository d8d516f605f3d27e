#include "levels/sheets.h"

namespace lvl {

std::optional<Sheet> levelSheet(int number) {
  switch (number) {
    case 2: return level2Sheet();
    default: return std::nullopt;
  }
}

}  // namespace lvl
