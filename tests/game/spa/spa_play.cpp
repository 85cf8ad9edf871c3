/*
 * Turns chained calls into the text script that plays the spa scene, and boils finished runs down
 * to numbers a test can compare. The builder's steps append lines to one string, so the program
 * performs them in the order they were chained, and play() hands that string to runSalon. Touch
 * points come from layout(), which makes a run of its own the first time it is asked and keeps the
 * result. The remaining helpers work on what a run left behind: events, trees and pictures.
 */
#include "tests/game/spa/spa_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/praise.h"
#include "tests/support/pixels.h"

namespace spa_test {
namespace {
std::string point(Pt p) {
    return number(p.x) + " " + number(p.y);
}
// " F" for another finger than the first.
std::string finger(int f) {
    return f == 0 ? "" : " " + std::to_string(f);
}
}  // namespace

// The lines of `before` run ahead of the first wait, so they act at launch. The waits leave small
// margins: 4.6 s against 4.5, 6.5 s against 5 + 1, and 1.7 s for 0.6 s of card plus 1.1 s, just
// past the second without touches.
std::string toSpaScript(const std::string& before) {
    // The title's play button answers from 4.5 s; the loading screen lasts 5 s and fades over
    // 1 s; the card opens 0.6 s after it is touched; the spa ignores touches for a second.
    return before + "wait 4.6\ntap 623 424\nwait 6.5\ntap 384 512\nwait 1.7\n";
}

std::string indexed(const std::string& array, int i) {
    return array + "[" + std::to_string(i) + "]";
}

// An unknown name records a failure without throwing, so the script is still built with a default
// point and the test ends marked as failed.
Pt Layout::item(const std::string& member) const {
    auto it = items.find(member);
    if (it == items.end()) {
        ADD_FAILURE() << "no panel item " << member;
        return {};
    }
    return it->second;
}

const Layout& layout() {
    // A function-local static is initialised once, so the first caller in the process pays for an
    // extra run of the program and later callers share the measurement.
    static const Layout measured = [] {
        SalonRun r = runSalon(toSpaScript() + "echo probe\ntree\n");
        Tree t = treeAt(r, "probe");
        Layout l;
        l.next = centre(t.byMember("next_arrow"));
        l.previous = centre(t.byMember("previous_arrow"));
        // Pages other than the first wait one window width to the right.
        for (const json& n : t.nodes()) {
            // Nodes without a string member name get an empty one, which the next line then drops.
            std::string member = n.value("member", json()).is_string() ? n["member"].get<std::string>() : "";
            if (member.find("_item") == std::string::npos) continue;
            const json& page = t.byPath(parentPath(n["path"]));
            Pt c = centre(n);
            // Taking off the page's own x gives the place the item has once its page is on screen:
            // with a page waiting at 768 and an item centred at 868, the stored x is 100. Pages
            // slide sideways, so y is kept.
            l.items[member] = {c.x - page["x"].get<double>(), c.y};
        }
        return l;
    }();
    return measured;
}

// The page count still starts at 0, so the caller's own lines must arrive with the first page
// showing before toPage() is used.
Play Play::empty() {
    Play p;
    p.script_.clear();
    return p;
}

Pt leftMaskPick() {
    const Pt c = layout().item("eye_mask_item_left");
    return {c.x - 40, c.y};
}
Pt rightMaskPick() {
    const Pt c = layout().item("eye_mask_item_right");
    return {c.x + 40, c.y};
}

Pt at(const json& node) {
    return {node["x"].get<double>(), node["y"].get<double>()};
}
// No place on the screen comes near 1e7, so x alone tells.
bool parked(const json& node) {
    return node["x"].get<double>() > 1e7;
}

// The other steps end up here. Nothing is added to the text, so each line must bring its own
// newline.
Play& Play::raw(const std::string& lines) {
    script_ += lines;
    return *this;
}

Play& Play::wait(double seconds) {
    return raw("wait " + number(seconds) + "\n");
}
Play& Play::frames(int n) {
    return raw("frames " + std::to_string(n) + "\n");
}
Play& Play::tap(Pt p) {
    return raw("tap " + point(p) + "\n");
}
Play& Play::down(Pt p, int f) {
    return raw("down " + point(p) + finger(f) + "\n");
}
Play& Play::move(Pt p, int f) {
    return raw("move " + point(p) + finger(f) + "\n");
}
Play& Play::up(Pt p, int f) {
    return raw("up " + point(p) + finger(f) + "\n");
}
Play& Play::moveTo(Pt p, double seconds, int f) {
    return raw("moveto " + point(p) + " " + number(seconds) + finger(f) + "\n");
}

// The page is counted from the taps written, not read from the scene, so a tap the scene ignores
// would leave the two out of step. From page 0 to page 3 this writes three taps and 2.7 s of
// waiting.
Play& Play::toPage(int page) {
    while (page_ < page) {
        tap(layout().next).wait(0.9);
        ++page_;
    }
    while (page_ > page) {
        tap(layout().previous).wait(0.9);
        --page_;
    }
    return *this;
}

// Item points hold for a page on screen, so toPage() must come first for anything beyond the
// opening page.
Play& Play::pick(const std::string& member) {
    return down(layout().item(member)).frames(1);
}

// Works downwards or upwards: `dir` turns the comparison round when y1 is below y0. With y from
// 310 to 690 and a step of 35 the rows are 310, 345 and so on to 660, eleven in all, since 695
// would pass the end. `step` must be positive or the loop would not finish.
Play& Play::zigzag(double x0, double x1, double y0, double y1, double step, double secondsPerRow) {
    bool right = true;
    const double dir = y1 >= y0 ? 1 : -1;
    moveTo({x0, y0}, 0.1);
    for (double y = y0; dir * (y1 - y) >= 0; y += dir * step) {
        moveTo({right ? x1 : x0, y}, secondsPerRow);
        right = !right;
        // The short link goes straight to the next row on the side where this one ended; it is
        // left out after the last row, so the finger stays within the range.
        if (dir * (y1 - (y + dir * step)) >= 0) moveTo({right ? x0 : x1, y + dir * step}, 0.05);
    }
    return *this;
}

Play& Play::rubFace(Pt offset) {
    // The markers and drops lie within x 263..544, y 350..724; rows 35 apart keep the area's box
    // overlapping.
    return zigzag(250 - offset.x, 560 - offset.x, 360 - offset.y, 740 - offset.y, 35, 0.4);
}

// The mask hangs 50 points from the finger, so the finger stops that much short of the eye: (307,
// 492) for the left one.
Play& Play::placeMask(bool left) {
    const Pt eye = left ? kLeftEye : kRightEye;
    return down(left ? leftMaskPick() : rightMaskPick())
        .frames(1)
        .move({eye.x, eye.y - 50})
        .up({eye.x, eye.y - 50});
}

Play& Play::placeSlice(const std::string& item, Pt rest) {
    return pick(item).move({rest.x, rest.y - 20}).up({rest.x, rest.y - 20});
}

// From (300, 460) to (520, 460) this writes 220 moves, the first to 301 and the last exactly on
// the end. Equal points give n = 0 and no move, so nothing is divided by zero.
Play& Play::inch(Pt from, Pt to) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const int n = int(std::lround(length));
    for (int i = 1; i <= n; ++i) move({from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n});
    return *this;
}

