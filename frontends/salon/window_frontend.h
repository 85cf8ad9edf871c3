// The window front end: the game in an SDL2 window with SDL2_mixer sound. The mouse, or the
// first finger on a touch screen, is the finger, Escape or Backspace the back key,
// minimise/restore send the game to the background and back, closing the window ends the
// program; the player's session (PlayerSession, shared with the browser page) turns that
// input into the game's and draws the plug-in stand-ins (banner, interstitial, review
// prompt) and the exit prompt over the game.
// Every frame is one fixed 1/60 s step of the engine's virtual clock, held near 60 frames a
// second; only what the game or an overlay changed is composed and shown again. With --record
// the player's input is written as a driver script that replays headless to the same trace.
// One per process run; main thread only.
#pragma once

#include <fstream>

#include "engine/backends/sdl/frame_pacer.h"
#include "engine/backends/sdl/sdl_audio_device.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/core/canvas.h"
#include "frontends/host/game_host.h"
#include "frontends/host/options.h"
#include "frontends/host/player_session.h"

// Runs the game in a window until it ends or the window closes; returns the exit status.
int runWindow(const Options& options);

class WindowFrontend {
public:
    // Opens sound, the window and the recording, and launches the game. Throws
    // std::runtime_error with a message for the player (SDL's reason included).
    explicit WindowFrontend(const Options& options);
    ~WindowFrontend();
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    // One frame: the window's events, one game step, drawing, pacing. False once the game
    // has ended or the window was closed (nothing more happens then).
    bool frame();
    // Frames until the end; returns the exit status.
    int run();

    // Off: frames follow each other at once (tests), not at 60 a second.
    void setPaced(bool paced) { paced_ = paced; }

    GameHost& host() { return player_.host(); }
    engine::SdlWindow& window() { return window_; }
    engine::SdlAudioDevice& audio() { return audio_; }
    // The last frame shown: the game with the overlays over it, in design points.
    const engine::Canvas& screen() const { return player_.screen(); }
    // The game's own frame under the overlays, as the Director composed it last.
    const engine::Canvas& gameFrame() const { return player_.gameFrame(); }

    // Seconds after start at which the banner and the interstitial finish loading.
    static constexpr double kAdsLoadSeconds = PlayerSession::kAdsLoadSeconds;
    // The banner's height as a share of the device frame's height.
    static constexpr double kBannerShare = PlayerSession::kBannerShare;

private:
    // Installs the trace sink (a file, or none) for the life of the front end.
    class TraceOutput {
    public:
        explicit TraceOutput(const std::string& path);
        ~TraceOutput();

    private:
        std::ofstream file_;
    };

    void handle(const engine::WindowEvent& event);

    TraceOutput trace_;
    engine::SdlWindow window_;  // first: without a display there is nothing more to open
    engine::SdlAudioDevice audio_;
    PlayerSession player_;
    bool closed_ = false;
    bool paced_ = true;
    engine::FramePacer pacer_;
};
