/*
 * Traces init and show as review events; show also raises the flag that promptShown reads until
 * closePrompt clears it.
 */
#include "plugins/review_standin.h"

#include "engine/core/trace.h"

void ReviewStandIn::init(const char* config) {
    engine::trace::emit(
        "review",
        {{"op", "init"}, {"config", config ? engine::trace::Event(config) : engine::trace::Event(nullptr)}});
}

void ReviewStandIn::show(bool force) {
    engine::trace::emit("review", {{"op", "show"}, {"force", force}});
    shown_ = true;
}
