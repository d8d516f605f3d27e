// Between the application runner and the two back ends (not for game code).
#pragma once

#include "app.h"

namespace eng {
// The window back end: runs until exit. Returns the exit status.
int runWindow(const AppOptions& opt);
}  // namespace eng
