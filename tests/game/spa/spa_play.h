// Driving the spa scene through the real program: the script that reaches it from launch,
// where its arrows and panel items are (measured once from a `tree` of the running scene, by
// member name), and a script builder that plays it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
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

// The eye points where the eye masks settle (inside the mask's box at finger + (0, 50)), and
// the points where the cucumber slices rest (inside the slice's box at finger + (0, 20)).
inline constexpr Pt kLeftEye{307, 542}, kRightEye{507, 544};
inline constexpr Pt kLeftRest{306, 568}, kRightRest{507, 573};

// The eye masks overlap on the panel; each is picked where the other does not reach.
Pt leftMaskPick();
Pt rightMaskPick();

// A node's position; whether it waits at the off-screen parking point.
Pt at(const json& node);
bool parked(const json& node);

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
    // Touch phases of finger `finger` (0, the first, when left out).
    Play& down(Pt p, int finger = 0);
    Play& move(Pt p, int finger = 0);
    Play& up(Pt p, int finger = 0);
    // One move a frame along a straight line to `p` over `seconds`.
    Play& moveTo(Pt p, double seconds, int finger = 0);
    // Arrow taps, each followed by the page slide's rest, until page `page` is on screen.
    Play& toPage(int page);
    // A touch down on a panel item of the page on screen, then a frame.
    Play& pick(const std::string& member);
    // Rows back and forth from y0 to y1 (window points of the finger) between x0 and x1, one
    // row every `step` points; the finger stays down throughout.
    Play& zigzag(double x0, double x1, double y0, double y1, double step, double secondsPerRow);
    // Rubs the whole face with the tool in hand, so that a working area at finger + `offset`
    // passes over every coverage marker and water drop; the finger stays down.
    Play& rubFace(Pt offset);
    // Picks `item`, then rubs the face with it.
    Play& paintFace(const std::string& item, Pt offset) { return pick(item).rubFace(offset); }
    // Picks an eye mask (page 3) and lets it settle on its eye, then lifts the finger.
    Play& placeMask(bool left);
    // Picks a cucumber slice (page 6) and lets it settle at `rest`, then lifts the finger.
    Play& placeSlice(const std::string& item, Pt rest);
    // Moves of one point each, one a frame, from `from` (where the finger is) to `to`.
    Play& inch(Pt from, Pt to);
    Play& mark(const std::string& name);
    Play& tree(const std::string& name);
    // `count` trees named prefix0, prefix1, ... `framesApart` frames apart.
    Play& trees(const std::string& prefix, int count, int framesApart);
    Play& state(const std::string& name);
    Play& shot(const std::string& file);
    const std::string& script() const { return script_; }
    int page() const { return page_; }

private:
    std::string script_;
    int page_ = 0;
};

SalonRun play(const Play& p, const SalonOptions& options = {});

// The blinking seen in the trees prefix0 .. prefix(count-1): when the eyes closed and opened
// (the times of the trees that first showed it), and the most actions the blink sprite ran.
struct Blinking {
    std::vector<double> closes, opens;
    int mostActions = 0;
};
Blinking blinking(const SalonRun& r, const std::string& prefix, int count);
// Checks that the eyes close for half a second every two and a half seconds, with one loop.
void expectOneBlinkLoop(const Blinking& b);

// How many of `events` are praise voices.
int praises(const std::vector<json>& events);
// How many times `file` was started among `events`.
int started(const std::vector<json>& events, const std::string& file);
// The `effect` events of `file` among `events`.
std::vector<json> effectsOf(const std::vector<json>& events, const std::string& file);

// The largest difference of one channel between two pixels.
int channelGap(uint32_t a, uint32_t b);
// The largest channel gap between two pictures over the window-point box [x, y, w, h],
// sampled every `step` points.
int largestGap(const engine::Canvas& a, const engine::Canvas& b, double x, double y, double w, double h,
               double step = 4);
// The share (0..1) of those samples whose channel gap is over `threshold`.
double changedShare(const engine::Canvas& a, const engine::Canvas& b, double x, double y, double w, double h,
                    int threshold, double step = 4);

}  // namespace spa_test
