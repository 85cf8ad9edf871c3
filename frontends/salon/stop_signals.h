// Stopping cleanly on SIGTERM and SIGINT: the handlers only note which signal came (all a
// signal handler may safely do); the front end's loop asks stopSignal() between frames,
// finishes the frame under way, and with it any settings save it started, then returns. A
// second signal while stopping ends the process at once. Install once, from the main thread.
#pragma once

#include <string>

void catchStopSignals();
// The signal that asked the program to stop, or 0.
int stopSignal();
// The process exit status for a stop by `signal` (128 + its number) and its name for messages.
int stopStatus(int signal);
std::string stopSignalName(int signal);
