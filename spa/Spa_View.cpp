// Building the spa scene and the operations the settings panel calls.
#include "spa/Spa_View.h"

#include <algorithm>
#include <cassert>
#include <random>

#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/widgets/render_texture.h"
#include "settings_panel/setting_panel.h"
#include "spa/spa_layout.h"
#include "spa/spa_nodes.h"

using spa::member;
using spa::scaleTall;
using spa::scaleWindow;
using spa::sx;
using spa::sy;

namespace {
// A sprite of `file` at design position (x, y).
std::unique_ptr<engine::Sprite> spriteAt(const std::string& file, engine::Vec2 design) {
    // Places the sprite but does not size it; callers apply scaleTall, scaleWindow or a scale of
    // their own.
    auto sprite = engine::Sprite::create(file);
    sprite->setPosition(designPoint(design.x, design.y));
    return sprite;
}
}  // namespace

// The order of the steps matters. The counters are reset before the tool bar reads page_index, the
// hand sprites exist before buildParticles hangs emitters on them, and fillToolTable comes after
// both the panel pictures and the hand sprites because it copies their pointers. If the base layer
// fails to start, nothing is added and false is returned.
bool Spa_View::init() {
    if (!ActivityLayer::init()) return false;

    // The other activities' look starts afresh.
    resetSelectionMaps();

    page_index = tool_id = hidden_hits = masks_placed = hairs_plucked = cucumbers_placed = pimples_removed =
        0;
    rub_sound_lock = false;
    attachSettingsPanel(1, setting_Spa, isSpa);
    background = addBackground("Spa_BG_1.png");

    buildCharacter();

    // Has the same z as the character layer but is added after it, so it is drawn over the face.
    // It is put away twice, by opacity and by visibility; a step that brings it up has to undo
    // both.
    face_overlay = member(addChild(spriteAt("Char_Green_Pink2.png", {406, 568}), 0), "face_overlay");
    scaleTall(face_overlay);
    face_overlay->setOpacity(node_state::kHidden);
    face_overlay->setVisible(false);

    buildToolBar();
    setUpPageTurner();

    for (size_t i = 0; i < water_drops.size(); ++i) {
        water_drop_points[i] = spa::kWaterDropPoints[i];
        // The converted position is worked out once and goes into the loop below, while
        // water_drop_points keeps the design coordinates.
        engine::Vec2 home = designPoint(water_drop_points[i].x, water_drop_points[i].y);
        engine::Sprite* drop = water_drops[i] = member(
            addChild(spriteAt("Water_Drop.png", water_drop_points[i]), 2), spa::indexed("water_drops", i));
        scaleTall(drop, 0.8f);
        drop->setVisible(false);
        // Each drop runs down in its own time between 1 and 2 s, so they do not run in step.
        uint32_t r = std::uniform_int_distribution<uint32_t>(0, 4294967295u)(engine::randomEngine());
        // r covers the full 32-bit range, so the quotient runs from 0 to 1 with both ends
        // included: r = 0 gives 1.0 s, r = 2147483648 about 1.5 s, and the largest r 2.0 s.
        double d = 1.0 + double(r) / 4294967295.0;
        // One turn shows the drop at once, moves it down 30 units in d seconds, makes it
        // transparent at once and puts it back. Fading out before the return keeps the jump
        // upwards unseen, and returning to a fixed point stops small errors from adding up. The
        // loop changes opacity and position but not visibility, so setVisible alone decides
        // whether a drop appears.
        drop->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(0, 255), engine::MoveBy::create(d, {0, -30}),
                                     engine::FadeTo::create(0, 0), engine::MoveTo::create(0, home))));
    }

    // Has to come before the loop below, which places the markers from hidden_points.
    Hidden_PointGet();
    for (size_t i = 0; i < hidden_point_sprites.size(); ++i) {
        // At z -2 the markers lie behind the character layer, which is at 0.
        engine::Sprite* marker = hidden_point_sprites[i] =
            member(addChild(spriteAt("CloseNormal.png", hidden_points[i]), -2),
                   spa::indexed("hidden_point_sprites", i));
        scaleTall(marker, 0.8f);
    }

    engine::Size win = engine::Director::getInstance().getWinSize();
    // As large as the window and centred on it, so the texture covers the scene edge to edge. At z
    // 1 it lies above the character and below the tool bar at 2.
    auto texture = engine::RenderTexture::create(int(win.width), int(win.height));
    texture->setPosition(win.width * 0.5f, win.height * 0.5f);
    erase_texture = member(addChild(std::move(texture), 1), "erase_texture");
    // Starts fully transparent, so the face shows through until something is drawn into the
    // texture.
    erase_texture->clear(0, 0, 0, 0);

    // z -1 keeps the brush's own node behind the character layer.
    brush = member(addChild(spriteAt("dummy_dot.png", {200, 540}), -1), "brush");
    brush->setScale(3 * sx(), 3 * sy());
    brush->setBlendFunc(engine::BlendFunc::eraser());

    // Shares z 1 with erase_texture but is added later, so the closed eyes are drawn over whatever
    // the texture holds.
    blink_sprite = member(addChild(spriteAt("character_eye_blink_1.png", {403, 584}), 1), "blink_sprite");
    scaleTall(blink_sprite);
    blink_sprite->setVisible(false);

    collider = member(addChild(engine::Sprite::create("CloseNormal.png"), 555), "collider");
    collider->setPosition(PARK);
    scaleTall(collider, 0.9f);
    collider->setVisible(false);

    buildHandSprites();

    restoreCucumberTargets();

    buildParticles();

    hint_arrow = member(addChild(engine::Sprite::create("HInt_arrow.png"), 15), "hint_arrow");
    hint_arrow->setPosition(PARK);
    hint_arrow->setScale(0.5f * sx(), 0.5f * sy() * ScaleXY);
    hint_arrow->setRotation(-50);
    // The anchor is the middle of the left edge, so the arrow's position and its turn of -50 both
    // refer to that end and not to its centre.
    hint_arrow->setAnchorPoint({0.0f, 0.5f});
    // The jump covers no distance: two hops of height 5 each second on the spot, without drifting
    // however long it repeats.
    hint_arrow->runAction(engine::RepeatForever::create(engine::JumpBy::create(1, {0, 0}, 5, 2)));

    EyeBlink();
    fillToolTable();

    addTouchListener([this](engine::Touch* t) { onTouchBegan(t); },
                     [this](engine::Touch* t) { onTouchMoved(t); },
                     [this](engine::Touch* t) { onTouchEnded(t); });
    // The first second of the scene ignores touches.
    Touch_Disable();
    scheduleOnce(
        "Touch_Enable", [this](float) { Touch_Enable(); }, 1.0f);

    followBanner();
    return true;
}

