// The window on a real X display (run under Xvfb by CTest): where frames go into the window's
// framebuffer and only the changed rectangles are sent, the X server's copy of the window is
// what the window says it shows, after every present.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engine/backends/sdl/sdl_window.h"

// Last: Xlib's macros (None, Status, ...) would clash with the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

TEST(X11Window, TheDisplayShowsWhatTheWindowDrewAfterEachChangedRectanglesPresent) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // SDL's software renderer first, as if OpenGL were a CPU one, without loading Mesa (whose
    // unloaded driver leaves blocks a leak checker cannot place).
    setenv("SDL_RENDER_DRIVER", "software", 1);
    engine::SdlWindow window("salon", {768, 1024});
    ASSERT_TRUE(window.drawsIntoFramebuffer());
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(window.id()), &wm)) << SDL_GetError();
    Display* display = wm.info.x11.display;

    std::mt19937 rng(3);
    engine::Canvas frame(768, 1024);
    auto scribble = [&](const engine::PixelRect& r) {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) frame.at(x, y) = rng() | 0xff000000u;
    };
    scribble({0, 0, 768, 1024});
    window.pollEvents();
    window.present(frame);
    for (int round = 0; round < 30; ++round) {
        window.pollEvents();
        std::vector<engine::PixelRect> changed;
        for (int k = 0; k < 3; ++k) {
            int x0 = int(rng() % 700), y0 = int(rng() % 1000);
            changed.push_back({x0, y0, x0 + 1 + int(rng() % 68), y0 + 1 + int(rng() % 24)});
            scribble(changed.back());
        }
        auto before = window.presentStats();
        window.present(frame, changed);
        const engine::Canvas shown = window.readPixels();
        EXPECT_LT(window.presentStats().shownPixels - before.shownPixels,
                  (unsigned long long)shown.width * (unsigned long long)shown.height / 10);
        XSync(display, False);
        XImage* image = XGetImage(display, wm.info.x11.window, 0, 0, unsigned(shown.width),
                                  unsigned(shown.height), AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int differ = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                differ += (XGetPixel(image, x, y) & 0xffffffu) != (shown.at(x, y) & 0xffffffu);
        XDestroyImage(image);
        ASSERT_EQ(differ, 0) << "round " << round << ": the display shows stale pixels";
    }
}
