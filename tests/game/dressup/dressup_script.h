// Helpers for the dress-up scenario tests: the script that plays from launch into the dress-up
// scene and where the scene's buttons and thumbnails are (found once by a probe run, since
// their sizes come from the asset pack). Traces are read through scene_trace.
#pragma once

#include <array>
#include <string>

#include "tests/support/salon_run.h"
#include "tests/support/scene_trace.h"

namespace dressup_test {

using namespace scene_trace;

// From launch to the dress-up scene: the title's play button, the loading screen, two moves
// on the carousel and a tap on card 3. The scene is created 0.6 s after the card tap; the
// script then waits `settle` seconds from that tap. The default leaves the scene 1.2 s old,
// past its first second without input.
std::string launchToDressup(double settle = 1.8);

// `echo label` then `tree`: a dump that treeAt(run, label) finds again.
std::string dump(const std::string& label);
std::string tap(Pt p);
// `echo label`, `tree` and `state`, for treeAt and stateAt.
std::string snapshot(const std::string& label);

// A sprite of the character layer by its image (the worn sprites also by name).
const json& spriteShowing(const Tree& tree, const std::string& image);

// Where a fresh dress-up scene shows its controls, once every strip has landed at the top end
// of its scrolling.
struct Layout {
    std::array<Pt, 5> category_buttons;
    std::array<std::array<Pt, 10>, 5> thumbs;       // [category - 1][item - 1]
    std::array<std::array<bool, 10>, 5> reachable;  // inside the strip's window
};
const Layout& layout();

// Taps category button c (1..5) and waits for its thumbnails to land (1.1 s).
std::string openCategory(int c);
// Taps thumbnail k of category c of a strip still at the top end of its scrolling.
std::string tapThumb(int c, int k);

}  // namespace dressup_test