void Spa_View::buildCharacter() {
    // The face parts hang on this one layer, so scaling, moving or hiding it takes them all along.
    // The overlay, water drops and blink sprite are children of the scene itself and do not
    // follow.
    character_layer = member(addChild(engine::Layer::create(), 0), "character_layer");
    character_layer->setPosition(0, 0);

    // Added back to front: each later sprite is drawn over the earlier ones.
    auto add = [this](const char* file, engine::Vec2 at, const char* name) {
        engine::Sprite* s = member(character_layer->addChild(spriteAt(file, at)), name);
        scaleWindow(s);
        return s;
    };
    // The eye white and the eyeball go in before the body picture and so lie behind it; the dirt,
    // brow and lash pictures come after and lie on top.
    eye_white = add("makeup_eye_white.png", {408, 586}, "eye_white");
    eyeball = add("Spa_Char2_Ball2.png", {404, 586}, "eyeball");
    character = add("spa_body.png", {385, 512}, "character");
    dirt_mask = add("Char_Mask_Durt.png", {405, 567}, "dirt_mask");
    eyebrow = add("Spa_Char1_Brow2.png", {402, 639}, "eyebrow");
    // One picture serves both sides: the left circle is mirrored, the right one is used as drawn.
    dark_circle_left = add("Char_Black_CircleL.png", {307, 563}, "dark_circle_left");
    dark_circle_left->setFlippedX(true);
    dark_circle_right = add("Char_Black_CircleL.png", {499, 563}, "dark_circle_right");
    eyelash = add("Spa_Char2_Lash2.png", {407, 592}, "eyelash");
    dirt_right = add("Char_DirtR.png", {504, 562}, "dirt_right");
    dirt_left = add("Char_DirtL.png", {302, 559}, "dirt_left");
    dirt_nose = add("Char_DirtNose.png", {409, 495}, "dirt_nose");

    // Pimples and the stray hairs of both brows, interleaved; the hairs of the left brow lie above.
    for (size_t i = 0; i < pimples.size(); ++i) {
        // One index fills the pimples and both rows of hairs, so the loop, bounded by pimples
        // alone, relies on the hair arrays and the three point tables being at least as long.
        pimple_points[i] = spa::kPimplePoints[i];
        left_hair_points[i] = spa::kLeftHairPoints[i];
        right_hair_points[i] = spa::kRightHairPoints[i];
        // Hair pictures are numbered from 1 and the arrays from 0: i = 0 loads EyeBro_Cut_L1.png
        // and EyeBro_Cut_R1.png. A longer pimples array would therefore need more numbered
        // pictures as well.
        std::string n = std::to_string(i + 1);
        pimples[i] = member(character_layer->addChild(spriteAt("Character_pimpal.png", pimple_points[i])),
                            spa::indexed("pimples", i));
        left_hairs[i] =
            member(character_layer->addChild(spriteAt("EyeBro_Cut_L" + n + ".png", left_hair_points[i]), 2),
                   spa::indexed("left_hairs", i));
        right_hairs[i] =
            member(character_layer->addChild(spriteAt("EyeBro_Cut_R" + n + ".png", right_hair_points[i])),
                   spa::indexed("right_hairs", i));
        for (engine::Sprite* s : {pimples[i], left_hairs[i], right_hairs[i]}) scaleTall(s);
    }
}

