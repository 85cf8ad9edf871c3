/*
 * Formats printf-style text into a string, then sends it to the event trace and, unless switched
 * off, to stderr.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <vector>

#include "engine/core/trace.h"

namespace engine {
namespace {
bool g_to_stderr = true;
}

std::string vformat(const char* fmt, va_list args) {
    // Measuring uses up the va_list it is given, so it works on a copy and leaves args for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Zero is empty text and a negative count a formatting error; both give an empty string.
    if (n <= 0) return {};
    // Room for the terminator: "abc" measures 3, takes 4 bytes and returns 3 characters.
    std::vector<char> buf(size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), size_t(n));
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(fmt, args);
    va_end(args);
    return s;
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(fmt, args);
    va_end(args);
    if (g_to_stderr) std::fprintf(stderr, "%s\n", s.c_str());
    trace::emit("log", {{"text", s}});
}

void androidLog(LogPriority priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(fmt, args);
    va_end(args);
    if (g_to_stderr) std::fprintf(stderr, "[%s] %s\n", tag, s.c_str());
    trace::emit("android-log", {{"priority", static_cast<int>(priority)}, {"tag", tag}, {"text", s}});
}

void setLogToStderr(bool on) {
    g_to_stderr = on;
}

}  // namespace engine
