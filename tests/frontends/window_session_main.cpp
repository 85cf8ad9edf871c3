// Plays one window session with synthetic input, in a process of its own (the game's state
// is fresh, as in a real run), for the recording tests. The window and sound use SDL's
// dummy drivers; frames follow each other without waiting.
//
// usage: salon_window_session PLAN [salon options...]
// PLAN, one step a line: FRAME down|move|up|click X Y   (design points; click: down and up
// pushed together) | FRAME finger ID down|move|up X Y (a touch screen's finger ID) |
// FRAME key escape|backspace | FRAME minimize|restore | FRAME quit.
// The steps of a frame are pushed before that frame (counted from 0) runs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/host/options.h"
#include "frontends/salon/window_frontend.h"
#include "tests/frontends/synthetic_input.h"

namespace {
struct Step {
    std::string what;
    engine::Vec2 point;
    long finger = -1;  // a touch screen's finger, else the mouse
};

void push(const engine::SdlWindow& window, const Step& s) {
    using synthetic::Mouse;
    if (s.finger >= 0) {
        Mouse m = s.what == "down" ? Mouse::Down : s.what == "move" ? Mouse::Move : Mouse::Up;
        synthetic::finger(window, m, s.point, SDL_FingerID(s.finger));
        return;
    }
    if (s.what == "down") synthetic::mouse(window, Mouse::Down, s.point);
    if (s.what == "move") synthetic::mouse(window, Mouse::Move, s.point);
    if (s.what == "up") synthetic::mouse(window, Mouse::Up, s.point);
    if (s.what == "click") {
        synthetic::mouse(window, Mouse::Down, s.point);
        synthetic::mouse(window, Mouse::Up, s.point);
    }
    if (s.what == "escape") synthetic::keyUp(window, SDLK_ESCAPE);
    if (s.what == "backspace") synthetic::keyUp(window, SDLK_BACKSPACE);
    if (s.what == "minimize") synthetic::windowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    if (s.what == "restore") synthetic::windowEvent(window, SDL_WINDOWEVENT_RESTORED);
    if (s.what == "quit") synthetic::quit();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: salon_window_session PLAN [salon options...]\n");
        return 2;
    }
    std::ifstream planFile(argv[1]);
    if (!planFile) {
        std::fprintf(stderr, "salon_window_session: cannot read %s\n", argv[1]);
        return 2;
    }
    std::multimap<long, Step> plan;
    for (std::string line; std::getline(planFile, line);) {
        std::istringstream words(line);
        long frame = 0;
        Step s;
        if (!(words >> frame >> s.what)) continue;
        if (s.what == "key") words >> s.what;
        if (s.what == "finger") words >> s.finger >> s.what;
        words >> s.point.x >> s.point.y;
        plan.emplace(frame, s);
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // The options start after PLAN, which stands where a program name would.
    auto options = parseOptions(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "salon_window_session: %s\n", error.c_str());
        return 2;
    }
    try {
        WindowFrontend window(*options);
        window.setPaced(false);
        for (long frame = 0;; ++frame) {
            auto [first, last] = plan.equal_range(frame);
            for (auto it = first; it != last; ++it) push(window.window(), it->second);
            if (!window.frame()) break;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salon_window_session: %s\n", e.what());
        return 1;
    }
    SDL_Quit();
    return 0;
}
