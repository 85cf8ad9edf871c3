// The title screen. (Placeholder until the title is built: an empty screen of its name.)
#pragma once

#include <memory>

#include "app/scene_layer.h"

class main_screen : public SceneLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<main_screen>(); }
    bool init() override;
};
