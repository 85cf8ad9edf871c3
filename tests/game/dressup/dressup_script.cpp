/*
 * Builds the text scripts that drive a run into the dress-up scene and finds where that scene's
 * controls are. The script helpers return newline-ended commands, so tests join them by plain
 * string addition. Helpers that aim at a category button or thumbnail read their points from
 * layout(), whose first call plays a whole probe run and keeps the result for later calls.
 */
#include "tests/game/dressup/dressup_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace dressup_test {

std::string launchToDressup(double settle) {
    std::ostringstream s;
    s << "wait 4.5\n"
         "tap 623 424\n"  // the title's play button
         "wait 6.5\n"     // loading screen, fade, carousel
         "tap 717 512\n"  // next: card 2
         "wait 1.2\n"
         "tap 717 512\n"  // next: card 3
         "wait 1.2\n"
         "tap 384 512\n"  // the centre card opens the dress-up scene 0.6 s later
         "wait "
      << settle << "\n";
    return s.str();
}

std::string dump(const std::string& label) {
    return "echo " + label + "\ntree\n";
}

std::string snapshot(const std::string& label) {
    return dump(label) + "state\n";
}

std::string tap(Pt p) {
    std::ostringstream s;
    s << "tap " << p.x << " " << p.y << "\n";
    return s.str();
}

const json& spriteShowing(const Tree& tree, const std::string& image) {
    return tree.byClass("Sprite", "image", image);
}

std::string openCategory(int c) {
    return tap(layout().category_buttons[c - 1]) + "wait 1.1\n";
}

// Both c and k count from 1. An unreachable thumbnail fails the test, but the tap is still
// returned, so the script stays complete.
std::string tapThumb(int c, int k) {
    EXPECT_TRUE(layout().reachable[c - 1][k - 1])
        << "thumbnail " << k << " of category " << c << " lies outside its strip at the top end";
    return tap(layout().thumbs[c - 1][k - 1]);
}

namespace {

Layout probeLayout() {
    Layout out{};
    out.category_buttons = {{{80, 760}, {80, 606}, {80, 454}, {80, 305}, {80, 160}}};
    std::string script = launchToDressup();
    // Taps the points in out directly: openCategory would call layout(), whose cache is still
    // empty here, and start another probe without end.
    for (int c = 1; c <= 5; ++c)
        script += tap(out.category_buttons[c - 1]) + "wait 1.1\n" + dump("strip" + std::to_string(c));
    SalonRun probe = runSalon(script);
    for (int c = 1; c <= 5; ++c) {
        Tree tree = treeAt(probe, "strip" + std::to_string(c));
        json strip;
        for (const json& n : tree.nodes())
            if (n["class"] == "ScrollView" && n["shown"] == true) strip = n;
        EXPECT_FALSE(strip.is_null()) << "no strip shown for category " << c;
        for (int k = 1; k <= 10; ++k) {
            const json& thumb = tree.byClass("Button", "tag", 10 * c + k);
            // A thumbnail that was not found keeps the zeroed point and the false reachable flag
            // from the initialisation of out, so tapThumb reports it.
            if (thumb.empty() || strip.is_null()) continue;
            out.thumbs[c - 1][k - 1] = centre(thumb);
            out.reachable[c - 1][k - 1] = centreInside(thumb, strip);
        }
    }
    return out;
}

}  // namespace

const Layout& layout() {
    static std::optional<Layout> cached;
    if (!cached) cached = probeLayout();
    return *cached;
}

}  // namespace dressup_test
