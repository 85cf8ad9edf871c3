#include "frontends/salon/headless_driver.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>

#include "engine/backends/recording/recording_audio_device.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/host/game_host.h"
#include "frontends/host/script.h"
#include "frontends/host/script_runner.h"
#include "frontends/salon/script_lines.h"
#include "frontends/salon/stop_signals.h"

namespace {

// Goes through the script's lines, parsing each (and carrying it out with `run`, when given).
// False after a message naming the line or the reason the script cannot be read.
bool eachCommand(ScriptLines& lines, const std::string& scriptName,
                 const std::function<bool(const ScriptCommand&)>& run) {
    std::string line;
    for (;;) {
        ScriptLines::Status status = lines.next(line);
        if (status == ScriptLines::Status::End) return true;
        if (status == ScriptLines::Status::Failed) {
            std::fprintf(stderr, "salon: cannot read script '%s': %s\n", scriptName.c_str(), line.c_str());
            return false;
        }
        ScriptError error{};
        std::optional<std::vector<ScriptCommand>> commands;
        if (status == ScriptLines::Status::TooLong)
            error.message = "line longer than " + std::to_string(ScriptLines::kMaxLineBytes) + " bytes";
        else
            commands = parseScript(line + "\n", error);
        if (!commands) {
            std::fprintf(stderr, "salon: %s:%d: %s\n", scriptName.c_str(), lines.lineNumber(),
                         error.message.c_str());
            return false;
        }
        for (ScriptCommand& c : *commands) {
            c.line = lines.lineNumber();
            if (run && !run(c)) return true;
        }
    }
}
}  // namespace

int runHeadless(const Options& options) {
    std::string scriptName = options.script.empty() ? "demo" : options.script;
    std::string why;
    std::optional<ScriptLines> lines = options.script.empty()
                                           ? std::optional<ScriptLines>(ScriptLines::ofText(demoScript()))
                                           : ScriptLines::open(options.script, why);
    if (!lines) {
        std::fprintf(stderr, "salon: cannot read script '%s': %s\n", options.script.c_str(), why.c_str());
        return 2;
    }
    // A script that can be read twice is checked whole before anything runs; one from a pipe
    // runs as it arrives, and a bad line stops it there.
    if (lines->canRewind() && !(eachCommand(*lines, scriptName, nullptr) && lines->rewind())) return 2;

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
    // Flushed event by event: whatever ends the run, what was traced so far is written.
    engine::trace::setSink([events](const engine::trace::Event& e) {
        *events << engine::trace::toJsonLine(e) << '\n';
        events->flush();
    });

    int status = 0;
    engine::RecordingAudioDevice audio;
    try {
        GameHost host(options, &audio, false);
        host.launch();
        ScriptRunner runner(host, options.drawEveryFrame);
        // A stop signal ends the run after the frame under way (a long `wait` included).
        runner.afterFrame = [] {
            if (stopSignal()) engine::Director::getInstance().end();
        };
        bool good = eachCommand(*lines, scriptName, [&runner](const ScriptCommand& c) {
            if (engine::Director::getInstance().isEnded() || stopSignal()) return false;
            runner.run(c);
            return true;
        });
        if (!good) status = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salon: the run stopped on an internal error: %s\n", e.what());
        status = 1;
    }
    engine::trace::setSink(nullptr);
    events->flush();
    if (status == 0 && stopSignal()) {
        std::fprintf(stderr, "salon: stopped by %s after the frame under way\n",
                     stopSignalName(stopSignal()).c_str());
        status = stopStatus(stopSignal());
    }
    if (status != 0) return status;
    if (!*events) {
        std::fprintf(stderr, "salon: the event trace could not be written completely%s%s\n",
                     options.events.empty() ? "" : " to ", options.events.c_str());
        return 1;
    }
    return 0;
}
