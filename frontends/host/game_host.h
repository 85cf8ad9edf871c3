// Everything a front end sets up around the game, shared by the window and the headless
// driver: directories, random seed, frame size, renderer, plug-in stand-ins, the host
// activity, and the launch (start hook, context attributes, launch-finished handler).
// One per process run; tears the game down (scenes destroyed) when it goes.
#pragma once

#include <memory>

#include "engine/backends/software/software_renderer.h"
#include "frontends/host/host_activity.h"
#include "frontends/host/options.h"
#include "plugins/ads_standin.h"
#include "plugins/review_standin.h"

namespace engine {
class AudioDevice;
}

class GameHost {
public:
    GameHost(const Options& options, engine::AudioDevice* audio, bool window);
    ~GameHost();

    // Calls the start hook and the launch-finished handler.
    void launch();
    void enterBackground();
    void enterForeground();

    AdsStandIn& ads() { return ads_; }
    ReviewStandIn& review() { return review_; }
    HostActivity& activity() { return *activity_; }
    engine::SoftwareRenderer& renderer() { return renderer_; }

private:
    engine::SoftwareRenderer renderer_;
    AdsStandIn ads_;
    ReviewStandIn review_;
    std::unique_ptr<HostActivity> activity_;
};
