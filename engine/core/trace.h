// The event trace: engine and stand-ins report what happened (scene changes, sounds,
// store writes, log lines...) as JSON objects stamped with the virtual time. The front end
// installs a sink; without one, events are dropped. Main thread only.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::trace {

using Event = nlohmann::json;
using Sink = std::function<void(const Event&)>;

void setSink(Sink sink);
bool hasSink();

// Emits an event of `type` with `fields`; "t" and "type" are added here.
void emit(const std::string& type, Event fields = Event::object());

// One event as a line of JSON (no newline). Never throws: bytes that are not valid UTF-8
// (a file name, a stored key, a script's text) are written as U+FFFD.
std::string toJsonLine(const Event& event);

// A float as traces show it: rounded to 7 significant digits, so 0.2f reads 0.2.
double real(float value);

// The virtual time stamped on events, in seconds (set by the Director each frame).
void setTime(double seconds);
double time();

}  // namespace engine::trace
