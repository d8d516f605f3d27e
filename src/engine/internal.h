// Engine-internal links between the display list and the run time.
#pragma once

#include <string>

namespace eng {
class DisplayObject;
struct TouchEvent;
namespace detail {
// The stage and the overlay: the roots an object must hang from to be shown.
bool isRootGroup(const DisplayObject* o);
// An object (or a group with it) was removed: release its touch focus.
void objectRemoved(DisplayObject* o);
// Resets the display-tree side of the run time (used by initEngine).
void resetAlerts();
void resetScenes();
void resetPlatform();
// Input while an alert is open goes here alone.
void alertTouch(const TouchEvent& e);
void alertTap(double x, double y);
// Step 7 of the frame: the scene switch asked for during the frame.
void endOfFrameScenes();
// Reads the open file to its end, appending to `out`: 0, or the errno of
// the read that failed.
int readToEnd(int fd, std::string& out);
// Trace lines are kept but not printed while this is set (engine start-up).
extern bool quietTrace;
}  // namespace detail
}  // namespace eng
