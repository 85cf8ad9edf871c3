// The headless demo: a short tour of the game that writes a screenshot of every screen into
// the working directory, playing the whole spa treatment on the way. Coordinates are window
// points of the default 768 x 1024 frame.
#include <cstdio>
#include <string>

#include "frontends/salon/headless_driver.h"

namespace {

class Tour {
public:
    Tour& line(const std::string& text) {
        script_ += text + "\n";
        return *this;
    }
    Tour& at(const char* command, double x, double y) { return line(std::string(command) + " " + xy(x, y)); }
    Tour& moveTo(double x, double y, double seconds) {
        return line("moveto " + xy(x, y) + " " + num(seconds));
    }
    Tour& wait(double seconds) { return line("wait " + num(seconds)); }
    Tour& shot(const char* file) { return line(std::string("shot ") + file); }
    // The finger down on a panel item, then a frame for the pick.
    Tour& pick(double x, double y) { return at("down", x, y).line("frames 1"); }
    // Rows back and forth between x0 and x1 from y0 to y1, `step` apart, the finger down.
    Tour& zigzag(double x0, double x1, double y0, double y1, double step, double secondsPerRow) {
        moveTo(x0, y0, 0.2);
        bool right = true;
        for (double y = y0; y <= y1; y += step) {
            moveTo(right ? x1 : x0, y, secondsPerRow);
            if (y + step <= y1) moveTo(right ? x1 : x0, y + step, 0.05);
            right = !right;
        }
        return *this;
    }
    // Taps the next arrow and waits out the page slide.
    Tour& nextPage() { return at("tap", 700, 80).wait(0.9); }
    const std::string& script() const { return script_; }

private:
    static std::string num(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }
    static std::string xy(double x, double y) { return num(x) + " " + num(y); }
    std::string script_;
};

// One wash page: the mask painted over the face (`fingerY` is where the finger runs so that
// the tool's working area covers the face), rinsed by the shower, the drops wiped by the towel.
void wash(Tour& t, double maskX, double maskY, double fingerY0, double fingerX0, double showerX,
          double showerY, double fingerShowerX, double fingerShowerY, const char* halfShot,
          const char* doneShot) {
    t.pick(maskX, maskY).zigzag(fingerX0, fingerX0 + 300, fingerY0, fingerY0 + 175, 20, 0.3);
    if (halfShot) t.shot(halfShot);
    t.zigzag(fingerX0, fingerX0 + 300, fingerY0 + 195, fingerY0 + 355, 20, 0.3);
    if (doneShot) t.shot(doneShot);
    t.at("up", fingerX0, fingerY0 + 350).wait(0.3);
    // The shower rinses the mask in about two seconds; the lift waits out the 2 s lock after it.
    t.pick(showerX, showerY)
        .moveTo(fingerShowerX, fingerShowerY, 0.3)
        .wait(4.5)
        .at("up", fingerShowerX, fingerShowerY);
    t.wait(0.5);
    // The towel's working area is 80 points above the finger.
    t.pick(416, 120).zigzag(250, 560, 270, 650, 30, 0.3).at("up", 400, 650).wait(0.5);
}

}  // namespace

std::string demoScript() {
    Tour t;
    t.line("# A short tour of the game: the title, the loading screen, the carousel, the spa, makeup")
        .line("# and dress-up activities, writing a screenshot of each into the working directory.")
        .wait(4.6)
        .shot("title.png")
        .at("tap", 623, 424)
        .wait(2)
        .shot("loading.png")
        .wait(5)
        .shot("selection.png");

    // The spa, from the first soap stroke to the cucumber slices.
    t.at("tap", 384, 512).wait(1.7).shot("spa.png");
    wash(t, 180, 115, 330, 250, 600, 135, 500, 450, "spa_soap.png", "spa_mask.png");
    t.nextPage();
    wash(t, 181, 121, 250, 270, 610, 135, 480, 500, nullptr, nullptr);
    t.nextPage();
    wash(t, 181, 131, 250, 270, 610, 135, 480, 500, nullptr, nullptr);
    t.nextPage();
    // Eye masks onto the eyes (the mask is 50 points above the finger), then the pimples: the
    // remover's tip is at the finger + (-182, 81).
    t.pick(229, 128).moveTo(307, 492, 0.5).at("up", 307, 492).wait(0.3);
    t.pick(263, 133).moveTo(507, 494, 0.5).at("up", 507, 494).wait(3.5);
    t.pick(510, 123);
    for (auto [px, py] : {std::pair{363, 695}, {431, 664}, {531, 469}, {472, 513}, {408, 384}, {315, 481}})
        t.moveTo(px + 182, py - 81, 0.4).wait(0.1);
    t.at("up", 497, 400).wait(0.5).nextPage();
    // The steamer is held over the face for five seconds.
    t.pick(372, 130).moveTo(400, 450, 0.3).wait(5.2).at("up", 400, 450).wait(0.5).nextPage();
    // The clipper plucks the stray hairs (its tip at the finger + (-130, 10)), then the remover
    // fades the dark circles (its tip at the finger + (-140, 20)).
    t.pick(257, 120);
    for (auto [hx, hy] : {std::pair{276, 650},
                          {290, 656},
                          {310, 656},
                          {330, 657},
                          {348, 650},
                          {363, 642},
                          {441, 644},
                          {457, 654},
                          {475, 663},
                          {500, 661},
                          {524, 661},
                          {534, 656}})
        t.moveTo(hx + 130, hy - 10, 0.3).wait(0.15);
    t.at("up", 660, 646).wait(0.5);
    t.pick(502, 130).moveTo(447, 522, 0.3).moveTo(452, 516, 1.0).moveTo(647, 524, 0.5).moveTo(652, 518, 1.0);
    t.at("up", 652, 518).wait(0.5).nextPage();
    // Powder held for three seconds; both cucumber slices onto the eyes for three more.
    t.pick(200, 140).moveTo(400, 500, 0.3).wait(3.2).at("up", 400, 500).wait(0.5);
    t.pick(471, 117).moveTo(306, 548, 0.5).at("up", 306, 548).wait(0.3);
    t.pick(538, 119).moveTo(507, 553, 0.5).at("up", 507, 553).wait(1).shot("spa_cucumbers.png").wait(2.6);
    t.shot("spa_clean.png");
    // Back to the carousel through the settings panel.
    t.at("tap", 61, 958).wait(2).at("tap", 61, 858).wait(7);

    // Makeup: a few tools and items.
    t.line(
        "tap 717 512\nwait 1.5\ntap 384 512\nwait 3.5\ntap 690 517\nwait 0.5\ntap 523 167\nwait 3.5\n"
        "tap 680 617\nwait 0.5\ntap 710 110\nwait 1.5\ntap 253 135\nwait 3.5\ntap 700 717\nwait 1\n"
        "shot makeup.png");
    // Dress-up.
    t.line(
        "tap 61 958\nwait 2\ntap 61 858\nwait 7\ntap 717 512\nwait 1.5\ntap 384 512\nwait 2\n"
        "tap 690 640\nwait 1\ntap 80 454\nwait 1.5\ntap 690 740\nwait 1.5\nshot dressup.png\nstate");
    return t.script();
}
