#include "frontends/salon/headless_driver.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/backends/headless/recording_audio_device.h"
#include "engine/core/canvas.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/java_bridge.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/salon/game_host.h"
#include "frontends/salon/script.h"
#include "frontends/salon/state_report.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

class Runner {
public:
    Runner(const Options& o, GameHost& host) : options_(o), host_(host) {
        engine::Size win = engine::Director::getInstance().getWinSize();
        canvas_ = engine::Canvas(int(win.width), int(win.height));
    }

    void frames(long n) {
        auto& d = engine::Director::getInstance();
        for (long i = 0; i < n && !d.isEnded(); ++i) {
            d.stepFrame();
            if (options_.drawEveryFrame) render();
        }
    }

    void touch(engine::TouchPhase phase, double x, double y) {
        engine::Director::getInstance().queueTouch(phase, {float(x), float(y)});
        frames(1);
    }

    void render() {
        engine::Size win = engine::Director::getInstance().getWinSize();
        if (canvas_.width != int(win.width) || canvas_.height != int(win.height))
            canvas_ = engine::Canvas(int(win.width), int(win.height));
        engine::Director::getInstance().render(canvas_);
    }

    void run(const ScriptCommand& c) {
        const std::string& n = c.name;
        if (n == "wait") {
            frames(std::lround(c.numbers[0] * 60.0));
        } else if (n == "frames") {
            frames(long(c.numbers[0]));
        } else if (n == "tap") {
            touch(engine::TouchPhase::Began, c.numbers[0], c.numbers[1]);
            touch(engine::TouchPhase::Ended, c.numbers[0], c.numbers[1]);
        } else if (n == "down") {
            touch(engine::TouchPhase::Began, c.numbers[0], c.numbers[1]);
            at_ = {c.numbers[0], c.numbers[1]};
        } else if (n == "move") {
            touch(engine::TouchPhase::Moved, c.numbers[0], c.numbers[1]);
            at_ = {c.numbers[0], c.numbers[1]};
        } else if (n == "up") {
            touch(engine::TouchPhase::Ended, c.numbers[0], c.numbers[1]);
        } else if (n == "cancel") {
            touch(engine::TouchPhase::Cancelled, c.numbers[0], c.numbers[1]);
        } else if (n == "moveto") {
            long steps = std::max(1L, std::lround(c.numbers[2] * 60.0));
            auto [x0, y0] = at_;
            for (long i = 1; i <= steps; ++i) {
                double f = double(i) / double(steps);
                touch(engine::TouchPhase::Moved, x0 + (c.numbers[0] - x0) * f, y0 + (c.numbers[1] - y0) * f);
            }
            at_ = {c.numbers[0], c.numbers[1]};
        } else if (n == "back") {
            engine::Director::getInstance().queueKeyReleased(engine::KEY_BACK);
            frames(1);
        } else if (n == "pause") {
            host_.enterBackground();
        } else if (n == "resume") {
            host_.enterForeground();
        } else if (n == "shot") {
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

private:
    const Options& options_;
    GameHost& host_;
    engine::Canvas canvas_;
    std::pair<double, double> at_{0, 0};
};

bool readAll(const std::string& name, std::string& out) {
    if (name == "-") {
        std::ostringstream s;
        s << std::cin.rdbuf();
        out = s.str();
        return true;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
}  // namespace

std::string demoScript() {
    return
        "# A short tour of the game: the title, the loading screen, the carousel, the makeup and\n"
        "# dress-up activities, writing a screenshot of each into the working directory.\n"
        "wait 4.6\n"
        "shot title.png\n"
        "tap 623 424\n"
        "wait 2\n"
        "shot loading.png\n"
        "wait 5\n"
        "shot selection.png\n"
        "tap 717 512\n"
        "wait 1.5\n"
        "tap 384 512\n"
        "wait 3.5\n"
        "tap 690 517\n"
        "wait 0.5\n"
        "tap 523 167\n"
        "wait 3.5\n"
        "tap 680 617\n"
        "wait 0.5\n"
        "tap 710 110\n"
        "wait 1.5\n"
        "tap 253 135\n"
        "wait 3.5\n"
        "tap 700 717\n"
        "wait 1\n"
        "shot makeup.png\n"
        "tap 61 958\n"
        "wait 2\n"
        "tap 61 858\n"
        "wait 7\n"
        "tap 717 512\n"
        "wait 1.5\n"
        "tap 384 512\n"
        "wait 2\n"
        "tap 690 640\n"
        "wait 1\n"
        "tap 80 454\n"
        "wait 1.5\n"
        "tap 690 740\n"
        "wait 1.5\n"
        "shot dressup.png\n"
        "state\n";
}

int runHeadless(const Options& options) {
    std::string source;
    std::string scriptName = options.script.empty() ? "demo" : options.script;
    if (options.script.empty()) {
        source = demoScript();
    } else if (!readAll(options.script, source)) {
        std::fprintf(stderr, "salon: cannot read script '%s'\n", options.script.c_str());
        return 2;
    }
    ScriptError error{};
    auto commands = parseScript(source, error);
    if (!commands) {
        std::fprintf(stderr, "salon: %s:%d: %s\n", scriptName.c_str(), error.line, error.message.c_str());
        return 2;
    }

    std::ofstream eventsFile;
    std::ostream* events = &std::cout;
    if (!options.events.empty()) {
        eventsFile.open(options.events, std::ios::trunc);
        if (!eventsFile) {
            std::fprintf(stderr, "salon: cannot write events to '%s'\n", options.events.c_str());
            return 2;
        }
        events = &eventsFile;
    }
    engine::setLogToStderr(false);
    engine::trace::setSink([events](const engine::trace::Event& e) { *events << e.dump() << '\n'; });

    engine::RecordingAudioDevice audio;
    {
        GameHost host(options, &audio, false);
        host.launch();
        Runner runner(options, host);
        for (const ScriptCommand& c : *commands) {
            if (engine::Director::getInstance().isEnded()) break;
            runner.run(c);
        }
    }
    engine::trace::setSink(nullptr);
    events->flush();
    return 0;
}
