// The game in the window, frame by frame, in the driver's own terms: every input the window
// gives the game is a driver-script command, carried out the way `salon --headless` carries
// out that command (a touch phase or the back key is delivered at the next frame and advances
// it; pause, resume, prompt and ad-... commands take no frame), and every frame is one
// Director step of 1/60 s. The stand-ins' load timers run on the same frames. With a recorder,
// each command and each idle frame is written down, so the recording replays to the same trace.
// Borrows the host and the recorder for its life; main thread only.
#pragma once

#include "frontends/host/game_host.h"
#include "frontends/host/recorder.h"
#include "frontends/host/script.h"
#include "frontends/host/script_runner.h"

class LiveSession {
public:
    // `recorder` may be null (no recording).
    LiveSession(GameHost& host, ScriptRecorder* recorder);

    // Carries out one of the window's commands: down, move, up, cancel, back, pause, resume,
    // prompt, ad-close, ad-available, ad-received, ad-banner-height. Returns whether it
    // advanced a frame.
    bool apply(const ScriptCommand& command);
    // Advances one frame without input.
    void idleFrame();
    // The game asked to end (the exit prompt answered yes).
    bool ended() const;

    // A command for the window to give: `name` with numbers, or with a text argument.
    static ScriptCommand command(const std::string& name, std::vector<double> numbers = {});
    static ScriptCommand withText(const std::string& name, const std::string& text, bool flag = false);

private:
    void record(const ScriptCommand& command);

    GameHost& host_;
    ScriptRecorder* recorder_;
    ScriptRunner runner_;
};