Play& Play::mark(const std::string& name) {
    return raw("echo " + name + "\n");
}
// The name is echoed ahead of the dump so that treeAt() can find this tree by it.
Play& Play::tree(const std::string& name) {
    return mark(name).raw("tree\n");
}
Play& Play::trees(const std::string& prefix, int count, int framesApart) {
    for (int i = 0; i < count; ++i) tree(prefix + std::to_string(i)).frames(framesApart);
    return *this;
}
Play& Play::state(const std::string& name) {
    return mark(name).raw("state\n");
}
Play& Play::shot(const std::string& file) {
    return raw("shot " + file + "\n");
}

SalonRun play(const Play& p, const SalonOptions& options) {
    return runSalon(p.script(), options);
}

Blinking blinking(const SalonRun& r, const std::string& prefix, int count) {
    Blinking b;
    bool closed = false;
    for (int i = 0; i < count; ++i) {
        const std::string mark = prefix + std::to_string(i);
        const Tree t = treeAt(r, mark);
        const json& eyes = t.byMember("blink_sprite");
        const bool now = eyes["visible"].get<bool>();
        // The first tree only sets the starting state; a change counts from the second on, timed
        // by the tree that first shows it.
        if (i > 0 && now != closed) (now ? b.closes : b.opens).push_back(markTime(r, mark));
        closed = now;
        b.mostActions = std::max(b.mostActions, eyes["actions"].get<int>());
    }
    return b;
}

