/*
 * Holds one sink and the current virtual time, and passes each emitted event, stamped with that
 * time, to the sink.
 */
#include "engine/core/trace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::trace {
namespace {
Sink g_sink;
double g_time = 0.0;
}  // namespace

void setSink(Sink sink) {
    g_sink = std::move(sink);
}
bool hasSink() {
    return static_cast<bool>(g_sink);
}

void emit(const std::string& type, Event fields) {
    if (!g_sink) return;
    Event e = Event::object();
    // Round to microseconds so traces read cleanly and compare exactly across runs.
    e["t"] = std::round(g_time * 1e6) / 1e6;
    // Set before the caller's fields are copied, so a field named "t" or "type" replaces the
    // stamp.
    e["type"] = type;
    for (auto& [k, v] : fields.items()) e[k] = v;
    g_sink(e);
}

std::string toJsonLine(const Event& event) {
    // An indent of -1 keeps the whole event on one line.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

double real(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(value));
    return std::strtod(buf, nullptr);
}

void setTime(double seconds) {
    g_time = seconds;
}
double time() {
    return g_time;
}

}  // namespace engine::trace
