// Building the dress-up scene: the character with the look restored from both selection maps,
// the panels, the category buttons with their thumbnail strips, the particles and the input
// gates of the first seconds.
#include "dressup/dressupview.h"

#include <tuple>

#include "app/member_name.h"
#include "app/thumbnail_strip.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "bridge/BridgeClass.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "settings_panel/setting_panel.h"

namespace {

// A sprite of the character layer, in the order it is added.
struct CharacterPart {
    // Tells buildCharacter which field of the scene receives the sprite, so a single loop can
    // create, place and store the whole table.
    engine::Sprite* dressupview::*member;
    const char* member_name;
    const char* image;
    float x, y;
    int z;
    bool visible;
    // Where the look comes from: category 1..5 restores from dreesup_values under the
    // category's key with its worn-item images; 0 restores from `makeup_key` of
    // mackup_values with `makeup_format`, or from nothing when the key is null.
    int category;
    const char* makeup_key;
    const char* makeup_format;
};

}  // namespace

bool dressupview::init() {
    if (!ActivityLayer::init()) return false;

    // The panel lies in a row here.
    attachSettingsPanel(0, setting_dressupview, isDressUpArebik);
    // Has to agree with buildCategories, which opens the first strip: toggleItem and Tool_Show go
    // by dress_category, not by which strip is visible.
    dress_category = 1;
    background = addBackground("dressup_bg.png");

    buildCharacter();

    right_panel = member(addChild(engine::Sprite::create("dressup_panel.png"), 2), "right_panel");
    right_panel->setPosition(designX(686), designY(471));
    scaleToWindow(right_panel);
    left_panel = member(addChild(engine::Sprite::create("dressup_panel.png"), 2), "left_panel");
    left_panel->setPosition(designX(82), designY(471));
    // The left panel is the right one's image mirrored by a negative x scale, so both scales are
    // set by hand here.
    left_panel->setScaleY(designY(1));
    left_panel->setScaleX(-designX(1));

    buildCategories();

    // Both systems are stopped straight after creation and stay idle until changeTexture resets
    // them: tool_particle for each item put on, final_particle once, when all five categories have
    // had an item.
    for (auto [particle, file, name] :
         {std::tuple{&tool_particle, "MV_ToolCompleteParticle.plist", "tool_particle"},
          std::tuple{&final_particle, "finalparticle.plist", "final_particle"}}) {
        *particle = member(addChild(engine::ParticleSystem::create(file), 100), name);
        (*particle)->setPosition(designX(512), designY(384));
        scaleToWindow(*particle);
        (*particle)->stopSystem();
    }

    // All input of the scene comes through its buttons; this listener only claims the rest.
    addTouchListener([](engine::Touch*) {});

    // No input during the first second, no back key during the first two.
    Touch_Disable();
    auto inputOn = [this](float dt) { touch_on(dt); };
    auto backKeyOn = [this](float) { KeyBackOn(); };
    scheduleOnce("touch_on", inputOn, 1.0f);
    scheduleOnce("KeyBackOn", backKeyOn, 2.0f);

    // Registers a new bridge object as the ads listener each time the scene is built; from then
    // on, word that the "home" ad has arrived leads to showAd.
    BridgeClass::scaleAfterAd();
    followBanner();
    return true;
}

// Creates the character from one table and then lays the stored choices over the default looks.
// Parts that share a z, such as eyeback and eyeball at 0, are told apart only by their order in
// the table, so keep that order when adding a row.
void dressupview::buildCharacter() {
    static const CharacterPart parts[] = {
        {&dressupview::character_sprite, "character_sprite", "dressup_character_1.png", 385, 519, 2, true, 0,
         nullptr, nullptr},
        {&dressupview::eyeback_sprite, "eyeback_sprite", "dressup_character_eyeback.png", 388.99f, 877.4f, 0,
         true, 0, nullptr, nullptr},
        {&dressupview::eyeball_sprite, "eyeball_sprite", "dressup_eyeball.png", 388.99f, 876.4f, 0, true, 0,
         "EyeBall", "dressup_use_eyeball_%d.png"},
        {&dressupview::eyebrow_sprite, "eyebrow_sprite", "dressup_character_eyebrow.png", 389.99f, 888.38f, 3,
         true, 0, nullptr, nullptr},
        {&dressupview::hair_sprite, "hair_sprite", "dressup_Default_hair.png", 387, 849.44f, 7, true, 3,
         nullptr, nullptr},
        {&dressupview::lip_sprite, "lip_sprite", "dressup_lip.png", 387.99f, 836.47f, 2, true, 0, "Lips",
         "dressup_use_lips_%d.png"},
        {&dressupview::dress_sprite, "dress_sprite", "dressup_Default_dress.png", 393, 434, 3, true, 1,
         nullptr, nullptr},
        {&dressupview::necklace_sprite, "necklace_sprite", "dressup_use_necklash_1.png", 391.99f, 758.59f, 4,
         false, 4, nullptr, nullptr},
        {&dressupview::earring_sprite, "earring_sprite", "dressup_use_earring_1.png", 388.99f, 845.45f, 7,
         false, 5, nullptr, nullptr},
        {&dressupview::shoes_sprite, "shoes_sprite", "dressup_use_shoes_1.png", 429.92f, 127.63f, 2, false, 2,
         nullptr, nullptr},
        {&dressupview::blush_sprite, "blush_sprite", "dressup_use_blush_1.png", 386, 845.45f, 5, true, 0,
         "Blush", "dressup_use_blush_%d.png"},
        {&dressupview::eyeshadow_sprite, "eyeshadow_sprite", "dressup_use_eyeshadow_1.png", 387.99f, 880.39f,
         3, false, 0, "EyeShadow", "dressup_use_eyeshadow_%d.png"},
        {&dressupview::eyelash_sprite, "eyelash_sprite", "dressup_use_eyelash.png", 387.99f, 878.4f, 4, true,
         0, "EyeLash", "dressup_use_eyelash_%d.png"},
    };

    character_layer = member(addChild(engine::Layer::create()), "character_layer");
    // Moving or scaling this layer would put the tool_particle burst beside the item, because
    // changeTexture hands a sprite's position in this layer to a particle system that hangs on the
    // scene.
    character_layer->setPosition(0, 0);
    for (const CharacterPart& part : parts) {
        engine::Sprite* sprite =
            member(character_layer->addChild(engine::Sprite::create(part.image), part.z), part.member_name);
        this->*part.member = sprite;
        sprite->setPosition(designX(part.x), designY(part.y));
        scaleToWindow(sprite);
        sprite->setVisible(part.visible);

        int stored = 0;
        const char* format = nullptr;
        if (part.category > 0) {
            const Category& category = categories[part.category - 1];
            // changeTexture saves a choice under the worn sprite's name, so the name must be the
            // category key. Under another name the choice would go to an entry that neither this
            // restore nor takeOff looks at.
            sprite->setName(category.key);
            stored = storedItem(dreesup_values, category.key);
            format = category.worn_format;
        } else if (part.makeup_key) {
            stored = storedItem(mackup_values, part.makeup_key);
            format = part.makeup_format;
        }
        // Zero stands for nothing chosen, which is also what takeOff writes; the table's image and
        // visibility then stay. A stored 4 under "Lips" loads dressup_use_lips_4.png. Parts
        // without any key keep stored at 0, so their null format is never used.
        if (stored > 0) {
            sprite->setTexture(engine::format(format, stored));
            // Needed for parts that start hidden, such as the necklace and the shoes.
            sprite->setVisible(true);
        }
    }
}