void Spa_View::buildToolBar() {
    tool_panel = member(addChild(spriteAt("Spa_tool_panel.png", {383, 85}), 2), "tool_panel");
    scaleWindow(tool_panel);
    next_arrow = member(addChild(spriteAt("btn_next.png", {680, 80}), 3), "next_arrow");
    // Anchored at its left edge, this arrow reaches to the right from x 680, while the previous
    // arrow, anchored at its right edge, reaches to the left from x 88. At any scale both grow
    // away from the tools between them.
    next_arrow->setAnchorPoint({0.0f, 0.5f});
    scaleWindow(next_arrow);
    previous_arrow = member(addChild(spriteAt("btn_previous.png", {88, 80}), 3), "previous_arrow");
    previous_arrow->setAnchorPoint({1.0f, 0.5f});
    scaleWindow(previous_arrow);
    // The scene opens on page 0, which has no page before it. This sets the look only; nothing
    // here stops touches on the arrow.
    previous_arrow->setOpacity(node_state::kLocked);

    // Pages wait one window width to the right; the first one is on screen.
    for (size_t p = 0; p < tool_pages.size(); ++p) {
        tool_pages[p] = member(addChild(engine::Layer::create(), 2), spa::indexed("tool_pages", p));
        tool_pages[p]->setPosition(768, 0);
    }
    // Relies on init having reset page_index. With 0, page 0 moves to x 0 and the others stay at
    // 768.
    tool_pages[size_t(page_index)]->setPosition(0, 0);

    // Adds one tool picture to its page. The defaults give a usable tool at normal size, so only
    // the exceptions below pass more. All pictures of a page share z 0, which makes the order of
    // the calls the drawing order.
    auto item = [this](int page, const char* file, engine::Vec2 at, const char* name,
                       uint8_t opacity = node_state::kUsable, float k = 1.0f) {
        engine::Sprite* s = member(tool_pages[size_t(page)]->addChild(spriteAt(file, at), 0), name);
        scaleTall(s, k);
        s->setOpacity(opacity);
        return s;
    };
    // On each of the first three pages the towel and the shower start at kLocked, while the tool
    // that opens the page starts at kUsable.
    soap_item = item(0, "Panal_Soap_Fill.png", {180, 115}, "soap_item");
    towel_item0 = item(0, "Panal_towel.png", {416, 120}, "towel_item0", node_state::kLocked);
    shower_item0 = item(0, "Panal_shower.png", {600, 135}, "shower_item0", node_state::kLocked);
    // The mask and its stick are two pictures but one tool: fillToolTable pairs them in a single
    // entry, as it does the blue cream and its stick.
    pink_mask_item = item(1, "Panal_Pink_mask.png", {181, 121}, "pink_mask_item");
    pink_stick_item = item(1, "Panal_Pink_Stick.png", {200, 124}, "pink_stick_item");
    towel_item1 = item(1, "Panal_towel.png", {416, 120}, "towel_item1", node_state::kLocked);
    shower_item1 = item(1, "Panal_shower.png", {610, 135}, "shower_item1", node_state::kLocked);
    blue_cream_item = item(2, "Panal_Blue_Cream.png", {181, 131}, "blue_cream_item");
    blue_stick_item = item(2, "Panal_Blue_Stick.png", {200, 134}, "blue_stick_item");
    towel_item2 = item(2, "Panal_towel.png", {416, 120}, "towel_item2", node_state::kLocked);
    shower_item2 = item(2, "Panal_shower.png", {610, 135}, "shower_item2", node_state::kLocked);
    // Only a picture to lay the eye masks on: it has no entry in the tool table and is added first
    // so that the masks lie over it. plate_item does the same for the cucumbers.
    dark_plate_item = item(3, "panel_dark_plate.png", {247, 119}, "dark_plate_item");
    eye_mask_item_left = item(3, "Panal_EyeMask_L.png", {229, 128}, "eye_mask_item_left");
    eye_mask_item_right = item(3, "Panal_EyeMask_L.png", {263, 133}, "eye_mask_item_right");
    eye_mask_item_right->setFlippedX(true);
    pimple_remover_item = item(3, "Panal_PimpleRemover.png", {510, 123}, "pimple_remover_item");
    steamer_item = item(4, "Panal_steamer.png", {372, 130}, "steamer_item");
    clipper_item = item(5, "Panal_Eyebro_Cliper.png", {257, 120}, "clipper_item");
    dark_remover_item = item(5, "Panal_BlackCircle_Remover.png", {502, 130}, "dark_remover_item");
    powder_item = item(6, "Panal_Powder.png", {200, 140}, "powder_item");
    plate_item = item(6, "Panal_plate.png", {503, 110}, "plate_item");
    // The panel and the hand show the same picture; on the panel it takes a factor of 0.4 to fit
    // two slices on the plate.
    cucumber_item_left =
        item(6, "Panal_Kukamber_L.png", {471, 117}, "cucumber_item_left", node_state::kUsable, 0.4f);
    cucumber_item_right =
        item(6, "Panal_Kukamber_L.png", {538, 119}, "cucumber_item_right", node_state::kUsable, 0.4f);
}

