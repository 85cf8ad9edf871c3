// The browser page's side of the game: the player's session with Web Audio sound, the
// composed frame handed to the page's <canvas> as the rectangles that changed (RGBA), the
// settings directory written through to IndexedDB after each save, the store page in a new
// tab and a shared picture offered to the page. With `--headless` (the page's test mode)
// the stand-ins act only as told and the trace goes to the page, which steps the frames
// itself. One per page; the page's main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/host/options.h"
#include "frontends/host/player_session.h"
#include "frontends/web/web_audio_device.h"

class WebFrontend {
public:
    explicit WebFrontend(const Options& options);
    WebFrontend(const WebFrontend&) = delete;
    WebFrontend& operator=(const WebFrontend&) = delete;

    void handle(const PlayerInput& input) { player_.handle(input); }
    // Runs `n` frames (fewer once the game ends); persists the settings if they were saved.
    void step(int n);
    // Carries out one driver-script line (`shot`, `state`, ...); false with `error` set for a
    // line the driver would refuse.
    bool command(const std::string& line, std::string& error);
    // Composes the screen; returns how many rectangles changed. rects() holds x, y, w, h and
    // the byte offset into pixels() of each one's RGBA rows.
    int compose();
    const std::vector<int32_t>& rects() const { return rects_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    bool ended() const { return player_.ended(); }
    bool exitPromptOpen() { return player_.host().activity().exitPromptOpen(); }

private:
    // The trace sink for the life of the page, installed before the game launches (the launch
    // already writes settings): it notes every settings save and, in test mode, hands every
    // event to the page.
    class TraceSink {
    public:
        explicit TraceSink(bool toPage);
        ~TraceSink();
        // Whether a setting was saved since the last call.
        bool takeSaved();

    private:
        bool saved_ = false;
    };

    void persistIfSaved();

    engine::WebAudioDevice audio_;
    TraceSink trace_;
    PlayerSession player_;
    std::vector<int32_t> rects_;
    std::vector<uint8_t> rgba_;
};
