// Writes what the player did in the window as a driver script that `salon --headless
// --script FILE` replays to the same trace: the commands in the order they were carried out,
// with `frames N` for the idle frames between them. Each command reaches the file as it
// happens, so a session that is cut short keeps everything before the cut. One recorder per
// window session; main thread only.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "frontends/host/script.h"

class ScriptRecorder {
public:
    // Creates (or empties) `path` and writes `header` (lines of comment) at its top.
    // Throws std::runtime_error naming the file when it cannot be written.
    ScriptRecorder(const std::string& path, const std::string& header);
    // Writes the idle frames still counted.
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // One command carried out now, after the idle frames counted so far.
    void command(const ScriptCommand& command);
    // One frame went by without input.
    void idleFrame() { ++idle_; }

private:
    void writeIdle();
    void line(const std::string& text);

    struct FileClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string path_;
    std::unique_ptr<std::FILE, FileClose> file_;
    long idle_ = 0;
    bool failed_ = false;
};
