// The spa activity: a close-up of the girl's dirty face and a tool bar of seven pages along
// the bottom. One tool is in hand at a time; masks are painted by erasing a snapshot of the
// face, the other tools finish their steps by touching what they work on, and every finished
// step gives a burst and a praise. The scene graph owns every node; the members are non-owning
// pointers valid while the scene exists. Everything runs on the main thread.
#pragma once

#include <array>
#include <memory>

#include "app/activity_layer.h"
#include "app/node_states.h"
#include "app/page_turner.h"
#include "engine/core/scene.h"
#include "engine/core/types.h"
#include "spa/spa_layout.h"
#include "spa/spa_tool_table.h"

namespace engine {
class Layer;
class ParticleSystem;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine

class Spa_View : public ActivityLayer {
public:
    static std::unique_ptr<engine::Scene> createScene() { return createSceneWith<Spa_View>(); }

    Spa_View() : ActivityLayer("tap button.mp3") {}
    bool init() override;

    // Hides / shows the tool panel, both arrows and the seven pages (for a screenshot).
    void Tool_Hide() override;
    void Tool_Show() override;
    // Shows the character layer again at full height, the frame after a snapshot hid it.
    void Layer_Scale();

    // --- feedback ------------------------------------------------------------------------
    // The step-complete burst at `point` of this layer, its sounds and one praise.
    void Particle_Call(engine::Vec2 point);
    // One of the seven praise voices, chosen at random.
    void Appriciation();
    // Starts the endless blink: closed 0.5 s every 2.5 s.
    void EyeBlink();
    // Stops blinking with the eyes closed.
    void EyeBlink_Close();
    // Parks the hint arrow off screen.
    void Hide_Hint();

    // --- pages ---------------------------------------------------------------------------
    // Slides in page `page_index` from the right (after it was raised) / from the left.
    void Next_Layer();
    void Previous_Layer();
    // Puts the page-bound state back: masks, markers, drops, locks, eye masks, cucumbers.
    void ResetAll();

    // --- tools ---------------------------------------------------------------------------
    void onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // Ends the rub-sound lock.
    void Sound_Allow();
    // The panel soap shows its full image again.
    void Soap_Textuer_Change();

    // --- painting and treatment steps ----------------------------------------------------
    // Fills the coverage marker positions.
    void Hidden_PointGet();
    void Shawer_Check();
    void Towel_Check();
    void EyeMask_Done();
    void Kakumber_Done();
    void Steam_Done();
    void Powder_Done();
    void Black_Circle_Remover();
    void Eyeliper_Texture();

    // The off-screen parking point, in raw layer points.
    static constexpr engine::Vec2 PARK = node_state::kPark;

private:
    // The nodes a tool works with, by tool id (1..18); how it moves is in spa::kToolMotions.
    struct Tool {
        int page = 0;
        engine::Sprite* pick_item = nullptr;    // touched to pick the tool
        engine::Sprite* hidden_item = nullptr;  // hidden while in hand (none for the soap)
        engine::Sprite* hand = nullptr;         // the tool as dragged
        bool closes_eyes = false;
    };

    void buildCharacter();
    void buildToolBar();
    void buildHandSprites();
    void buildParticles();
    void fillToolTable();
    void setToolBarVisible(bool visible);

    // Arrows: true when the touch turned a page.
    bool arrowTouched();
    // Hands the arrows and the pages to the page turner.
    void setUpPageTurner();
    void pickTool(int id);
    void moveTool(engine::Touch* touch);
    void releaseTool();
    void rubSound(const char* file, float lockSeconds);
    // The soap flies home to the panel, fading on the way when `fade`.
    void sendSoapHome(bool fade);
    // The hand sprite flies back onto `item`, which fades in to `itemOpacity` as it lands.
    void returnTool(engine::Sprite* hand, engine::Sprite* item, uint8_t itemOpacity = node_state::kUsable);
    engine::Sprite* showerItemOfPage() const;
    engine::Sprite* towelItemOfPage() const;

    // Mask painting.
    void freshFaceStart(const char* overlayImage);
    void paint(engine::Touch* touch, engine::Vec2 offset);
    void countCoverage();

    // Treatment tests run after a move.
    void eyeMaskSettleTest(engine::Sprite* hand, engine::Vec2 eyePoint, bool left);
    void pimpleTest();
    void hairTest();
    void pluckHair(engine::Sprite* hair, engine::Vec2 designPoint);
    void cucumberSettleTest(engine::Sprite* slice, int firstTarget);
    // A touch on page 6 that picked nothing: takes a resting slice off the eyes.
    bool takeOffCucumber();
    // Both cucumber targets back at the eyes.
    void restoreCucumberTargets();

