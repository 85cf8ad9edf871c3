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
