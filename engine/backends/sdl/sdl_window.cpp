/*
 * Shows frames in an SDL window by one of two routes, picked once in the constructor: a streaming
 * texture drawn by an SDL renderer, or a SurfacePresenter that writes into the window's
 * framebuffer. present() brings the texture or surface up to date from the changed rectangles and
 * then hands the picture to the display. pollEvents() feeds back into present(): it sets exposed_
 * and textureStale_, so a window that was uncovered or resized is shown again only once its events
 * have been polled. fitDesign() places the picture when drawing and maps pointers back in
 * toDesign(), which keeps touches aligned with what is on screen.
 */
#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/backends/sdl/surface_presenter.h"

namespace engine {
namespace {
// Reads SDL's error text when called, so call it straight after the failing call, before another
// SDL call can replace the text.
std::runtime_error sdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// Whether SDL_VIDEODRIVER (a name or a comma-separated list) names `driver`.
bool asked(const std::string& driver) {
    // The hint is null when neither the program nor the environment set it; the list is then empty
    // and no driver name matches.
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string list = hint ? hint : "";
    // Steps through the items between commas. For "x11,dummy" the items are [0,3) and [4,9), then
    // start is 10 and the loop ends. When no comma is left, find() gives npos, which min() cuts to
    // the list's length.
    for (size_t start = 0; start <= list.size();) {
        size_t end = std::min(list.find(',', start), list.size());
        if (list.compare(start, end - start, driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Share of the display's usable area the window may take, leaving room for its frame.
constexpr float kDisplayShare = 0.92f;
// Whether `renderer` draws through an OpenGL that rasterises on the CPU (Mesa's llvmpipe,
// softpipe or swrast, or any renderer string naming software).
bool drawsOnSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // A prefix match, because SDL also has renderers named "opengles" and "opengles2".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    // The GL query below needs a current context, so call this right after the renderer is made,
    // while its context is still current.
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    std::string text(reinterpret_cast<const char*>(name));
    // Lower case makes the search below ignore case. The cast matters because tolower() is
    // undefined for negative char values.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

// The smaller of the two ratios wins, so the design fits both ways and the spare space is split
// evenly. A 600x800 design in a 1000x800 area gets scale min(1.67, 1) = 1, x = 200 and y = 0.
Letterbox fitDesign(Size design, float width, float height) {
    Letterbox box;
    // Negated comparisons also reject NaN. The default box has scale 1, so toDesign() does not
    // divide by zero for a window of no size.
    if (!(design.width > 0) || !(design.height > 0) || !(width > 0) || !(height > 0)) return box;
    box.scale = std::min(width / design.width, height / design.height);
    box.x = (width - design.width * box.scale) / 2;
    box.y = (height - design.height * box.scale) / 2;
    return box;
}

SdlWindow::Video::Video() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) throw sdlFailure("cannot start SDL's video");
    // With no display SDL falls back to a driver that shows nothing; a window nobody can see
    // would run until killed, so that needs asking for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !asked(driver)) {
        // The destructor does not run when a constructor throws, so the subsystem is released
        // here. The driver's name was copied into a string beforehand, since SDL's own pointer may
        // not outlive the shutdown.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(
            "no display to open the window on (run it on a desktop or under xvfb-run, "
            "or set SDL_VIDEODRIVER=" +
            driver + " to run it unseen)");
    }
}

// Runs after the window, renderer, texture and surface presenter are gone, because video_ is
// declared before them and members are destroyed in reverse order. Keep that declaration order.
SdlWindow::Video::~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::WindowFree::operator()(SDL_Window* w) const {
    SDL_DestroyWindow(w);
}
void SdlWindow::RendererFree::operator()(SDL_Renderer* r) const {
    SDL_DestroyRenderer(r);
}
void SdlWindow::TextureFree::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}

SdlWindow::SdlWindow(const std::string& title, Size design) : design_(design) {
    // Starts at the design's size, so if both display queries fail the window opens at 0.92 of the
    // design.
    SDL_Rect usable{0, 0, int(design.width), int(design.height)};
    if (SDL_GetDisplayUsableBounds(0, &usable) < 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
    }
    // The 1.0 keeps the window from opening larger than the design; the other two terms keep it
    // within the display's height and width.
    float scale = std::min({1.0f, kDisplayShare * float(usable.h) / design.height,
                            kDisplayShare * float(usable.w) / design.width});
    // A height in steps of 8 keeps a 3:4 design at whole pixels both ways.
    int height = std::max(8, int(design.height * scale) / 8 * 8);
    // Width comes from the rounded height rather than from scale, so rounding does not bend the
    // aspect ratio. A 768x1024 design on a usable area of 1920x1040 gets scale 0.934, height 956
    // cut to 952, and width 714.
    int width = std::max(1, int(std::lround(height * design.width / design.height)));

    // The first click on a window that is not focused still counts as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) throw sdlFailure("cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), std::max(1, width / 4), std::max(1, height / 4));
    // Not checked at once: a null renderer skips the CPU test below and ends in the throw further
    // down.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    SDL_RendererInfo info;
    if (renderer_ &&
        (drawsOnSoftwareGl(renderer_.get()) ||
         (SDL_GetRendererInfo(renderer_.get(), &info) == 0 && std::string(info.name) == "software"))) {
        // Drawing on the CPU (OpenGL rasterised in software under Xvfb, remote displays, no GPU
        // driver, or SDL's own software renderer) costs more than the frame itself: the frame goes
        // straight into the window's native framebuffer, stretched and sent only where it changed.
        renderer_.reset();
        // Stops SDL from backing the window surface with a renderer of its own, which would bring
        // back the cost being avoided. It must be set before the window's surface is first
        // requested, and the old renderer must be gone by then.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        auto surface = std::make_unique<SurfacePresenter>(window_.get(), design_);
        if (surface->usable())
            surface_ = std::move(surface);
        else
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (surface_) {
        std::fprintf(stderr, "window: %dx%d on %s, drawn into the window's framebuffer\n", width, height,
                     SDL_GetCurrentVideoDriver());
        return;
    }
    // Covers both a first renderer that could not be made and a failed software fallback.
    if (!renderer_) throw sdlFailure("cannot draw in the window");
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0)
        std::fprintf(stderr, "window: %dx%d on %s, drawn with SDL's %s renderer\n", width, height,
                     SDL_GetCurrentVideoDriver(), info.name);
}

// Defined here, where SurfacePresenter is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SdlWindow::~SdlWindow() = default;

void SdlWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

void SdlWindow::present(const Canvas& frame) {
    present(frame, {PixelRect{0, 0, frame.width, frame.height}});
}

void SdlWindow::present(const Canvas& frame, const std::vector<PixelRect>& changed) {
    // A frame whose pixel count does not match its size is ignored, because upload() computes
    // addresses from the width and height alone.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * size_t(frame.height))
        return;
    if (surface_) {
        const SurfacePresenter::Presented p = surface_->present(frame, changed, exposed_);
        stats_.uploads += p.rects;
        stats_.uploadedPixels += p.framePixels;
        stats_.shownPixels += p.windowPixels;
        // Not shown means either that nothing needed sending or that SDL refused. In the second
        // case a pending exposed_ stays set, so the next call sends the window again even with no
        // changes.
        if (p.shown) {
            exposed_ = false;
            ++stats_.presents;
        }
        return;
    }
    // The texture has the frame's size, not the window's, so resizing the window does not remake
    // it; draw() just scales it differently.
    if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height));
        if (!texture_) throw sdlFailure("cannot make the window's texture");
        // Premultiplied pixels copied as they are read as if composited on black.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
        textureWidth_ = frame.width;
        textureHeight_ = frame.height;
        textureStale_ = true;
    }
    // A texture without valid pixels needs the whole frame, whatever `changed` lists.
    if (textureStale_) {
        upload(frame, {0, 0, frame.width, frame.height});
        textureStale_ = false;
    } else {
        const PixelRect whole{0, 0, frame.width, frame.height};
        bool any = false;
        for (const PixelRect& r : changed) {
            // Clips to the frame, as upload() does no checks. In a 100x100 frame, {90, -5, 120,
            // 10} becomes {90, 0, 100, 10}, and a rectangle wholly outside comes out empty.
            const PixelRect cut{std::max(r.x0, whole.x0), std::max(r.y0, whole.y0), std::min(r.x1, whole.x1),
                                std::min(r.y1, whole.y1)};
            if (cut.empty()) continue;
            upload(frame, cut);
            any = true;
        }
        if (!any && !exposed_) return;
    }
    // The whole texture is drawn even for a small change, because the back buffer's contents are
    // undefined after a present.
    draw();
    SDL_RenderPresent(renderer_.get());
    exposed_ = false;
    ++stats_.presents;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    stats_.shownPixels += (unsigned long long)w * (unsigned long long)h;
}

