/*
 * Runs a whole scripted session from text to exit status. The script is read and parsed completely
 * before anything starts, then the trace sink is installed, the game launched and the commands fed
 * to a ScriptRunner one by one. Status 2 means the run could not begin (unreadable or malformed
 * script, unwritable events file), 1 means it broke off or its trace is incomplete, 0 means it
 * finished.
 */
#include "frontends/salon/headless_driver.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/backends/headless/recording_audio_device.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/salon/game_host.h"
#include "frontends/salon/script.h"
#include "frontends/salon/script_runner.h"

namespace {

// Reads the script: standard input for "-", a regular file, or a pipe the caller opened for
// us (`--script <(...)`). Anything else (a directory, a device) is refused with a reason.
bool readScript(const std::string& name, std::string& out, std::string& why) {
    if (name == "-") {
        std::ostringstream s;
        s << std::cin.rdbuf();
        out = s.str();
        return true;
    }
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream s;
        if (in) s << in.rdbuf();
        out = s.str();
        if (!in.bad()) return true;
        why = "read error";
        return false;
    }
    return engine::files::readRegularFile(name, out, &why) == engine::files::ReadStatus::Ok;
}
}  // namespace

int runHeadless(const Options& options) {
    std::string source;
    // This name only labels parse errors, so a mistake in the built-in tour is reported as "demo"
    // with its line.
    std::string scriptName = options.script.empty() ? "demo" : options.script;
    if (options.script.empty()) {
        source = demoScript();
    } else if (std::string why; !readScript(options.script, source, why)) {
        std::fprintf(stderr, "salon: cannot read script '%s': %s\n", options.script.c_str(), why.c_str());
        return 2;
    }
    ScriptError error{};
    // Parsing precedes opening the events file, which truncates it, so a malformed script leaves
    // an earlier trace as it was.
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
    // Flushed event by event: whatever ends the run, what was traced so far is written.
    engine::trace::setSink([events](const engine::trace::Event& e) {
        *events << engine::trace::toJsonLine(e) << '\n';
        events->flush();
    });

    int status = 0;
    // Declared outside the try block so that it outlives the host, which holds it as the engine's
    // audio device until its destructor runs.
    engine::RecordingAudioDevice audio;
    try {
        GameHost host(options, &audio, false);
        host.launch();
        ScriptRunner runner(host, options.drawEveryFrame);
        for (const ScriptCommand& c : *commands) {
            // The game may end itself partway, for instance on a yes to the exit prompt; the
            // commands left are then skipped and the status stays 0.
            if (engine::Director::getInstance().isEnded()) break;
            runner.run(c);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salon: the run stopped on an internal error: %s\n", e.what());
        status = 1;
    }
    // The host is already gone, so events from its teardown were still traced. The sink points at
    // a local stream and must be removed before this function returns.
    engine::trace::setSink(nullptr);
    events->flush();
    if (status != 0) return status;
    // Stream errors stick, so this one check also catches a write that failed early in the run.
    if (!*events) {
        std::fprintf(stderr, "salon: the event trace could not be written completely%s%s\n",
                     options.events.empty() ? "" : " to ", options.events.c_str());
        return 1;
    }
    return 0;
}
