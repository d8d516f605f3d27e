// Between the application runner and the two back ends (not for game code).
#pragma once

#include "app.h"

namespace eng {
// Starts SDL's video for the window. False, with what to tell the player, when
// it cannot start, or when SDL fell back to a driver that shows nothing (its
// off-screen or dummy one) because none of the displays named in the
// environment could be opened, and the user did not choose that driver.
bool openVideo(const AppOptions& opt, std::string& why);
// The window back end: runs until exit (opening the video first when
// openVideo has not). Returns the exit status.
int runWindow(const AppOptions& opt);
}  // namespace eng
