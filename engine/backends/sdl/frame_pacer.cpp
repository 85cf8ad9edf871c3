#include "engine/backends/sdl/frame_pacer.h"

#include <SDL.h>

namespace engine {

FramePacer::FramePacer(double interval) : interval_(interval) {}

void FramePacer::wait() {
    const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    if (next_ == 0) next_ = now;
    next_ += interval_;
    if (next_ > now) {
        SDL_Delay(Uint32((next_ - now) * 1000.0));
    } else if (now - next_ > 0.25) {
        next_ = now;  // a stall (window dragged, machine busy): go on from here
    }
}

}  // namespace engine
