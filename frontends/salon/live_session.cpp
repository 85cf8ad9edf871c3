/*
 * Carries out commands as they arrive and records them so that the session can be replayed.
 * apply() handles a command and idleFrame() a frame without one; both advance the game through
 * step(), which also moves the ads on by the same frame time. Once the director has ended, none of
 * the three does anything.
 */
#include "frontends/salon/live_session.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

ScriptCommand LiveSession::command(const std::string& name, std::vector<double> numbers) {
    ScriptCommand c;
    c.name = name;
    c.numbers = std::move(numbers);
    return c;
}

ScriptCommand LiveSession::withText(const std::string& name, const std::string& text, bool flag) {
    ScriptCommand c;
    c.name = name;
    c.text = text;
    c.flag = flag;
    return c;
}

bool LiveSession::ended() const {
    return engine::Director::getInstance().isEnded();
}

// The recorder is optional; without one the session runs the same and nothing is written.
void LiveSession::record(const ScriptCommand& command) {
    if (recorder_) recorder_->command(command);
}

// The director steps before the ads advance, and each arrival is recorded as two commands:
// ad-available with the flag set, then ad-received.
void LiveSession::step() {
    if (ended()) return;
    engine::Director::getInstance().stepFrame();
    // Placements that finish loading on this frame arrive before the next one; the replay
    // reports them at the same place.
    for (const std::string& name : host_.ads().advance(kFrame)) {
        record(withText("ad-available", name, true));
        record(withText("ad-received", name));
    }
}

// The idle frame is recorded before the step, so arrivals on it are written after it.
void LiveSession::idleFrame() {
    if (ended()) return;
    if (recorder_) recorder_->idleFrame();
    step();
}

// Returns true only when the command advanced a frame, which the touch phases and back do; the
// others act at once and return false.
bool LiveSession::apply(const ScriptCommand& c) {
    if (ended()) return false;
    auto& director = engine::Director::getInstance();
    auto touch = [&](engine::TouchPhase phase) {
        // Unlike plain indexing, at() throws when a coordinate is absent; by then the command has
        // already been recorded.
        director.queueTouch(phase, {float(c.numbers.at(0)), float(c.numbers.at(1))});
        return true;
    };
    bool frame = false;
    const std::string& n = c.name;
    // Recorded first: the frame it advances (and any arrival on it) comes after it.
    record(c);
    if (n == "down") {
        frame = touch(engine::TouchPhase::Began);
    } else if (n == "move") {
        frame = touch(engine::TouchPhase::Moved);
    } else if (n == "up") {
        frame = touch(engine::TouchPhase::Ended);
    } else if (n == "cancel") {
        frame = touch(engine::TouchPhase::Cancelled);
    } else if (n == "back") {
        director.queueKeyReleased(engine::KEY_BACK);
        frame = true;
    } else if (n == "pause") {
        host_.enterBackground();
    } else if (n == "resume") {
        host_.enterForeground();
    } else if (n == "prompt") {
        host_.activity().answerExitPrompt(c.text == "yes");
    } else if (n == "ad-close") {
        host_.ads().closeInterstitial();
    } else if (n == "ad-available") {
        host_.ads().setAvailable(c.text, c.flag);
    } else if (n == "ad-received") {
        host_.ads().reportReceived(c.text);
    } else if (n == "ad-banner-height") {
        host_.ads().setBannerHeight(int(c.numbers.at(0)));
    }
    // Stepping waits until the input is queued, so the frame belonging to this command is the one
    // that delivers it.
    if (frame) step();
    return frame;
}
