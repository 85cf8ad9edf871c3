/*
 * Turns each parsed command into calls on the director, the host or the trace. Whatever takes game
 * time goes through frames(), which steps the director, counts the frame, draws it if asked and
 * then calls afterFrame. Touches and the back key are queued first and then stepped, so they reach
 * the game within the command that sent them. run() indexes the arguments unchecked and relies on
 * the parser having verified their number.
 */
#include "frontends/host/script_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/java_bridge.h"
#include "engine/core/trace.h"
#include "frontends/host/state_report.h"

// A script names every finger the engine can hold at once, and no more.
static_assert(kMaxFinger + 1 == engine::EventDispatcher::kMaxTouches);

ScriptRunner::ScriptRunner(GameHost& host, bool drawEveryFrame)
    : host_(host), drawEveryFrame_(drawEveryFrame) {
    engine::Size win = engine::Director::getInstance().getWinSize();
    canvas_ = engine::Canvas(int(win.width), int(win.height));
}

// The end test comes before each step, so when afterFrame ends the director, even a long wait
// stops before the next frame. A zero or negative count does nothing.
void ScriptRunner::frames(long n) {
    auto& d = engine::Director::getInstance();
    for (long i = 0; i < n && !d.isEnded(); ++i) {
        d.stepFrame();
        ++framesRun_;
        if (drawEveryFrame_) render();
        if (afterFrame) afterFrame();
    }
}

void ScriptRunner::touch(engine::TouchPhase phase, double x, double y, int finger) {
    engine::Director::getInstance().queueTouch(phase, {float(x), float(y)}, finger);
    frames(1);
}

// Hands out a reference so that callers can store through it. The clamp keeps the index inside the
// array: -1 uses slot 0 and 12 uses slot 9.
std::pair<double, double>& ScriptRunner::lastPointer(int finger) {
    return lastPointer_[size_t(std::clamp(finger, 0, kMaxFinger))];
}

void ScriptRunner::render() {
    engine::Size win = engine::Director::getInstance().getWinSize();
    // Compared as truncated integers, the way the canvas was made, so it is replaced only when the
    // window size really changes.
    if (canvas_.width != int(win.width) || canvas_.height != int(win.height))
        canvas_ = engine::Canvas(int(win.width), int(win.height));
    engine::Director::getInstance().render(canvas_);
}

void ScriptRunner::run(const ScriptCommand& c) {
    const std::string& n = c.name;
    if (n == "wait") {
        // Seconds are rounded to the nearest frame: 0.9 gives 54 frames, while 0.005 gives none.
        frames(std::lround(c.numbers[0] * 60.0));
    } else if (n == "frames") {
        frames(long(c.numbers[0]));
    } else if (n == "tap") {
        // Takes two frames, so the press and the release arrive in separate ones.
        touch(engine::TouchPhase::Began, c.numbers[0], c.numbers[1]);
        touch(engine::TouchPhase::Ended, c.numbers[0], c.numbers[1]);
    } else if (n == "down") {
        touch(engine::TouchPhase::Began, c.numbers[0], c.numbers[1], c.finger);
        lastPointer(c.finger) = {c.numbers[0], c.numbers[1]};
    } else if (n == "move") {
        touch(engine::TouchPhase::Moved, c.numbers[0], c.numbers[1], c.finger);
        lastPointer(c.finger) = {c.numbers[0], c.numbers[1]};
    } else if (n == "up") {
        touch(engine::TouchPhase::Ended, c.numbers[0], c.numbers[1], c.finger);
    } else if (n == "cancel") {
        touch(engine::TouchPhase::Cancelled, c.numbers[0], c.numbers[1], c.finger);
    } else if (n == "moveto") {
        // At least one step, so a zero duration still delivers the move to the target and the
        // division below never has a zero divisor.
        long steps = std::max(1L, std::lround(c.numbers[2] * 60.0));
        // Copies the start point, which stays fixed while the steps are computed from it.
        auto [x0, y0] = lastPointer(c.finger);
        for (long i = 1; i <= steps; ++i) {
            // Runs from 1/steps to exactly 1, so the last step lands on the target. From x 100 to
            // 400 in 0.05 s there are three steps: 200, 300 and 400.
            double f = double(i) / double(steps);
            touch(engine::TouchPhase::Moved, x0 + (c.numbers[0] - x0) * f, y0 + (c.numbers[1] - y0) * f,
                  c.finger);
        }
        lastPointer(c.finger) = {c.numbers[0], c.numbers[1]};
    } else if (n == "back") {
        engine::Director::getInstance().queueKeyReleased(engine::KEY_BACK);
        frames(1);
    } else if (n == "pause") {
        host_.enterBackground();
    } else if (n == "resume") {
        host_.enterForeground();
    } else if (n == "shot") {
        // Composed here because the canvas is otherwise stale unless every frame is drawn. A
        // failed save shows up as ok false in the event and does not stop the script.
        render();
        bool ok = host_.renderer().savePng(canvas_, c.text);
        engine::trace::emit("file", {{"path", c.text}, {"ok", ok}});
    } else if (n == "state") {
        engine::trace::emit("state", gameStateEvent());
    } else if (n == "tree") {
        emitTree(engine::Director::getInstance().getCurrentScene());
    } else if (n == "ad-available") {
        host_.ads().setAvailable(c.text, c.flag);
    } else if (n == "ad-received") {
        host_.ads().reportReceived(c.text);
    } else if (n == "ad-banner-height") {
        host_.ads().setBannerHeight(int(c.numbers[0]));
    } else if (n == "ad-close") {
        host_.ads().closeInterstitial();
    } else if (n == "activity-drop") {
        engine::java::unregisterStaticMethod(c.text);
    } else if (n == "prompt") {
        host_.activity().answerExitPrompt(c.text == "yes");
    } else if (n == "echo") {
        engine::trace::emit("mark", {{"text", c.text}});
    }
}
