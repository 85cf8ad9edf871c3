// The game's window through SDL2: shows composed frames (premultiplied ARGB32 canvases of the
// design size) scaled to fit the window with the aspect ratio kept, on black bars, and turns
// SDL's events into the game's terms: the left mouse button and each finger on a touch screen
// as pointers (in design points, origin bottom-left, y up), Escape/Backspace as the back key,
// minimise/restore, close.
// The window owns its SDL window, renderer and texture and holds SDL's video subsystem while
// it lives. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/pointer.h"
#include "engine/core/types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SurfacePresenter;

// Where a design of `design` size lies when fitted, aspect ratio kept, into an area of
// `width` x `height` pixels: offset of its top-left corner and the pixels per design point.
struct Letterbox {
    float x = 0, y = 0;
    float scale = 1;
};
Letterbox fitDesign(Size design, float width, float height);

// Pointers (engine/core/pointer.h): a touch that SDL also reports as the mouse (and a click
// it also reports as a touch) comes once, as what it physically is.
struct WindowEvent {
    enum class Kind {
        PointerDown,  // left button pressed, or a finger put down
        PointerMove,  // mouse moved with the left button held, or a finger moved
        PointerUp,    // left button released, or a finger lifted
        Back,         // Escape, Backspace or the system's back key released
        Minimized,
        Restored,
        Redraw,  // exposed, resized: the window needs its frame again
        Close,   // the window was closed or the program asked to quit
    };
    Kind kind;
    Vec2 point;            // pointer events: design point, clamped to the design area
    bool inside = false;   // pointer events: the pointer was on the design area, not a bar
    Pointer pointer = {};  // pointer events: which one
};

class SdlWindow {
public:
    // Opens a resizable window titled `title` whose height fits the display's usable area
    // (at most the design's own size). Throws std::runtime_error with SDL's reason, and when
    // there is no display (SDL's offscreen or dummy driver, unless SDL_VIDEODRIVER names it).
    SdlWindow(const std::string& title, Size design);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void setTitle(const std::string& title);
    // Shows `frame` (design size, premultiplied ARGB32, row 0 at the top) composited on black.
    void present(const Canvas& frame);
    // The same for a frame that differs from the one presented last only inside `changed`
    // (frame pixels): uploads just those rectangles. With none changed, presents nothing
    // unless the window needs its picture again (exposed, resized, restored).
    void present(const Canvas& frame, const std::vector<PixelRect>& changed);
    // The window's pixels as last presented (drawn again from the last frame), top row first.
    Canvas readPixels();

    // Everything that happened since the last call, in order.
    std::vector<WindowEvent> pollEvents();

    // Window coordinates (pixels, origin top-left) to a design point; `inside` tells whether
    // the pixel lies on the design area. Points off it are clamped onto its edge.
    Vec2 toDesign(float x, float y, bool* inside = nullptr) const;
    // Size in window coordinates (what mouse events use).
    Size size() const;
    unsigned id() const;

    // What present() has done since the window opened.
    struct PresentStats {
        unsigned long presents = 0;  // frames handed to the display
        unsigned long uploads = 0;   // rectangles of the frame taken in (into the texture, or stretched)
        unsigned long long uploadedPixels = 0;  // frame pixels in them
        unsigned long long shownPixels = 0;     // window pixels sent to the display
    };
    // Whether frames go straight into the window's framebuffer, stretched and sent only where
    // they changed (displays drawn on the CPU), rather than through an SDL renderer.
    bool drawsIntoFramebuffer() const { return surface_ != nullptr; }
    const PresentStats& presentStats() const { return stats_; }

private:
    struct WindowFree {
        void operator()(SDL_Window* w) const;
    };
    struct RendererFree {
        void operator()(SDL_Renderer* r) const;
    };
    struct TextureFree {
        void operator()(SDL_Texture* t) const;
    };
    // SDL's video subsystem, started first and stopped last.
    struct Video {
        Video();
        ~Video();
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
    };
    void draw();
    void upload(const Canvas& frame, const PixelRect& rect);

    Size design_;
    Video video_;
    std::unique_ptr<SDL_Window, WindowFree> window_;
    std::unique_ptr<SDL_Renderer, RendererFree> renderer_;
    std::unique_ptr<SDL_Texture, TextureFree> texture_;
    std::unique_ptr<SurfacePresenter> surface_;  // instead of renderer_, on displays drawn on the CPU
    int textureWidth_ = 0, textureHeight_ = 0;
    bool textureStale_ = true;  // the texture lost its pixels (or never had them)
    bool exposed_ = true;       // the window needs presenting even with nothing changed
    PresentStats stats_;
};

}  // namespace engine
