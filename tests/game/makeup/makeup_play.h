// Driving the makeup scene through the real program: the script that reaches it from launch,
// where its arrows, tools and thumbnails are (measured once from a `tree` of the running
// scene), a script builder that plays it, and the scene's own lookups in a `tree`.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/salon_run.h"
#include "tests/support/scene_trace.h"

namespace makeup_test {

using scene_trace::afterMark;
using scene_trace::between;
using scene_trace::centre;
using scene_trace::effects;
using scene_trace::json;
using scene_trace::number;
using scene_trace::parentPath;
using scene_trace::Pt;
using scene_trace::shown;
using scene_trace::stateAt;

// Launch, the title's play button, the loading screen, one card to the right on the
// carousel (the makeup card) and a tap on it; ends just after the scene has been entered.
// `fit` is the screens' vertical scale while a banner is shown (their top edges stay put).
std::string toMakeupScript(const std::string& before = "", double fit = 1.0);

// One `tree` dump with the scene's own lookups.
class Tree : public scene_trace::Tree {
public:
    Tree(scene_trace::Tree t) : scene_trace::Tree(std::move(t)) {}
    const json& thumb(int category, int item) const;
    const json& strip(int category) const;
    const json& tool(int category) const;
    const json& page(int index) const;
    const json& scene() const;
    // Nodes of `cls` directly under the scene layer.
    std::vector<json> layerChildren(const std::string& cls) const;
};

// The `tree` dumped right after mark `name`.
inline Tree treeAt(const SalonRun& r, const std::string& name) {
    return scene_trace::treeAt(r, name);
}

// Where to touch, measured from the scene a few seconds after it opened.
struct Layout {
    Pt next, previous;
    std::array<Pt, 8> tool;                       // while the tool's page is on screen
    std::array<std::array<Pt, 10>, 8> thumb;      // once the strip has reached its bottom end
    std::array<std::array<double, 4>, 8> window;  // each strip's visible box [x, y, w, h]
    bool reachable(int category, int item) const;
};

// The layout without a banner (measured once, then shared).
const Layout& layout();
// The layout of a run that starts with `before`, with the screens fitted to `fit`.
Layout measure(const std::string& before, double fit, const SalonOptions& options);

// Builds a script that plays the scene from its opening.
class Play {
public:
    explicit Play(const Layout& layout = makeup_test::layout(), const std::string& before = "",
                  double fit = 1.0)
        : layout_(layout), script_(toMakeupScript(before, fit)) {}
    Play& raw(const std::string& lines);
    Play& wait(double seconds);
    Play& tap(Pt p);
    // Arrow taps (each followed by the one-second rest) until page `page` is on screen.
    Play& toPage(int page);
    // Shows the tool's page, taps the tool and waits until its strip has scrolled down.
    Play& tool(int category);
    // Taps thumbnail `item` of `category` (its strip must be on screen), first waiting for the
    // strip's scroll to reach the bottom end where needed.
    Play& thumb(int category, int item);
    // Leaves through the settings panel's menu button and comes back through the loading
    // screen and the carousel, which still shows the makeup card.
    Play& returnViaMenu();
    Play& mark(const std::string& name);
    Play& tree(const std::string& name);
    Play& state(const std::string& name);
    const std::string& script() const { return script_; }
    int page() const { return page_; }

private:
    const Layout& layout_;
    std::string script_;
    int page_ = 0;
    double elapsed_ = 0;       // seconds since the scene opened, as far as waits and taps tell
    double stripSettles_ = 3;  // when the strip on screen reaches its bottom end
};

}  // namespace makeup_test
