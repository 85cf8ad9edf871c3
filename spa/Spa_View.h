// The spa activity. For now it carries what the settings panel needs of its host: the
// panel at z 1000, the current-activity flag, the cleared look and banner following; its
// tools are still to come, so hiding and showing them does nothing yet. The scene graph
// owns the layer and the panel; setting_Spa points at the panel. Main thread only.
#pragma once

#include <memory>

#include "app/activity_layer.h"

class setting_panel;

class Spa_View : public ActivityLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<Spa_View>(); }

    Spa_View() : ActivityLayer("tap button.mp3") {}
    bool init() override;

    void Tool_Hide() override {}
    void Tool_Show() override {}
};
