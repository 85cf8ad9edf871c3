// Logging: the engine's printf-style debug log and the tagged Android-style log. Both go
// to stderr and to the event trace. Main thread only.
#pragma once

#include <cstdarg>
#include <string>

namespace engine {

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list args);

// The engine's debug log: one line, traced as a "log" event.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Android log priorities, as the platform numbers them.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// The tagged system log: traced as an "android-log" event.
void androidLog(LogPriority priority, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Silences the stderr copy (tests and headless runs that only want the trace).
void setLogToStderr(bool on);

}  // namespace engine