// The sprites shown while a tool is in use. hand_shower and hand_towel each serve three pages, so
// a change of opacity or scale made on one page carries over to the next unless it is undone.
// Those created at kHidden need their opacity raised as well as a new position.
void Spa_View::buildHandSprites() {
    auto hand = [this](const char* file, int z, uint8_t opacity, const char* name) {
        engine::Sprite* s = member(addChild(engine::Sprite::create(file), z), name);
        s->setPosition(PARK);
        scaleTall(s);
        s->setOpacity(opacity);
        return s;
    };
    // z 4 and above keeps a tool in use over the tool bar, whose panel and pages are at 2 and
    // arrows at 3.
    hand_soap = hand("Panal_Soap.png", 4, node_state::kUsable, "hand_soap");
    hand_shower = hand("Use_shower.png", 4, node_state::kUsable, "hand_shower");
    hand_towel = hand("Use_towel.png", 4, node_state::kUsable, "hand_towel");
    hand_pink_stick = hand("Panal_Pink_Stick.png", 4, node_state::kUsable, "hand_pink_stick");
    hand_blue_stick = hand("Panal_Blue_Stick.png", 4, node_state::kUsable, "hand_blue_stick");
    hand_eye_mask_left = hand("Panal_EyeMask_L.png", 10, node_state::kHidden, "hand_eye_mask_left");
    hand_eye_mask_left->setFlippedX(true);
    hand_eye_mask_right = hand("Panal_EyeMask_L.png", 10, node_state::kHidden, "hand_eye_mask_right");
    hand_pimple_remover = hand("Use_Pimple_Remover.png", 10, node_state::kUsable, "hand_pimple_remover");
    hand_steamer = hand("Use_steamer.png", 10, node_state::kHidden, "hand_steamer");
    hand_clipper = hand("Use_EyeClipper2_1.png", 10, node_state::kUsable, "hand_clipper");
    hand_dark_remover = hand("Panal_BlackCircle_Remover.png", 10, node_state::kUsable, "hand_dark_remover");
    hand_cucumber_left = hand("Panal_Kukamber_L.png", 10, node_state::kHidden, "hand_cucumber_left");
    scaleWindow(hand_cucumber_left);
    hand_cucumber_right = hand("Panal_Kukamber_L.png", 10, node_state::kHidden, "hand_cucumber_right");
    scaleWindow(hand_cucumber_right);
    hand_spray = hand("use_sprey.png", 13, node_state::kHidden, "hand_spray");
}

