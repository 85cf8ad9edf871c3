// Driving the spa scene through the real program: the script that reaches it from launch,
// where its arrows and panel items are (measured once from a `tree` of the running scene, by
// member name), and a script builder that plays it.
#pragma once

#include <map>
#include <string>

#include "tests/support/salon_run.h"
#include "tests/support/scene_trace.h"

namespace spa_test {

using namespace scene_trace;

// Launch, the title's play button, the loading screen and a tap on the carousel's centre card
// (the spa); ends 1.1 s after the scene was entered, once it takes touches.
std::string toSpaScript(const std::string& before = "");

// The member name of element `i` of a member array: "pimples[3]".
std::string indexed(const std::string& array, int i);

// Where to touch, measured from the scene once it has settled.
struct Layout {
    Pt next, previous;
    std::map<std::string, Pt> items;  // panel items by member name, while their page is on screen
    Pt item(const std::string& member) const;
};
const Layout& layout();

// Builds a script that plays the scene from its opening.
class Play {
public:
    explicit Play(const std::string& before = "") : script_(toSpaScript(before)) {}
    // A builder with an empty script, for runs that reach the scene their own way.
    static Play empty();
    Play& raw(const std::string& lines);
    Play& wait(double seconds);
    Play& frames(int n);
    Play& tap(Pt p);
    Play& down(Pt p);
    Play& move(Pt p);
    Play& up(Pt p);
    // One move a frame along a straight line to `p` over `seconds`.
    Play& moveTo(Pt p, double seconds);
    // Arrow taps, each followed by the page slide's rest, until page `page` is on screen.
    Play& toPage(int page);
    // A touch down on a panel item of the page on screen, then a frame.
    Play& pick(const std::string& member);
    // Rows back and forth from y0 to y1 (window points of the finger) between x0 and x1, one
    // row every `step` points; the finger stays down throughout.
    Play& zigzag(double x0, double x1, double y0, double y1, double step, double secondsPerRow);
    Play& mark(const std::string& name);
    Play& tree(const std::string& name);
    Play& state(const std::string& name);
    Play& shot(const std::string& file);
    const std::string& script() const { return script_; }
    int page() const { return page_; }

private:
    std::string script_;
    int page_ = 0;
};

SalonRun play(const Play& p, const SalonOptions& options = {});

}  // namespace spa_test
