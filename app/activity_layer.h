// An activity screen (spa, makeup, dress-up): a scene layer that carries the settings
// panel and can hide and show its tools while the panel takes a screenshot.
#pragma once

#include <string>

#include "app/scene_layer.h"
#include "engine/core/node.h"

class ActivityLayer : public SceneLayer {
public:
    // Hides the scene's tools (the panel draws the picture without them).
    virtual void Tool_Hide() = 0;
    // Shows them again.
    virtual void Tool_Show() = 0;

protected:
    // The chosen tool or category button's pulse: to 1.1 x design scale and back over 0.6 s,
    // repeated 4294967295 times (in effect without end).
    static void pulseChosen(engine::Node* node);

    explicit ActivityLayer(std::string tapSound = "tap button.mp3") : SceneLayer(std::move(tapSound)) {}
};
