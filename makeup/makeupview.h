// The makeup activity: a close-up of the girl's face, a paged bar of eight tools at the bottom
// and, on the right, a strip of ten thumbnails for the chosen tool. Releasing a thumbnail puts
// its item on the face or takes it off again, and records the look in the shared selection
// maps. The scene graph owns every node; the members are non-owning pointers valid while the
// scene exists. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "app/activity_layer.h"
#include "app/page_turner.h"
#include "engine/core/scene.h"
#include "engine/core/types.h"
#include "engine/widgets/button.h"
#include "makeup/makeup_categories.h"

namespace engine {
class Layer;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

class makeupview : public ActivityLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<makeupview>(); }
    bool init() override;

    // Hides the side panel, the tool pages and every thumbnail strip (for a screenshot).
    void Tool_Hide() override;
    // Shows the side panel, the tool pages and the chosen category's strip again.
    void Tool_Show() override;
    // The back key only switches this layer's key handling off; the settings panel leaves.
    void onKeyReleased(int keyCode) override;

    // Touch callback of every thumbnail: acts on a release over the thumbnail.
    void onButtonClick(engine::Button* sender, engine::Button::TouchPhase phase);
    // Puts item `n` (0..9) of the chosen category on the face.
    void changeTexture(int n);
    // One burst of sparkles at `point` of this layer.
    void Particle(engine::Vec2 point);
    // One praise voice, chosen at random.
    void Appriciation();

private:
    using CategoryArray = std::array<bool, makeup::kItemsPerCategory>;

    void buildCharacter();
    engine::Sprite* addCategorySprite(int category);
    void buildToolBar();
    void buildStrip(int category);
    void onTouchBegan(engine::Touch* touch);
    void chooseTool(int tool);
    void takeOff(int category);
    void putOn(int category, int item);

    engine::Sprite* background = nullptr;
    engine::Vec2 touch_point;
    engine::Vec2 page_touch_point;
    int page_index = 0;
    // Four pages of two tools.
    // Input rests 1 s (after the tap), arrows answer at 255; the pressed arrow swells to
    // 1.1 and back; the pages slide 0.8 s, easing back out.
    static constexpr PageTurnTimings kPageTurn{
        {1.0f, true, 255},
        {PageTurnTimings::ArrowPress::Kind::Pulse, 1.1f, 0, false, false},
        {0.8, PageTurnTimings::Slide::Ease::BackOut, false}};
    PageTurner page_turner{*this, kPageTurn, page_index, 0, makeup::kPageCount - 1};
    int category_index = 0;
    engine::Layer* character_layer = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* eye_white = nullptr;
    engine::Sprite* eyeliner = nullptr;
    std::array<engine::Sprite*, makeup::kCategoryCount> category_sprites{};
    engine::Sprite* tool_panel = nullptr;
    engine::Sprite* side_panel = nullptr;
    engine::Sprite* next_arrow = nullptr;
    engine::Sprite* previous_arrow = nullptr;
    std::array<engine::Layer*, makeup::kPageCount> tool_pages{};
    std::array<engine::Sprite*, makeup::kCategoryCount> tool_sprites{};
    engine::Sprite* eyebrow = nullptr;
    std::array<engine::ScrollView*, makeup::kCategoryCount> thumb_strips{};
    std::array<std::array<engine::Button*, makeup::kItemsPerCategory>, makeup::kCategoryCount>
        thumb_buttons{};
    std::array<CategoryArray, makeup::kCategoryCount> item_selected{};
};
