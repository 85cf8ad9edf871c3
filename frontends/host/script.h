// Driver scripts: one command a line, '#' starts a comment, blank lines are ignored.
// Parsing checks every command and argument before anything runs, so a bad script stops
// with a message naming its line and nothing half-done.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;  // numeric arguments, in order
    std::string text;             // the text argument (file, name, method, echo text)
    bool flag = false;            // yes/no argument
    int finger = 0;               // down, move, up, cancel, moveto: which finger (0..kMaxFinger)
};

// Fingers are numbered 0 to kMaxFinger in scripts; one left out means finger 0.
inline constexpr int kMaxFinger = 9;

struct ScriptError {
    int line;
    std::string message;
};

// Parses `source`; on error returns nullopt and fills `error`.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, ScriptError& error);

// One command written back as a script line (the window's recorder uses it).
std::string formatCommand(const ScriptCommand& command);
