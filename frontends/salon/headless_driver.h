// The headless driver: runs the game on a virtual clock (frames of exactly 1/60 s) from a
// script and writes the event trace as JSON Lines. The screen is composed only when a
// `shot` asks for it (or every frame with --draw-every-frame).
#pragma once

#include <string>

#include "frontends/host/options.h"

// Runs the game headless; returns the process exit status (2 for a bad script).
int runHeadless(const Options& options);

// The script run when none is given: a short tour that writes screenshots.
std::string demoScript();