// Needs the hand sprites in place: the shower, steam and spray emitters are children of their
// tools, so they travel with them and their positions count in the tool's own coordinates. The
// other two belong to the scene and have to be moved by themselves.
void Spa_View::buildParticles() {
    // Every system starts stopped; the tools and the finished steps start them.
    auto particle = [](engine::Node* parent, const char* file, engine::Vec2 at, int z, const char* name) {
        engine::ParticleSystem* p = member(parent->addChild(engine::ParticleSystem::create(file), z), name);
        p->setPosition(at);
        p->stopSystem();
        return p;
    };
    complete_particle = particle(this, "MV_ToolCompleteParticle.plist", {512, 384}, 20, "complete_particle");
    scaleWindow(complete_particle);
    shower_particle = particle(hand_shower, "Shower_Particle.plist", {5, 180}, -1, "shower_particle");
    // The negative x scale mirrors the jet left to right; the height keeps its sign.
    shower_particle->setScale(-sx(), sy());
    pimple_particle = particle(this, "New_pimple.plist", {7, 176}, 10, "pimple_particle");
    scaleWindow(pimple_particle);
    steam_particle = particle(hand_steamer, "steamParticle.plist", {71, 181}, 0, "steam_particle");
    scaleWindow(steam_particle);
    // Half the picture's size puts the glow in the middle of the spray: a picture of 100 by 200
    // would give (50, 100).
    engine::Size spray = hand_spray->getContentSize();
    spray_glow =
        particle(hand_spray, "Z_doorGlow.plist", {spray.width / 2, spray.height / 2}, -1, "spray_glow");
    spray_glow->setScale(1);
}

