// The activity selection: a carousel of three cards (1 spa, 2 makeup, 3 dress-up) with a
// previous and a next arrow, a home button and the back key to the title. The centre card
// is the global whichCurrenLevel, so the carousel reopens where it was left. An arrow at
// opacity 150 marks an end of the carousel and takes no taps. The scene graph owns the
// nodes; the layer keeps plain pointers. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "app/page_turner.h"
#include "app/scene_layer.h"
#include "app_base/game_state.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"

class level_screen : public SceneLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<level_screen>(); }

    level_screen() : SceneLayer("Tap Button.mp3") {}
    bool init() override;

    // Input on, then the title screen replaces this one (no transition).
    void homeScreen();
    // Input on, then the activity of the centre card replaces this screen (no transition).
    void selectScreen();

    void onKeyReleased(int keyCode) override;

private:
    void onTouchBegan(engine::Touch* touch);

    engine::Vec2 touch_point;
    engine::Sprite* background = nullptr;
    engine::Sprite* previous_arrow = nullptr;
    engine::Sprite* next_arrow = nullptr;
    engine::Sprite* home_button = nullptr;
    std::array<engine::Sprite*, 4> cards{};   // 1..3
    std::array<engine::Sprite*, 4> lights{};  // 1..3
    engine::ParticleSystem* tap_particles = nullptr;
    std::shared_ptr<engine::TouchListener> touch_listener;
    // Input rests 1.1 s (before the tap), arrows answer at 255; the pressed arrow squeezes to
    // 0.7, swings 45 degrees and dims after at an end; the cards slide 1 s, easing sine in.
    // The centre card is whichCurrenLevel, 1..3.
    static constexpr PageTurnTimings kCardTurn{
        {1.1f, false, 255},
        {PageTurnTimings::ArrowPress::Kind::Swing, 0.7f, 45.0f, false, true},
        {1.0, PageTurnTimings::Slide::Ease::SineIn, true}};
    PageTurner page_turner{*this, kCardTurn, whichCurrenLevel, 1, 3};
};
