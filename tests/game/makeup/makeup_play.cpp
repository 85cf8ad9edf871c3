/*
 * Turns calls such as tool(4).thumb(4, 6) into script lines for the real program, and finds the
 * scene's nodes in the trees it dumps. measure() runs the program once to learn where things are,
 * and Play then taps those places in a later run. Play never sees the running scene: it keeps its
 * own page number and clock, and adds waits so that its taps arrive when the scene can answer
 * them.
 */
#include "tests/game/makeup/makeup_play.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace makeup_test {
std::string toMakeupScript(const std::string& before, double fit) {
    // Scales the distance from the top edge at 1024 and leaves x alone: with a fit of 0.9, y 424
    // becomes 1024 - 600 * 0.9 = 484.
    auto tap = [fit](double x, double y) {
        return "tap " + number(x) + " " + number(1024 - (1024 - y) * fit) + "\n";
    };
    // The title's play button answers from 4.5 s; the loading screen lasts 5 s and fades
    // over 1 s; the carousel's arrow rests input for 1.1 s; the card opens 0.6 s after it is
    // touched.
    return before + "wait 4.6\n" + tap(623, 424) + "wait 6.5\n" + tap(717, 512) + "wait 1.2\n" +
           tap(384, 512) + "wait 0.7\n";
}

const json& Tree::thumb(int category, int item) const {
    // Item 6 of category 4 has tag 46; items must stay within 0 to 9 for the tags to be unique.
    int tag = 10 * category + item;
    return byClass("Button", "tag", tag);
}

const json& Tree::strip(int category) const {
    // The strip is two levels above its thumbnails, with the scrolled container in between.
    return byPath(parentPath(parentPath(thumb(category, 0).value("path", "/"))));
}

const json& Tree::tool(int category) const {
    return byImage("Makeup_tool_" + std::to_string(category + 1) + ".png");
}

const json& Tree::page(int index) const {
    // A page holds two tools, so page 2 is found as the parent of tool 4.
    return byPath(parentPath(tool(2 * index).value("path", "/")));
}

const json& Tree::scene() const {
    return byClass("makeupview");
}

std::vector<json> Tree::layerChildren(const std::string& cls) const {
    std::vector<json> out;
    for (const json& n : children(scene().value("path", "")))
        if (n["class"] == cls) out.push_back(n);
    return out;
}

bool Layout::reachable(int category, int item) const {
    Pt p = thumb[category][item];
    const auto& w = window[category];
    // Keeps a touch clear of the window's edges, where a thumbnail may be cut off.
    constexpr double kMargin = 10;
    return p.x > w[0] + kMargin && p.x < w[0] + w[2] - kMargin && p.y > w[1] + kMargin &&
           p.y < w[1] + w[3] - kMargin;
}

Layout measure(const std::string& before, double fit, const SalonOptions& options) {
    SalonRun r = runSalon(toMakeupScript(before, fit) + "wait 3.5\necho probe\ntree\n", options);
    Tree t = treeAt(r, "probe");
    Layout l;
    const json& layer = t.scene();
    double sx = layer.value("scale_x", 1.0), sy = layer.value("scale_y", 1.0);
    l.next = centre(t.byImage("btn_next.png"));
    l.previous = centre(t.byImage("btn_previous.png"));
    for (int c = 0; c < 8; ++c) {
        Pt p = centre(t.tool(c));
        // Tools on pages off screen are measured where they are parked; subtracting the page's
        // offset gives their place once the page is at 0.
        l.tool[c] = {p.x - t.page(c / 2)["x"].get<double>() * sx, p.y};
        const json& strip = t.strip(c);
        const json& inner = t.byPath(parentPath(t.thumb(c, 0)["path"]));
        // The container's offset in screen units. It is 0 at the bottom end, so subtracting it
        // gives each thumbnail's final place even for strips that have not scrolled yet.
        double scroll = inner["y"].get<double>() * strip["scale_y"].get<double>() * sy;
        for (int n = 0; n < 10; ++n) {
            Pt q = centre(t.thumb(c, n));
            l.thumb[c][n] = {q.x, q.y - scroll};
        }
        for (int k = 0; k < 4; ++k) l.window[c][k] = strip["box"][k].get<double>();
    }
    return l;
}

const Layout& layout() {
    // The first call launches the program; later calls in the same process reuse the result.
    static const Layout measured = measure("", 1.0, {});
    return measured;
}

Play& Play::raw(const std::string& lines) {
    script_ += lines;
    return *this;
}

Play& Play::wait(double seconds) {
    elapsed_ += seconds;
    return raw("wait " + number(seconds) + "\n");
}

Play& Play::tap(Pt p) {
    elapsed_ += 2.0 / 60;  // down, a frame, up, a frame
    return raw("tap " + number(p.x) + " " + number(p.y) + "\n");
}

Play& Play::toPage(int page) {
    // Counts taps rather than reading the screen, so the page must be 0 to 3 and each tap must
    // wait out the arrow's rest of input.
    while (page_ < page) {
        tap(layout_.next).wait(1.1);
        ++page_;
    }
    while (page_ > page) {
        tap(layout_.previous).wait(1.1);
        --page_;
    }
    return *this;
}

Play& Play::tool(int category) {
    toPage(category / 2).tap(layout_.tool[category]);
    // The strip scrolls for three seconds after the tap; thumb() waits for whatever is left of
    // them.
    stripSettles_ = elapsed_ + 3.0;
    return *this;
}

Play& Play::thumb(int category, int item) {
    // Records a failure but lets the script go on being built.
    EXPECT_TRUE(layout_.reachable(category, item))
        << "thumbnail " << item << " of strip " << category << " is not on screen at the strip's bottom end";
    // A touch on a strip stops its scroll where it is.
    if (elapsed_ < stripSettles_) wait(stripSettles_ - elapsed_ + 0.05);
    return tap(layout_.thumb[category][item]).wait(0.1);
}

Play& Play::returnViaMenu() {
    // The scene opens afresh on page 0 with its first strip scrolling, so the bookkeeping starts
    // over as well.
    page_ = 0;
    elapsed_ = 0;
    stripSettles_ = 3;
    return raw("tap 61 958\nwait 2\ntap 61 858\nwait 7\ntap 384 512\nwait 0.7\n");
}

Play& Play::mark(const std::string& name) {
    return raw("echo " + name + "\n");
}

Play& Play::tree(const std::string& name) {
    return mark(name).raw("tree\n");
}

Play& Play::state(const std::string& name) {
    return mark(name).raw("state\n");
}

}  // namespace makeup_test