// Fills the image names first, because the strips' image callback reads thumb_images. Buttons and
// thumbnails share one touch callback and are told apart by tag alone.
void dressupview::buildCategories() {
    for (int c = 1; c <= kCategories; ++c)
        for (int k = 1; k <= kItems; ++k) {
            thumb_images[c - 1][k - 1] = engine::format(categories[c - 1].thumb_format, k);
            applied_images[c - 1][k - 1] = engine::format(categories[c - 1].worn_format, k);
        }

    auto callback = [this](engine::Button* sender, engine::Button::TouchPhase phase) {
        onButtonClick(sender, phase);
    };
    for (int c = 1; c <= kCategories; ++c) {
        engine::Button* button =
            addChild(engine::Button::create(engine::format("panelimage_%d.png", c), "", ""), 3);
        button->setScaleY(designY(1));
        button->setScaleX(designX(1));
        button->setEnabled(true);
        // Tags 1 to 5 are the categories, while the thumbnails of category c count from 10 * c +
        // 1, so category 2 has 21 to 30. onButtonClick takes the last digit as the item and reads
        // 0 as 10: tag 30 is item 10. More than ten items per category would make the ranges
        // overlap.
        button->setTag(c);
        engine::log("left_item[%d] tag %d", c, c);
        button->setTouchCallback(callback);
        category_buttons[c - 1] = member(button, indexed("category_buttons", c - 1));

        // Each strip is two thumbnails wide and shows 720 design points of its stack.
        thumb_strips[c - 1] = buildThumbnailStrip(
            this, size_t(c - 1), {3, 3, true, 2, designY(720)}, thumb_buttons[c - 1],
            [this, c](int n) { return thumb_images[c - 1][size_t(n)]; }, 10 * c + 1, callback);
    }

    // Design points, one per category from top to bottom; designX and designY convert them to the
    // window.
    static constexpr engine::Vec2 buttonSpots[kCategories] = {
        {80, 760}, {80, 606}, {80, 454}, {80, 305}, {80, 160}};
    for (int c = 1; c <= kCategories; ++c)
        category_buttons[c - 1]->setPosition(designX(buttonSpots[c - 1].x), designY(buttonSpots[c - 1].y));

    // The first strip opens without its button pulsing.
    thumb_strips[0]->setVisible(true);
    // Called directly because show_panel would return at once here: last_tag is still 0, which is
    // no category.
    dropThumbnails(1);

    // All strips lie on the same spot, so at most one may be visible at a time; show_panel hides
    // all of them before it shows the chosen one.
    for (engine::ScrollView* strip : thumb_strips) strip->setPosition(designX(620), designY(110));
}

// Also runs each time show_panel opens a strip, so the thumbnails are put back above and fall
// again, whatever position they had reached before.
void dressupview::dropThumbnails(int c) {
    stackThumbnails(thumb_strips[c - 1], thumb_buttons[c - 1], [](engine::Button* thumb, float y) {
        engine::Vec2 spot(designX(70), designY(y));
        // The 1100 is added after the conversion by designY, so it is a distance in window units
        // and does not scale with the design.
        thumb->setPosition(spot.x, spot.y + 1100);
        thumb->runAction(engine::MoveTo::create(1.0, spot));
    });
}

void dressupview::Tool_Hide() {
    right_panel->setVisible(false);
    left_panel->setVisible(false);
    for (engine::ScrollView* strip : thumb_strips) strip->setVisible(false);
}

// Uses dress_category rather than last_tag, since last_tag may hold a thumbnail's tag: after a tap
// on tag 23 it would index far beyond the five strips.
void dressupview::Tool_Show() {
    right_panel->setVisible(true);
    left_panel->setVisible(true);
    thumb_strips[dress_category - 1]->setVisible(true);
}

// The parameter is the scheduler's elapsed time and is not used.
void dressupview::touch_on(float) {
    Touch_Enable();
}
