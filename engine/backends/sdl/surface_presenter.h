// Shows composed frames in an SDL window's own framebuffer (its window surface), with no SDL
// renderer: for displays drawn on the CPU, where stretching and sending the whole window each
// frame costs more than the frame. The surface keeps what it shows, so a frame that changed
// only in some rectangles is stretched (FrameStretch) and sent to the display only where those
// reach; a new or resized surface is drawn whole, on black bars. The presenter borrows the window
// (which must outlive it) and draws nothing else into its surface. Main thread only.
#pragma once

#include <vector>

#include "engine/backends/sdl/frame_stretch.h"
#include "engine/core/canvas.h"
#include "engine/core/types.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class SurfacePresenter {
public:
    // What one present did.
    struct Presented {
        bool shown = false;                   // anything went to the display
        unsigned long rects = 0;              // rectangles of the frame stretched
        unsigned long long framePixels = 0;   // frame pixels in them
        unsigned long long windowPixels = 0;  // window pixels sent to the display
    };

    SurfacePresenter(SDL_Window* window, Size design) : window_(window), design_(design) {}
    // Whether the window's surface can be had and is 32-bit RGB (if not, draw with a renderer).
    bool usable() const { return surface() != nullptr; }

    // `frame` (design size, premultiplied ARGB32, row 0 at the top) differs from the frame
    // presented last only inside `changed`; `exposed`: the display lost the window's picture.
    Presented present(const Canvas& frame, const std::vector<PixelRect>& changed, bool exposed);
    // What the window shows, top row first, opaque.
    Canvas readPixels() const;

private:
    // The window's surface, or null when SDL cannot give one of 32-bit RGB.
    SDL_Surface* surface() const;
    PixelRect areaFor(int width, int height) const;

    SDL_Window* window_;
    Size design_;
    FrameStretch stretch_;
};

}  // namespace engine