// Needs a texture of the frame's size and a non-empty rectangle inside it; x1 and y1 are
// exclusive.
void SdlWindow::upload(const Canvas& frame, const PixelRect& r) {
    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    const uint32_t* first = frame.pixels.data() + size_t(r.y0) * size_t(frame.width) + size_t(r.x0);
    // The pitch is a full frame row, so SDL steps from one row of the rectangle to the next. With
    // a frame 100 wide and a corner at (10, 2), the first pixel is number 210 and the pitch 400
    // bytes.
    SDL_UpdateTexture(texture_.get(), &rect, first, frame.width * int(sizeof(uint32_t)));
    ++stats_.uploads;
    stats_.uploadedPixels += (unsigned long long)rect.w * (unsigned long long)rect.h;
}

// Fills the back buffer only; showing it is left to the caller, which lets readPixels() reuse this
// without touching the display.
void SdlWindow::draw() {
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    if (!texture_) return;
    int w = 0, h = 0;
    // Output size is in real pixels, which on a high-DPI display can exceed the window size that
    // pointers are measured in.
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    Letterbox box = fitDesign(design_, float(w), float(h));
    SDL_Rect dst{int(std::lround(box.x)), int(std::lround(box.y)),
                 int(std::lround(design_.width * box.scale)), int(std::lround(design_.height * box.scale))};
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dst);
}

