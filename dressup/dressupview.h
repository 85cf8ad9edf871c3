// The dress-up activity: the character at full height wearing the makeup chosen in the makeup
// activity, five category buttons on the left and a strip of ten thumbnails per category on
// the right. The scene graph owns every node; the members below are non-owning pointers that
// stay valid while the scene exists. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/activity_layer.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"

class dressupview : public ActivityLayer {
public:
    static constexpr int kCategories = 5;
    static constexpr int kItems = 10;

    dressupview() = default;
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<dressupview>(); }
    bool init() override;

    // The settings panel calls these around a screenshot: the panels and strips go, the
    // category buttons and the character stay; afterwards only the chosen strip comes back.
    void Tool_Hide() override;
    void Tool_Show() override;

    // Input back on after the first second of the scene.
    void touch_on(float);

    // Touch callback of the category buttons (tags 1..5) and thumbnails (tags 11..60);
    // acts on the release only.
    void onButtonClick(engine::Button* sender, engine::Button::TouchPhase phase);
    // Opens the strip of the category in last_tag, unless its button is already pulsing.
    void show_panel();
    // Puts item k of dress_category on the character.
    void changeTexture(int k);
    // A spoken praise on about half of the calls.
    void Appriciation();
    void tap_sound();

private:
    // One category: its key in dreesup_values (also the worn sprite's name), the file formats
    // of its thumbnails and worn items, what the character shows with nothing worn, and
    // whether the makeup activity keeps the same choice under the same key.
    struct Category {
        const char* key;
        const char* thumb_format;
        const char* worn_format;
        const char* default_image;  // nullptr: the worn sprite is hidden instead
        bool shared_with_makeup;
        engine::Sprite* dressupview::*worn;
    };
    // Indexed by category number - 1.
    static const std::array<Category, kCategories> categories;

    void buildCharacter();
    void buildCategories();
    // Places the thumbnails of strip c (1..5) above the strip and lets them fall in over 1 s.
    void dropThumbnails(int c);
    // Puts item k of dress_category on, or takes it off when it is worn.
    void toggleItem(int k);
    void takeOff(int c, int k);
    engine::Sprite* wornSprite(int c) const { return this->*categories[c - 1].worn; }

    engine::Sprite* background = nullptr;
    engine::Layer* character_layer = nullptr;
    engine::Sprite* dress_sprite = nullptr;
    engine::Sprite* earring_sprite = nullptr;
    engine::Sprite* hair_sprite = nullptr;
    engine::Sprite* necklace_sprite = nullptr;
    engine::Sprite* shoes_sprite = nullptr;
    engine::Sprite* character_sprite = nullptr;
    engine::Sprite* eyebrow_sprite = nullptr;
    engine::Sprite* eyeback_sprite = nullptr;
    engine::Sprite* eyeball_sprite = nullptr;
    engine::Sprite* eyelash_sprite = nullptr;
    engine::Sprite* lip_sprite = nullptr;
    engine::Sprite* blush_sprite = nullptr;
    engine::Sprite* eyeshadow_sprite = nullptr;
    engine::Sprite* right_panel = nullptr;
    std::array<engine::Button*, kCategories> category_buttons{};
    engine::Sprite* left_panel = nullptr;
    // [category - 1][item - 1]
    std::array<std::array<std::string, kItems>, kCategories> thumb_images;
    std::array<std::array<std::string, kItems>, kCategories> applied_images;
    std::array<engine::ScrollView*, kCategories> thumb_strips{};
    std::array<std::array<engine::Button*, kItems>, kCategories> thumb_buttons{};
    engine::ParticleSystem* tool_particle = nullptr;
    engine::ParticleSystem* final_particle = nullptr;
    int item_index = 1;
    int last_tag = 0;
    int dress_category = 1;
    std::array<std::array<bool, kItems>, kCategories> item_selected{};
    std::array<bool, kCategories> category_done{};
    bool final_done = false;
};