void expectOneBlinkLoop(const Blinking& b) {
    // Trees three frames apart see each change within 0.05 s.
    constexpr double kSeen = 0.05 + 1e-6;
    EXPECT_EQ(b.mostActions, 1) << "one blink loop at a time";
    // A failed ASSERT leaves this function but not the calling test.
    ASSERT_GE(b.closes.size(), 2u);
    for (size_t i = 1; i < b.closes.size(); ++i) EXPECT_NEAR(b.closes[i] - b.closes[i - 1], 2.5, kSeen);
    for (double c : b.closes) {
        // Finds the first opening after this closing; the times are in order, as upper_bound
        // needs. The last closing may have none, when the trees end with the eyes shut.
        auto open = std::upper_bound(b.opens.begin(), b.opens.end(), c);
        if (open != b.opens.end()) {
            EXPECT_NEAR(*open - c, 0.5, kSeen);
        }
    }
}

int praises(const std::vector<json>& events) {
    int n = 0;
    // The search starts at the second entry of the voice list, so the first one does not make a
    // sound count as praise.
    for (const std::string& file : effects(events))
        n += int(std::count(PRAISE_VOICES.begin() + 1, PRAISE_VOICES.end(), file));
    return n;
}

int started(const std::vector<json>& events, const std::string& file) {
    return int(effectsOf(events, file).size());
}

std::vector<json> effectsOf(const std::vector<json>& events, const std::string& file) {
    std::vector<json> out;
    for (const json& e : ofType(events, "effect"))
        if (e["file"] == file) out.push_back(e);
    return out;
}

// Compares the four bytes of the pixels one by one, whatever their order: 0x10203040 and
// 0x10253038 differ by 0, 5, 0 and 8, which gives 8. The casts to int keep a negative difference
// from wrapping.
int channelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return gap;
}

namespace {
// The channel gaps of the two pictures at the samples of a box.
std::vector<int> gaps(const engine::Canvas& a, const engine::Canvas& b, double x, double y, double w,
                      double h, double step) {
    // The right and lower edges are left out: a box of 210 by 90 at step 4 gives 53 by 23 samples.
    // `step` must be positive.
    std::vector<int> out;
    for (double py = y; py < y + h; py += step)
        for (double px = x; px < x + w; px += step)
            out.push_back(channelGap(pixelAt(a, float(px), float(py)), pixelAt(b, float(px), float(py))));
    return out;
}
}  // namespace

int largestGap(const engine::Canvas& a, const engine::Canvas& b, double x, double y, double w, double h,
               double step) {
    std::vector<int> g = gaps(a, b, x, y, w, h, step);
    // An empty box counts as no difference, so a test for a small gap would pass on it.
    return g.empty() ? 0 : *std::max_element(g.begin(), g.end());
}

double changedShare(const engine::Canvas& a, const engine::Canvas& b, double x, double y, double w, double h,
                    int threshold, double step) {
    std::vector<int> g = gaps(a, b, x, y, w, h, step);
    // Avoids dividing zero by zero when the box holds no sample.
    if (g.empty()) return 0;
    return double(std::count_if(g.begin(), g.end(), [threshold](int v) { return v > threshold; })) /
           double(g.size());
}

}  // namespace spa_test
