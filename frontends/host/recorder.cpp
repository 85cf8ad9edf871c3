#include "frontends/host/recorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

ScriptRecorder::ScriptRecorder(const std::string& path, const std::string& header)
    : path_(path), file_(std::fopen(path.c_str(), "w")) {
    if (!file_) throw std::runtime_error("cannot record to '" + path + "': " + std::strerror(errno));
    line(header);
}

ScriptRecorder::~ScriptRecorder() {
    writeIdle();
}

void ScriptRecorder::command(const ScriptCommand& command) {
    writeIdle();
    line(formatCommand(command) + "\n");
}

void ScriptRecorder::writeIdle() {
    if (idle_ == 0) return;
    // Written here rather than through formatCommand: a long pause must stay a whole number.
    line("frames " + std::to_string(idle_) + "\n");
    idle_ = 0;
}

void ScriptRecorder::line(const std::string& text) {
    if (failed_ || text.empty()) return;
    if (std::fputs(text.c_str(), file_.get()) < 0 || std::fflush(file_.get()) != 0) {
        // Reported once; the game goes on without the rest of the recording.
        failed_ = true;
        std::fprintf(stderr, "salon: writing the recording '%s' failed: %s\n", path_.c_str(),
                     std::strerror(errno));
    }
}
