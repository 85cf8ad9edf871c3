// The game in a browser page: main() launches it with the page's arguments (the salon
// program's options; `--headless` is the page's test mode), then the page drives it through
// the functions below, from its frame loop or, in test mode, from the test.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frontends/host/options.h"
#include "frontends/web/web_frontend.h"

namespace {
std::unique_ptr<WebFrontend> g_front;
std::string g_error;
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    // The page's file system: the pack preloaded at /assets, the settings at /data (IndexedDB).
    if (options->assets.empty()) options->assets = "assets";
    if (options->data.empty()) options->data = "data";
    options->renderThreads = 1;  // the page has one thread
    g_front = std::make_unique<WebFrontend>(*options);
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int salon_ready() {
    return g_front != nullptr;
}

// kind: 0 down, 1 move, 2 up, 3 back, 4 hidden, 5 shown, 6 cancel; (x, y) in design points;
// pointer: the page's pointer id, each pointer a finger of its own.
EMSCRIPTEN_KEEPALIVE void salon_input(int kind, float x, float y, int inside, int pointer) {
    if (!g_front || kind < 0 || kind > 6) return;
    g_front->handle({PlayerInput::Kind(kind), {x, y}, inside != 0, engine::Pointer{true, 0, pointer}});
}

EMSCRIPTEN_KEEPALIVE void salon_step(int frames) {
    if (g_front) g_front->step(frames);
}

// Returns 1 when done, 0 with the reason in salon_error().
EMSCRIPTEN_KEEPALIVE int salon_command(const char* line) {
    g_error.clear();
    if (!g_front) {
        g_error = "the game has not started";
        return 0;
    }
    return g_front->command(line, g_error) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* salon_error() {
    return g_error.c_str();
}

EMSCRIPTEN_KEEPALIVE int salon_compose() {
    return g_front ? g_front->compose() : 0;
}
EMSCRIPTEN_KEEPALIVE const int32_t* salon_rects() {
    return g_front ? g_front->rects().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* salon_pixels() {
    return g_front ? g_front->pixels().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int salon_ended() {
    return !g_front || g_front->ended();
}
EMSCRIPTEN_KEEPALIVE int salon_exit_prompt() {
    return g_front && g_front->exitPromptOpen();
}

}  // extern "C"
