// The game as a player plays it, whatever the screen: the window and the browser page both
// hand their pointer, back-key and hidden/shown input to one of these. A press on a stand-in's
// overlay (banner, interstitial, prompts) goes to that overlay; one on the game becomes a
// driver-script command carried out by a LiveSession at the next frame, at most one touch
// phase or back key per frame, so a session replays headless to the same trace. Every pointer
// pressed on the game is a finger of its own (the lowest finger number free while it is down),
// the mouse as well; a pointer pressed while all the driver's fingers are down is left out. It composes
// the game's frame with the overlays over it, only where either changed, and says where.
// Owns the game host for its life (one per process run); main thread only.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "engine/core/pointer.h"
#include "frontends/host/game_host.h"
#include "frontends/host/live_session.h"
#include "frontends/host/options.h"
#include "frontends/host/overlays.h"
#include "frontends/host/recorder.h"

struct PlayerInput {
    enum class Kind {
        PointerDown,    // a finger (or the mouse button) goes down
        PointerMove,    // it moves while down
        PointerUp,      // it lifts
        Back,           // the back key
        Hidden,         // the app leaves the screen (minimised, page hidden)
        Shown,          // it comes back
        PointerCancel,  // the system takes the pointer away (the page's pointercancel)
    };
    Kind kind;
    engine::Vec2 point;   // pointer input: design point, clamped to the design area
    bool inside = false;  // pointer input: on the design area, not on a letterbox bar
    // Pointer input: which pointer, so that each one pressed is followed on its own.
    engine::Pointer pointer = {};
};

class PlayerSession {
public:
    // How the plug-in stand-ins behave: as on a phone (placements load a while after start),
    // or only as a driver script tells them (the headless driver's way).
    enum class StandIns { Live, Scripted };

    // Launches the game. `audio` and the recorder file are the front end's choice; `window`
    // as for GameHost.
    PlayerSession(const Options& options, engine::AudioDevice* audio, bool window, StandIns standIns);
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    void handle(const PlayerInput& input);
    // Carries out a driver-script command from outside the player (a test's `shot`, `state`).
    void command(const ScriptCommand& command) { session_.apply(command); }
    // One frame: the waiting input that takes no frame, then one touch phase or back key, or
    // an idle frame.
    void step();
    // Composes the screen; returns the rectangles of screen() that changed since the last
    // call (none while nothing changed).
    const std::vector<engine::PixelRect>& compose();

    bool ended() const { return session_.ended(); }
    bool background() const { return background_; }
    GameHost& host() { return host_; }
    // The last frame composed: the game with the overlays over it, in design points.
    const engine::Canvas& screen() const { return screen_; }
    // The game's own frame under the overlays, as the Director composed it last.
    const engine::Canvas& gameFrame() const { return game_; }

    // Seconds after start at which the banner and the interstitial finish loading (Live).
    static constexpr double kAdsLoadSeconds = 3.0;
    // The banner's height as a share of the device frame's height.
    static constexpr double kBannerShare = 0.08;

private:
    void perform(OverlayTarget target);
    void queue(ScriptCommand command);

    // A pointer that is down: on the game as finger `finger`, or on an overlay's `target`.
    struct Press {
        engine::Pointer pointer;
        OverlayTarget target = OverlayTarget::Game;
        int finger = 0;
        engine::Vec2 at;
    };
    void pointerDown(const PlayerInput& input);
    // The press of `pointer`, or end() when it is not down.
    std::vector<Press>::iterator pressOf(const engine::Pointer& pointer);
    // A touch command for the game, for finger `finger` at `at`.
    static ScriptCommand touchCommand(const char* name, int finger, engine::Vec2 at);

    Options options_;
    GameHost host_;
    std::unique_ptr<ScriptRecorder> recorder_;  // made once the settings are known
    LiveSession session_;
    Overlays overlays_;

    // Input waiting for its frame.
    std::deque<ScriptCommand> pending_;
    std::vector<Press> presses_;
    bool background_ = false;

    engine::Canvas game_;    // the game's frame, drawn by the Director
    engine::Canvas screen_;  // the game's frame with the overlays over it
    engine::DrawList overlayDrawn_;
    engine::DrawList screenList_;  // the game's frame, then the overlays: what screen_ shows
    std::vector<engine::PixelRect> damage_;
};
