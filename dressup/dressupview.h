// Placeholder of the activity scene until it is built: an empty screen of its name.
#pragma once

#include <memory>

#include "app/scene_layer.h"

class dressupview : public SceneLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<dressupview>(); }
    bool init() override;
};
