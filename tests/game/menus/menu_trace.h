// Reading the menus out of a salon run: the node dumps of `tree` commands, nodes by the
// image they show, marks and scene starts, and the script pieces that bring the game to a
// screen. Shared by the menu scenario tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/salon_run.h"

using Json = nlohmann::json;
using Tree = std::vector<Json>;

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

// Every `tree` dump of the run, in order.
std::vector<Tree> trees(const SalonRun& run);
// The last tree dumped (fails the test when there is none).
Tree lastTree(const SalonRun& run);
// The first node of `tree` showing `image`, or null.
const Json* nodeShowing(const Tree& tree, const std::string& image);
// The first node of `tree` of class `cls`, or null.
const Json* nodeOfClass(const Tree& tree, const std::string& cls);
// The parent of `node` in `tree`, or null.
const Json* parentOf(const Tree& tree, const Json& node);
// The time of the mark `text` (fails the test when it is missing).
double markTime(const SalonRun& run, const std::string& text);
// When a screen of class `cls` was created: the start of the fade into it, or the moment
// it became the running scene when it came without one. The `nth` such start (0-based).
double screenStart(const SalonRun& run, const std::string& cls, size_t nth = 0);
// Events of `type` whose time lies in [from, to).
std::vector<Json> between(const SalonRun& run, const std::string& type, double from, double to);
// The state event emitted right after the mark `text`.
Json stateAfter(const SalonRun& run, const std::string& text);
