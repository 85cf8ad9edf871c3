// The five-second loading screen between the title or an activity and the activity
// selection: title, "Loading Ads...", a bar that fills in five seconds; it asks for the
// interstitial at 2 s and fades over to the selection at 5 s. It takes no input and
// ignores the back key. The scene graph owns the nodes; the layer keeps plain pointers.
#pragma once

#include <memory>

#include "app/scene_layer.h"
#include "engine/core/sprite.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_timer.h"

class loading_add : public SceneLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<loading_add>(); }

    loading_add() : SceneLayer("") {}
    bool init() override;

    // Asks for the "gameover" interstitial.
    void Full_Add();
    // The activity selection replaces this screen through a 1.0 s fade.
    void ReplaceScene();

    void onKeyReleased(int keyCode) override;

private:
    engine::Label* loading_label = nullptr;
    engine::ProgressTimer* progress_bar = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* title_sprite = nullptr;
    engine::Sprite* progress_back = nullptr;
    engine::Vec2 touch_point;
};
