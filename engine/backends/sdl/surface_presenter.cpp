#include "engine/backends/sdl/surface_presenter.h"

#include <SDL.h>

#include <cmath>

#include "engine/backends/sdl/sdl_window.h"

namespace engine {

SDL_Surface* SurfacePresenter::surface() const {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || !s->pixels || s->w <= 0 || s->h <= 0 || s->pitch % 4 != 0) return nullptr;
    // Premultiplied pixels on black are the colour itself: copied as they are into XRGB or ARGB.
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888 ? s : nullptr;
}

PixelRect SurfacePresenter::areaFor(int width, int height) const {
    // The same letterbox as the renderer's: the design fitted, aspect kept, centred.
    Letterbox box = fitDesign(design_, float(width), float(height));
    const int x = int(std::lround(box.x)), y = int(std::lround(box.y));
    return {x, y, x + int(std::lround(design_.width * box.scale)),
            y + int(std::lround(design_.height * box.scale))};
}

SurfacePresenter::Presented SurfacePresenter::present(const Canvas& frame,
                                                      const std::vector<PixelRect>& changed, bool exposed) {
    Presented done;
    SDL_Surface* s = surface();
    if (!s || frame.width <= 0 || frame.height <= 0) return done;
    // SDL makes a new surface when the window changes size; only ours carries our mark.
    const bool whole = s->userdata != this || stretch_.area() != areaFor(s->w, s->h) ||
                       frame.width != stretch_.frameWidth() || frame.height != stretch_.frameHeight();
    // A failure below leaves the surface or the display behind this frame: unmarked, the
    // surface is drawn and sent whole next time.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        s->userdata = nullptr;
        return done;
    }
    uint32_t* pixels = static_cast<uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    std::vector<SDL_Rect> sent;
    if (whole) {
        // A new surface holds nothing yet: black bars, then the whole frame.
        stretch_ = FrameStretch(frame.width, frame.height, areaFor(s->w, s->h));
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        stretch_.draw(frame, stretch_.area(), pixels, pitch);
        s->userdata = this;
        done.rects = 1;
        done.framePixels = (unsigned long long)frame.width * (unsigned long long)frame.height;
    } else {
        for (const PixelRect& r : changed) {
            const PixelRect reach = stretch_.reach(r);
            if (reach.empty()) continue;
            stretch_.draw(frame, reach, pixels, pitch);
            sent.push_back({reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0});
            ++done.rects;
            done.framePixels += (unsigned long long)(std::min(r.x1, frame.width) - std::max(r.x0, 0)) *
                                (unsigned long long)(std::min(r.y1, frame.height) - std::max(r.y0, 0));
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole || exposed) {
        if (SDL_UpdateWindowSurface(window_) != 0) {
            s->userdata = nullptr;
            return done;
        }
        done.windowPixels = (unsigned long long)s->w * (unsigned long long)s->h;
    } else if (!sent.empty()) {
        if (SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size())) != 0) {
            s->userdata = nullptr;
            return done;
        }
        for (const SDL_Rect& r : sent) done.windowPixels += (unsigned long long)r.w * (unsigned long long)r.h;
    } else {
        return done;
    }
    done.shown = true;
    return done;
}

Canvas SurfacePresenter::readPixels() const {
    SDL_Surface* s = surface();
    if (!s) return {};
    Canvas out(s->w, s->h);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return out;
    for (int y = 0; y < s->h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.at(x, y) = row[x] | 0xff000000u;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return out;
}

}  // namespace engine
