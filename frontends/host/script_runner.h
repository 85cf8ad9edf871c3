// Carries out driver-script commands on the running game, one at a time: the one place
// that says what each command does, shared by the headless driver and the window (which
// turns the player's input into the same commands). A touch phase or the back key is
// delivered at the next frame and advances it; pause, resume, prompt and ad-... commands
// take no frame. Borrows the host for its life; main thread only.
#pragma once

#include <array>
#include <functional>
#include <utility>

#include "engine/core/canvas.h"
#include "engine/core/event_dispatcher.h"
#include "frontends/host/game_host.h"
#include "frontends/host/script.h"

class ScriptRunner {
public:
    ScriptRunner(GameHost& host, bool drawEveryFrame);

    void run(const ScriptCommand& command);
    // Advances `n` frames (fewer if the game ends).
    void frames(long n);
    // Composes the current frame onto canvas().
    void render();
    const engine::Canvas& canvas() const { return canvas_; }
    unsigned long framesRun() const { return framesRun_; }

    // Called after every frame the runner advances (the window's stand-in timers).
    std::function<void()> afterFrame;

private:
    void touch(engine::TouchPhase phase, double x, double y, int finger = 0);

    GameHost& host_;
    bool drawEveryFrame_;
    engine::Canvas canvas_;
    std::pair<double, double>& lastPointer(int finger);
    // Where each finger was last put or moved, for moveto.
    std::array<std::pair<double, double>, kMaxFinger + 1> lastPointer_{};
    unsigned long framesRun_ = 0;
};
