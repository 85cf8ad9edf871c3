// Synthetic input for the window front end's tests: SDL events pushed into SDL's queue as
// the mouse, a touch screen, the keyboard and the window manager would send them, so they
// travel the same path as a player's. Points are given in design points (origin bottom-left, y up) and
// turned into the window's pixels, or given as window pixels directly.
#pragma once

#include <SDL.h>

#include "engine/backends/sdl/sdl_window.h"

namespace synthetic {

enum class Mouse { Down, Move, Up };

// The window pixel (origin top-left) showing design point `p`.
SDL_Point pixelOf(const engine::SdlWindow& window, engine::Vec2 p);

// `which`: the mouse; SDL_TOUCH_MOUSEID for the mouse events SDL makes from a touch.
void mouseAtPixel(const engine::SdlWindow& window, Mouse what, int x, int y, Uint32 which = 0);
void mouse(const engine::SdlWindow& window, Mouse what, engine::Vec2 designPoint, Uint32 which = 0);
// A finger of touch device `device` (SDL_MOUSE_TOUCHID for the touch events SDL makes from
// the mouse), at the window pixel showing `designPoint`.
void finger(const engine::SdlWindow& window, Mouse what, engine::Vec2 designPoint, SDL_FingerID id = 0,
            SDL_TouchID device = 1);
void keyUp(const engine::SdlWindow& window, SDL_Keycode key);
void windowEvent(const engine::SdlWindow& window, SDL_WindowEventID event);
void quit();

}  // namespace synthetic
