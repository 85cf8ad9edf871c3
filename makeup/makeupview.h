// Placeholder of the activity scene until it is built: an empty screen of its name.
#pragma once

#include <memory>

#include "app/scene_layer.h"

class makeupview : public SceneLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<makeupview>(); }
    bool init() override;
};
