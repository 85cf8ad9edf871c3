// The window front end: the game in an SDL2 window with SDL2_mixer sound. The mouse, or the
// first finger on a touch screen, is the finger (the engine takes one touch at a time: another
// pointer put down while one is held is left out), Escape or Backspace the back key,
// minimise/restore send the game to the background and back, closing the window ends the
// program. The plug-in stand-ins (banner, interstitial, review prompt) and the exit prompt are
// drawn over the game and take their own clicks.
// Every frame is one fixed 1/60 s step of the engine's virtual clock, held near 60 frames a
// second; only what the game or an overlay changed is composed and shown again. With --record
// the player's input is written as a driver script that replays headless to the same trace.
// One per process run; main thread only.
#pragma once

#include <deque>
#include <fstream>
#include <memory>

#include "engine/backends/sdl/sdl_audio_device.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "frontends/salon/game_host.h"
#include "frontends/salon/live_session.h"
#include "frontends/salon/options.h"
#include "frontends/salon/overlays.h"
#include "frontends/salon/recorder.h"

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

    GameHost& host() { return host_; }
    engine::SdlWindow& window() { return window_; }
    engine::SdlAudioDevice& audio() { return audio_; }
    // The last frame shown: the game with the overlays over it, in design points.
    const engine::Canvas& screen() const { return screen_; }
    // The game's own frame under the overlays, as the Director composed it last.
    const engine::Canvas& gameFrame() const { return game_; }

    // Seconds after start at which the banner and the interstitial finish loading.
    static constexpr double kAdsLoadSeconds = 3.0;
    // The banner's height as a share of the device frame's height.
    static constexpr double kBannerShare = 0.08;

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
    void perform(OverlayTarget target);
    void queue(ScriptCommand command);
    void runGameFrame();
    void draw();

    Options options_;
    TraceOutput trace_;
    engine::SdlWindow window_;  // first: without a display there is nothing more to open
    engine::SdlAudioDevice audio_;
    GameHost host_;
    std::unique_ptr<ScriptRecorder> recorder_;  // made once the settings are known
    LiveSession session_;
    Overlays overlays_;

    // Input waiting for its frame: at most one touch phase or back key goes in per frame.
    std::deque<ScriptCommand> pending_;
    enum class Finger { Up, Game, Overlay };
    Finger finger_ = Finger::Up;
    engine::Pointer holder_;  // the pointer that is the finger while it is not Up
    OverlayTarget pressed_ = OverlayTarget::Game;
    engine::Vec2 fingerAt_;

    engine::Canvas game_;    // the game's frame, drawn by the Director
    engine::Canvas screen_;  // the game's frame with the overlays over it
    engine::DrawList overlayDrawn_;
    engine::DrawList screenList_;  // the game's frame, then the overlays: what screen_ shows
    bool background_ = false;
    bool closed_ = false;
    bool paced_ = true;
    engine::FramePacer pacer_;
};