    engine::Sprite* background = nullptr;
    engine::Vec2 touch_point;
    engine::Layer* character_layer = nullptr;
    engine::Sprite* eye_white = nullptr;
    engine::Sprite* eyeball = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* dirt_mask = nullptr;
    engine::Sprite* eyebrow = nullptr;
    engine::Sprite* eyelash = nullptr;
    engine::Sprite* blink_sprite = nullptr;
    engine::Sprite* dirt_left = nullptr;
    engine::Sprite* dirt_right = nullptr;
    engine::Sprite* dirt_nose = nullptr;
    engine::Sprite* dark_circle_left = nullptr;
    engine::Sprite* dark_circle_right = nullptr;
    std::array<engine::Vec2, 6> pimple_points{};
    std::array<engine::Sprite*, 6> pimples{};
    std::array<engine::Vec2, 6> left_hair_points{};
    std::array<engine::Sprite*, 6> left_hairs{};
    std::array<engine::Vec2, 6> right_hair_points{};
    std::array<engine::Sprite*, 6> right_hairs{};
    engine::Sprite* face_overlay = nullptr;
    engine::Sprite* tool_panel = nullptr;
    engine::Sprite* next_arrow = nullptr;
    engine::Sprite* previous_arrow = nullptr;
    std::array<engine::Layer*, 7> tool_pages{};

    // Panel items.
    engine::Sprite* soap_item = nullptr;
    engine::Sprite* towel_item0 = nullptr;
    engine::Sprite* shower_item0 = nullptr;
    engine::Sprite* pink_mask_item = nullptr;
    engine::Sprite* pink_stick_item = nullptr;
    engine::Sprite* towel_item1 = nullptr;
    engine::Sprite* shower_item1 = nullptr;
    engine::Sprite* blue_cream_item = nullptr;
    engine::Sprite* blue_stick_item = nullptr;
    engine::Sprite* towel_item2 = nullptr;
    engine::Sprite* shower_item2 = nullptr;
    engine::Sprite* dark_plate_item = nullptr;
    engine::Sprite* eye_mask_item_left = nullptr;
    engine::Sprite* eye_mask_item_right = nullptr;
    engine::Sprite* pimple_remover_item = nullptr;
    engine::Sprite* steamer_item = nullptr;
    engine::Sprite* clipper_item = nullptr;
    engine::Sprite* dark_remover_item = nullptr;
    engine::Sprite* powder_item = nullptr;
    engine::Sprite* plate_item = nullptr;
    engine::Sprite* cucumber_item_left = nullptr;
    engine::Sprite* cucumber_item_right = nullptr;

    std::array<engine::Vec2, 10> water_drop_points{};
    std::array<engine::Sprite*, 10> water_drops{};
    std::array<engine::Sprite*, spa::kHiddenPointCount> hidden_point_sprites{};
    std::array<engine::Vec2, spa::kHiddenPointCount> hidden_points{};
    engine::Sprite* collider = nullptr;

    // Hand sprites.
    engine::Sprite* hand_soap = nullptr;
    engine::Sprite* hand_shower = nullptr;
    engine::Sprite* hand_towel = nullptr;
    engine::Sprite* hand_pink_stick = nullptr;
    engine::Sprite* hand_blue_stick = nullptr;
    engine::Sprite* hand_eye_mask_left = nullptr;
    engine::Sprite* hand_eye_mask_right = nullptr;
    engine::Sprite* hand_pimple_remover = nullptr;
    engine::Sprite* hand_steamer = nullptr;
    engine::Sprite* hand_clipper = nullptr;
    engine::Sprite* hand_dark_remover = nullptr;
    engine::Sprite* hand_cucumber_left = nullptr;
    engine::Sprite* hand_cucumber_right = nullptr;
    engine::Sprite* hand_spray = nullptr;

    std::array<engine::Vec2, 2> cucumber_targets{};
    engine::ParticleSystem* complete_particle = nullptr;
    engine::ParticleSystem* shower_particle = nullptr;
    engine::ParticleSystem* pimple_particle = nullptr;
    engine::ParticleSystem* steam_particle = nullptr;
    engine::ParticleSystem* spray_glow = nullptr;
    engine::RenderTexture* erase_texture = nullptr;
    engine::Sprite* brush = nullptr;
    engine::Sprite* hint_arrow = nullptr;
    int page_index = 0;
    // Seven pages. Input rests 0.8 s (after the tap), arrows answer above 250; the pressed
    // arrow squeezes to 0.9 and swings 45 degrees with the step; the pages slide 0.7 s.
    static constexpr PageTurnTimings kPageTurn{
        {0.8f, true, 251},
        {PageTurnTimings::ArrowPress::Kind::Swing, 0.9f, 45.0f, true, false},
        {0.7, PageTurnTimings::Slide::Ease::None, false}};
    PageTurner page_turner{*this, kPageTurn, page_index, 0, 6};
    int tool_id = 0;
    int hidden_hits = 0;
    int drops_wiped = 0;
    int masks_placed = 0;
    int hairs_plucked = 0;
    int cucumbers_placed = 0;
    unsigned effect_id = 0;
    int pimples_removed = 0;
    bool tool_in_hand = false;
    bool clipper_closed = false;
    bool rub_sound_lock = false;
    engine::Vec2 page_touch_point;

    std::array<Tool, spa::kToolIdCount> tools{};  // index = tool id; 0 is unused
};
