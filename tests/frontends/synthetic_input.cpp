/*
 * Turns test gestures given in design coordinates into SDL events and pushes them onto SDL's
 * queue, so they reach the program when it next polls, not during the call. Mouse and finger
 * positions both go through the same letterbox mapping to whole window pixels. Each event but quit
 * carries the window's id.
 */
#include "tests/frontends/synthetic_input.h"

#include <cmath>

namespace synthetic {

SDL_Point pixelOf(const engine::SdlWindow& window, engine::Vec2 p) {
    engine::Size s = window.size();
    engine::Letterbox box = engine::fitDesign({768, 1024}, s.width, s.height);
    // Design y grows upward and window y downward, hence the flip: at scale 1 with no offset,
    // (504, 462) becomes pixel (504, 562).
    return {int(std::lround(box.x + p.x * box.scale)), int(std::lround(box.y + (1024 - p.y) * box.scale))};
}

void mouseAtPixel(const engine::SdlWindow& window, Mouse what, int x, int y, Uint32 which) {
    SDL_Event e{};
    if (what == Mouse::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window.id();
        e.motion.which = which;
        // Motion reports the left button held even when no Down came before.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = what == Mouse::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window.id();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = what == Mouse::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void mouse(const engine::SdlWindow& window, Mouse what, engine::Vec2 designPoint, Uint32 which) {
    SDL_Point px = pixelOf(window, designPoint);
    mouseAtPixel(window, what, px.x, px.y, which);
}

void finger(const engine::SdlWindow& window, Mouse what, engine::Vec2 designPoint, SDL_FingerID id,
            SDL_TouchID device) {
    // The pixel the mouse would report, as a share of the window: both reach the same point.
    SDL_Point px = pixelOf(window, designPoint);
    engine::Size s = window.size();
    SDL_Event e{};
    e.type = what == Mouse::Down ? SDL_FINGERDOWN : what == Mouse::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    // SDL finger coordinates run from 0 to 1: pixel 384 of a 768 wide window gives 0.5.
    e.tfinger.x = float(px.x) / s.width;
    e.tfinger.y = float(px.y) / s.height;
    e.tfinger.pressure = what == Mouse::Up ? 0.0f : 1.0f;
    e.tfinger.windowID = window.id();
    SDL_PushEvent(&e);
}

void keyUp(const engine::SdlWindow& window, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.windowID = window.id();
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void windowEvent(const engine::SdlWindow& window, SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window.id();
    // data1 and data2 stay zero, so an event that reports a size or position would carry none.
    e.window.event = Uint8(event);
    SDL_PushEvent(&e);
}

void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace synthetic
