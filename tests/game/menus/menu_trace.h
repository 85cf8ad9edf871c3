// The menus' own trace readers and the script pieces that bring the game to a screen; `tree`
// dumps, marks and states are read through scene_trace. Shared by the menu scenario tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/salon_run.h"
#include "tests/support/scene_trace.h"

using namespace scene_trace;
using Json = scene_trace::json;

// One frame of the virtual clock, and the slack a timed check allows around a moment.
inline constexpr double kFrame = 1.0 / 60;
inline constexpr double kSlack = 2.5 * kFrame;

// Play is tapped at 4.5 s; the loading screen starts 0.4 s later.
inline const std::string kPlay = "wait 4.5\ntap 623 424\n";
// On the selection screen, with its back key on (it starts at about 9.9 s).
inline const std::string kToSelection = kPlay + "wait 7\n";
// In the spa, entered from the centre card at about 12.1 s.
// The spa ignores touches for its first second; it opens 0.6 s after the card is touched.
inline const std::string kToSpa = kToSelection + "tap 384 512\nwait 1.7\n";

// One scene change: a new screen of class `to` was created at `t`, the start of the fade
// into it, or the moment it became the running scene when it came without one.
struct SceneChange {
    double t;
    std::string to;
    bool fade;
};
// Every scene change of the run, in order.
std::vector<SceneChange> sceneChanges(const SalonRun& run);

// When a screen of class `cls` was created: the `nth` change to it (0-based).
double screenStart(const SalonRun& run, const std::string& cls, size_t nth = 0);
