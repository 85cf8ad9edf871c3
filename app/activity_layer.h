// An activity screen (spa, makeup, dress-up): a scene layer that carries the settings
// panel and can hide and show its tools while the panel takes a screenshot. The scaffold
// every activity shares: attaching the panel and adding the full-window background.
#pragma once

#include <string>

#include "app/scene_layer.h"
#include "app_base/game_state.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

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

    // Adds the settings panel at z 1000 in `layout` (how_open: 0 a row, else a column) and,
    // when it was built, records it in `slot`. Then marks this scene as the panel's host in
    // `hostFlag`: the panel's creation clears every host flag, so the flag is set after it.
    // A template over the panel's class, so that this layer, below the panel's target, never
    // names it: the activities, above it, instantiate it.
    template <class Panel>
    void attachSettingsPanel(int layout, Panel*& slot, bool& hostFlag) {
        how_open = layout;
        if (auto panel = Panel::create()) slot = addChild(std::move(panel), 1000);
        hostFlag = true;
    }
    // The background `file` at z 0 in the window's centre, scaled to the window and named
    // "background" in the tree.
    engine::Sprite* addBackground(const std::string& file);

    explicit ActivityLayer(std::string tapSound = "tap button.mp3") : SceneLayer(std::move(tapSound)) {}
};
