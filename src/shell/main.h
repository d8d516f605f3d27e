// The start-up module main: runs once when the application starts.
#pragma once

// Prepares the run (RunState, anim, the network flag, the application-event
// and Back-key listeners, the ad service) and switches to loadmenu.
void gameStartUp();
