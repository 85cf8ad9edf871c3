#include "frontends/host/live_session.h"

#include "engine/core/director.h"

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

void LiveSession::record(const ScriptCommand& command) {
    if (recorder_) recorder_->command(command);
}

LiveSession::LiveSession(GameHost& host, ScriptRecorder* recorder)
    : host_(host), recorder_(recorder), runner_(host, false) {
    // Placements that finish loading on a frame arrive before the next one; the replay
    // reports them at the same place.
    runner_.afterFrame = [this] {
        for (const std::string& name : host_.ads().advance(kFrame)) {
            record(withText("ad-available", name, true));
            record(withText("ad-received", name));
        }
    };
}

bool LiveSession::apply(const ScriptCommand& c) {
    if (ended()) return false;
    // Recorded first: the frame it advances (and any arrival on it) comes after it.
    record(c);
    unsigned long before = runner_.framesRun();
    runner_.run(c);
    return runner_.framesRun() != before;
}

void LiveSession::idleFrame() {
    if (ended()) return;
    if (recorder_) recorder_->idleFrame();
    runner_.frames(1);
}
