// Helpers for the dress-up scenario tests: the script that plays from launch into the dress-up
// scene, reading `tree` dumps taken after a mark, and where the scene's buttons and thumbnails
// are (found once by a probe run, since their sizes come from the asset pack).
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/salon_run.h"

namespace dressup_test {

using nlohmann::json;

struct Point {
    double x = 0, y = 0;
};

// From launch to the dress-up scene: the title's play button, the loading screen, two moves
// on the carousel and a tap on card 3. The scene is created 0.6 s after the card tap; the
// script then waits `settle` seconds from that tap. The default leaves the scene 1.2 s old,
// past its first second without input.
std::string launchToDressup(double settle = 1.8);

// `echo label` then `tree`: a dump that treeAt(run, label) finds again.
std::string dump(const std::string& label);
std::string tap(Point p);
// `echo label`, `tree` and `state`, for treeAt and stateAt.
std::string snapshot(const std::string& label);

// The nodes of the tree dumped right after the mark `label` (empty when there is none).
std::vector<json> treeAt(const SalonRun& run, const std::string& label);
// The first `state` event after the mark `label` (null json when there is none).
json stateAt(const SalonRun& run, const std::string& label);
// The time of the mark `label` (fails the test when there is none).
double markTime(const SalonRun& run, const std::string& label);
// The first node of `tree` of class `cls` whose `field` equals `value`; null json when none.
json findNode(const std::vector<json>& tree, const std::string& cls, const std::string& field,
              const json& value);
// A sprite of the character layer by its image (the worn sprites also by name).
json spriteShowing(const std::vector<json>& tree, const std::string& image);
Point centre(const json& node);
// Whether the centre of `inner`'s box lies inside `outer`'s box.
bool centreInside(const json& inner, const json& outer);
// The files of the effects started between the marks `from` and `to`.
std::vector<std::string> effectsBetween(const SalonRun& run, const std::string& from, const std::string& to);

// Where a fresh dress-up scene shows its controls, once every strip has landed at the top end
// of its scrolling.
struct Layout {
    std::array<Point, 5> category_buttons;
    std::array<std::array<Point, 10>, 5> thumbs;    // [category - 1][item - 1]
    std::array<std::array<bool, 10>, 5> reachable;  // inside the strip's window
};
const Layout& layout();

// Taps category button c (1..5) and waits for its thumbnails to land (1.1 s).
std::string openCategory(int c);
// Taps thumbnail k of category c of a strip still at the top end of its scrolling.
std::string tapThumb(int c, int k);

}  // namespace dressup_test
