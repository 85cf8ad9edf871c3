// An activity screen (spa, makeup, dress-up): a scene layer that carries the settings
// panel and can hide and show its tools while the panel takes a screenshot.
#pragma once

#include <string>

#include "app/scene_layer.h"

class ActivityLayer : public SceneLayer {
public:
    // Hides the scene's tools (the panel draws the picture without them).
    virtual void Tool_Hide() = 0;
    // Shows them again.
    virtual void Tool_Show() = 0;

protected:
    explicit ActivityLayer(std::string tapSound = "tap button.mp3") : SceneLayer(std::move(tapSound)) {}
};
