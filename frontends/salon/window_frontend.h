// The window front end: the game in an SDL2 window, the mouse as the finger.
#pragma once

#include "frontends/salon/options.h"

// Runs the game in a window until it ends or the window closes; returns the exit status.
int runWindow(const Options& options);
