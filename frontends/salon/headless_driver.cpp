#include "frontends/salon/headless_driver.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/backends/headless/recording_audio_device.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/salon/game_host.h"
#include "frontends/salon/script.h"
#include "frontends/salon/script_runner.h"

namespace {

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
        ScriptRunner runner(host, options.drawEveryFrame);
        for (const ScriptCommand& c : *commands) {
            if (engine::Director::getInstance().isEnded()) break;
            runner.run(c);
        }
    }
    engine::trace::setSink(nullptr);
    events->flush();
    if (!*events) {
        std::fprintf(stderr, "salon: the event trace could not be written completely%s%s\n",
                     options.events.empty() ? "" : " to ", options.events.c_str());
        return 1;
    }
    return 0;
}