Canvas SdlWindow::readPixels() {
    if (surface_) return surface_->readPixels();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    Canvas out(w, h);
    // Drawn again because the back buffer cannot be relied on after a present. Before the first
    // present there is no texture, and the result is black.
    draw();
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(),
                             w * int(sizeof(uint32_t))) < 0)
        throw sdlFailure("cannot read the window's pixels");
    return out;
}

std::vector<WindowEvent> SdlWindow::pollEvents() {
    std::vector<WindowEvent> out;
    auto pointer = [&](WindowEvent::Kind kind, float x, float y, Pointer which = {}) {
        WindowEvent e{kind, {}};
        e.point = toDesign(x, y, &e.inside);
        e.pointer = which;
        out.push_back(e);
    };
    // Fingers are reported in 0..1 across the window.
    auto finger = [&](WindowEvent::Kind kind, const SDL_TouchFingerEvent& f) {
        // SDL's own touch for a mouse click; the click itself comes as the mouse.
        if (f.touchId == SDL_MOUSE_TOUCHID) return;
        // Scales to window coordinates, the units the mouse uses, so both go through toDesign():
        // 0.5 across a window 600 wide is 300.
        const Size s = size();
        pointer(kind, f.x * s.width, f.y * s.height, Pointer{true, f.touchId, f.fingerId});
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                out.push_back({WindowEvent::Kind::Close, {}});
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        // SDL also sends SDL_QUIT when the last window closes, so one click on the
                        // close button can yield two Close events.
                        out.push_back({WindowEvent::Kind::Close, {}});
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.push_back({WindowEvent::Kind::Minimized, {}});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        exposed_ = true;
                        out.push_back({WindowEvent::Kind::Restored, {}});
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        exposed_ = true;
                        out.push_back({WindowEvent::Kind::Redraw, {}});
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_DEVICE_RESET:
                // Falling through also sets the stale and exposed flags, so the new texture is
                // filled whole and shown.
                texture_.reset();  // gone with the device: made afresh at the next present
                [[fallthrough]];
            case SDL_RENDER_TARGETS_RESET:
                // Some renderers lose the texture's pixels with its targets.
                exposed_ = true;
                textureStale_ = true;
                out.push_back({WindowEvent::Kind::Redraw, {}});
                break;
            // Mouse events that SDL makes from a touch (which == SDL_TOUCH_MOUSEID) come as
            // the finger's own events.
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    pointer(WindowEvent::Kind::PointerDown, float(ev.button.x), float(ev.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    pointer(WindowEvent::Kind::PointerUp, float(ev.button.x), float(ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
                    pointer(WindowEvent::Kind::PointerMove, float(ev.motion.x), float(ev.motion.y));
                break;
            case SDL_FINGERDOWN:
                finger(WindowEvent::Kind::PointerDown, ev.tfinger);
                break;
            case SDL_FINGERMOTION:
                finger(WindowEvent::Kind::PointerMove, ev.tfinger);
                break;
            case SDL_FINGERUP:
                finger(WindowEvent::Kind::PointerUp, ev.tfinger);
                break;
            case SDL_KEYUP:
                // Acts on release because a held key repeats its key-down events; this way one
                // press gives one Back.
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE ||
                    ev.key.keysym.sym == SDLK_AC_BACK)
                    out.push_back({WindowEvent::Kind::Back, {}});
                break;
            default:
                break;
        }
    }
    return out;
}

// With a 600x800 design in a 300x500 window the scale is 0.5 and the top bar 50, so (150, 100)
// becomes (300, 100) from the top and is returned as (300, 700).
Vec2 SdlWindow::toDesign(float x, float y, bool* inside) const {
    Size s = size();
    Letterbox box = fitDesign(design_, s.width, s.height);
    float dx = (x - box.x) / box.scale;
    float dy = (y - box.y) / box.scale;
    // Tested before clamping, since afterwards a point on a bar would look as if it lay on the
    // design's edge.
    if (inside) *inside = dx >= 0 && dx <= design_.width && dy >= 0 && dy <= design_.height;
    dx = std::clamp(dx, 0.0f, design_.width);
    dy = std::clamp(dy, 0.0f, design_.height);
    return {dx, design_.height - dy};
}

Size SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {float(w), float(h)};
}

unsigned SdlWindow::id() const {
    return SDL_GetWindowID(window_.get());
}

}  // namespace engine
