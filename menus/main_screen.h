// The title screen: the first scene of every launch and where the selection screen's home
// leads. Title, character and buttons slide and pop in over four seconds; play leads to the
// loading screen, the speaker switches sound, the star opens the review prompt, the more
// button the store page, the back key the exit prompt. Creating it clears the current look.
// The scene graph owns the nodes; the layer keeps plain pointers. Main thread only.
#pragma once

#include <memory>

#include "app/scene_layer.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"

class main_screen : public SceneLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<main_screen>(); }

    main_screen() : SceneLayer("tap button.mp3") {}
    bool init() override;

    // This layer's own touch listener on / off (other listeners and the back key go on).
    void touch_on();
    void touch_off();
    // Starts the endless blink of the character.
    void character_hide();
    // Removes the ads listener, then the loading screen replaces this one through a 1.0 s fade.
    void ReplaceScene();
    // The store's developer page.
    void MoreAppCall();
    // The title voice.
    void Title_Sound();
    void Start_Vocal();

    void onKeyReleased(int keyCode) override;

private:
    void onTouchBegan(engine::Touch* touch);

    engine::Sprite* background = nullptr;
    engine::Sprite* play_button = nullptr;
    engine::Sprite* play_rays = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* title_rays = nullptr;
    engine::ParticleSystem* reward_particles = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* eye_blink = nullptr;
    engine::Sprite* rate_button = nullptr;
    engine::Sprite* speaker_button = nullptr;
    engine::Sprite* more_button = nullptr;
    std::shared_ptr<engine::TouchListener> touch_listener;
};