// Each entry holds the page, the panel picture, a second panel picture, the sprite used in the
// hand and a flag. The second picture repeats the first for most tools; the pink mask and the blue
// cream name their stick there. Entries are stored by id, so the order of these lines has no
// effect. The pointers are copies: a sprite created anew later would leave its entry pointing at
// the old one.
void Spa_View::fillToolTable() {
    // The soap has no second picture, so code that reads that field must allow for nullptr.
    tools[spa::kSoap] = {0, soap_item, nullptr, hand_soap, true};
    tools[spa::kTowel0] = {0, towel_item0, towel_item0, hand_towel, true};
    tools[spa::kShower0] = {0, shower_item0, shower_item0, hand_shower, true};
    tools[spa::kPinkMask] = {1, pink_mask_item, pink_stick_item, hand_pink_stick, true};
    tools[spa::kShower1] = {1, shower_item1, shower_item1, hand_shower, true};
    tools[spa::kTowel1] = {1, towel_item1, towel_item1, hand_towel, true};
    tools[spa::kBlueCream] = {2, blue_cream_item, blue_stick_item, hand_blue_stick, true};
    tools[spa::kShower2] = {2, shower_item2, shower_item2, hand_shower, true};
    tools[spa::kTowel2] = {2, towel_item2, towel_item2, hand_towel, true};
    tools[spa::kEyeMaskLeft] = {3, eye_mask_item_left, eye_mask_item_left, hand_eye_mask_left, false};
    tools[spa::kEyeMaskRight] = {3, eye_mask_item_right, eye_mask_item_right, hand_eye_mask_right, false};
    tools[spa::kPimpleRemover] = {3, pimple_remover_item, pimple_remover_item, hand_pimple_remover, false};
    tools[spa::kSteamer] = {4, steamer_item, steamer_item, hand_steamer, true};
    tools[spa::kClipper] = {5, clipper_item, clipper_item, hand_clipper, true};
    tools[spa::kDarkRemover] = {5, dark_remover_item, dark_remover_item, hand_dark_remover, false};
    tools[spa::kPowder] = {6, powder_item, powder_item, hand_spray, true};
    tools[spa::kCucumberLeft] = {6, cucumber_item_left, cucumber_item_left, hand_cucumber_left, true};
    tools[spa::kCucumberRight] = {6, cucumber_item_right, cucumber_item_right, hand_cucumber_right, true};
    // A touch tests a page's tools in id order, so the ids run through the pages in order.
    assert(std::is_sorted(tools.begin() + spa::kSoap, tools.end(),
                          [](const Tool& a, const Tool& b) { return a.page < b.page; }));
    // The last id has to belong to the last page. The cucumbers are on page 6, so this holds for
    // seven pages; a page added at the end without a tool of its own trips it. Like the check
    // above, it runs only in builds that keep assert.
    assert(tools.back().page == int(tool_pages.size()) - 1);
}

// Copies the fixed layout into the member array, so calling it again puts back any point changed
// since. The layout table must be at least as long as hidden_points.
void Spa_View::Hidden_PointGet() {
    for (size_t i = 0; i < hidden_points.size(); ++i) hidden_points[i] = spa::kHiddenPoints[i];
}

// The settings panel calls this before it takes the share picture. Tool_Show has to follow, or the
// player is left without tools.
void Spa_View::Tool_Hide() {
    setToolBarVisible(false);
}

void Spa_View::Tool_Show() {
    setToolBarVisible(true);
}

// Changes visibility and nothing else: a locked arrow comes back locked, and waiting pages keep
// their place to the right.
void Spa_View::setToolBarVisible(bool visible) {
    for (engine::Node* n : std::array<engine::Node*, 3>{tool_panel, next_arrow, previous_arrow})
        n->setVisible(visible);
    // Every page is switched, not just the current one, so the result does not depend on
    // page_index.
    for (engine::Layer* page : tool_pages) page->setVisible(visible);
}

// Makes the face visible at its natural height. Only the y scale is set; the x scale and the
// position stay as they are.
void Spa_View::Layer_Scale() {
    character_layer->setVisible(true);
    character_layer->setScaleY(1.0f);
}
