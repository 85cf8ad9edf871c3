// The spa's tool handling: picking a tool from the current page, dragging it with its
// working area (the collider) and rub sound, and flying it back to the panel on release.
#include <cassert>

#include "app/node_states.h"
#include "engine/core/action.h"
#include "engine/core/audio_engine.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"
#include "spa/Spa_View.h"
#include "spa/spa_layout.h"
#include "spa/spa_nodes.h"
#include "spa/spa_tool_table.h"

using spa::sx;
using spa::sy;

// A touch does at most one thing: it picks a tool or, on page 6, takes a cucumber slice off. It is
// turned away first while an arrow is touched or a tool is held.
void Spa_View::onTouchBegan(engine::Touch* touch) {
    assert(page_index >= 0 && page_index < int(tool_pages.size()));
    touch_point = touchIn(this, touch);
    // The same point shifted by the page's own offset, so that it can be compared with the
    // bounding boxes of items, which are in the page's coordinates. Sprites that lie directly in
    // the layer are tested with touch_point instead.
    page_touch_point = convertToWorldSpace(tool_pages[size_t(page_index)]->convertToNodeSpace(touch_point));

    // Another finger may turn the page while a tool is held.
    if (arrowTouched()) return;
    // There is one tool_id, one collider and one effect_id, so a second finger must not pick
    // another tool. After a finished shower step this flag is still set, and a touch has to end
    // before the next pick.
    if (tool_in_hand) return;
    // The page's tools in the order of their ids; locked and hidden items never answer.
    for (int id = spa::kSoap; id < int(tools.size()); ++id) {
        const Tool& t = tools[size_t(id)];
        if (t.page != page_index) continue;
        // The opacity must equal kUsable exactly, so an item still fading back in after returnTool
        // cannot be picked until its fade ends.
        if (t.pick_item->getOpacity() == node_state::kUsable &&
            t.pick_item->getBoundingBox().containsPoint(page_touch_point)) {
            pickTool(id);
            return;
        }
    }
    // Reached only when no panel item took the touch, so a tool under the finger wins over a slice
    // resting there.
    if (page_index == 6) takeOffCucumber();
}

// Works in three stages whose order matters: effects and hints first, then the hand and the
// collider are placed, then the work that needs the tool in position starts. Whatever is scheduled
// or looped here has its counterpart in releaseTool.
void Spa_View::pickTool(int id) {
    assert(id > spa::kNoTool && id < spa::kToolIdCount);
    const Tool& t = tools[size_t(id)];
    const spa::ToolMotion& motion = spa::toolMotion(id);
    // The loop's id is kept because releaseTool stops whatever effect_id names.
    if (motion.loop_sound)
        effect_id = engine::AudioEngine::getInstance().playEffect(motion.loop_sound, true, 1.0f, 0.0f, 1.0f);

    if (t.closes_eyes) EyeBlink_Close();
    Tap_Sound();
    tool_in_hand = true;
    tool_id = id;
    if (t.hidden_item) t.hidden_item->setOpacity(node_state::kHidden);
    t.hand->setOpacity(node_state::kUsable);

    // What a tool starts before it is placed in hand.
    switch (id) {
        case spa::kShower0:
        case spa::kShower1:
        case spa::kShower2:
            shower_particle->resetSystem();
            break;
        case spa::kPinkMask:
        case spa::kBlueCream:
            // A mask that has reached kMaskDone is kept; below that the face starts afresh with
            // this tool's own picture. The soap follows the same rule further down.
            if (face_overlay->getOpacity() < node_state::kMaskDone)
                freshFaceStart(id == spa::kPinkMask ? "Char_Green_Pink2.png" : "Char_Mask_Blue2.png");
            break;
        case spa::kEyeMaskLeft:
        case spa::kEyeMaskRight:
            hint_arrow->setPosition(
                spa::placed(id == spa::kEyeMaskLeft ? engine::Vec2{310, 521} : engine::Vec2{500, 521}));
            break;
        case spa::kPimpleRemover:
            // The arrow points at a pimple only until the first one has been removed.
            if (pimples_removed == 0) hint_arrow->setPosition(pimples[0]->getPosition());
            break;
        case spa::kClipper:
            t.hand->setTexture("Use_EyeClipper2_1.png");
            break;
        case spa::kDarkRemover:
            // The invisible eye masks on the eyes are the remover's two eye zones.
            hand_eye_mask_left->setPosition(spa::placed(spa::kLeftEyeZone));
            hand_eye_mask_right->setPosition(spa::placed(spa::kRightEyeZone));
            // The left circle is pointed out first, the right one only once the left is gone; with
            // both gone the arrow is not moved.
            if (dark_circle_left->isVisible())
                hint_arrow->setPosition(spa::placed({299, 545}));
            else if (dark_circle_right->isVisible())
                hint_arrow->setPosition(spa::placed({516, 545}));
            break;
        case spa::kPowder:
            // Powder must be held for 3 seconds without a break: releaseTool cancels this call,
            // and the next pick starts the time again.
            scheduleOnce(
                "Powder_Done", [this](float) { Powder_Done(); }, 3.0f);
            spray_glow->resetSystem();
            break;
        case spa::kCucumberLeft:
        case spa::kCucumberRight:
            // Held slices are drawn at 12; settling on an eye or being released brings them back
            // to 10.
            t.hand->setLocalZOrder(12);
            break;
        default:
            break;
    }

    // A scale of 0 means that the tool has none of its own, and the collider keeps the scale it
    // had. Both axes use sx(), so its proportions do not change with the screen's.
    if (motion.collider_scale != 0.0f)
        collider->setScale(motion.collider_scale * sx(), motion.collider_scale * sx());
    t.hand->setPosition(touch_point + motion.pick_hand.scaled());
    // Measured from the hand, so the hand must be placed first. Without an offset the collider
    // stays where it is, which after a release is PARK.
    if (motion.pick_collider) collider->setPosition(t.hand->getPosition() + motion.pick_collider->scaled());

    // What a tool starts once it is in hand.
    switch (id) {
        case spa::kSoap:
            soap_item->setTexture("Panal_Soap_Empty.png");
            if (face_overlay->getOpacity() < node_state::kMaskDone) freshFaceStart("Char_Mask_Sop2.png");
            break;
        case spa::kShower0:
        case spa::kShower1:
        case spa::kShower2:
            // Rinsing depends on time, not on finger movement, so the check runs on a schedule. A
            // mask at opacity 255 loses 2 a call, is at 9 after 123 calls, and the next call
            // finishes the wash.
            schedule("Shawer_Check", [this](float) { Shawer_Check(); });
            break;
        case spa::kSteamer:
            steam_particle->resetSystem();
            scheduleOnce(
                "Steam_Done", [this](float) { Steam_Done(); }, 5.0f);
            break;
        default:
            break;
    }
}

void Spa_View::onTouchMoved(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    if (!tool_in_hand) return;
    // A finished shower step leaves the shower held with no tool id: nothing moves.
    assert(tool_id >= spa::kNoTool && tool_id < spa::kToolIdCount);
    if (tool_id == spa::kNoTool) return;
    const spa::ToolMotion& motion = spa::toolMotion(tool_id);
    engine::Sprite* hand = tools[size_t(tool_id)].hand;
    // The hand and then the collider move before the switch below, because its tests read their
    // bounding boxes. Those tests may also put the hand elsewhere and clear tool_in_hand, so
    // nothing may move the hand after them.
    hand->setPosition(touch_point + motion.move_hand.scaled());
    if (motion.move_collider) collider->setPosition(hand->getPosition() + motion.move_collider->scaled());
    if (motion.rub) rubSound(motion.rub->file, motion.rub->lock_seconds);
    if (motion.brush) paint(touch, motion.brush->scaled());

    // The tool's own work on the face.
    switch (tool_id) {
        case spa::kTowel0:
        case spa::kTowel1:
        case spa::kTowel2:
            Towel_Check();
            break;
        case spa::kEyeMaskLeft:
        case spa::kEyeMaskRight:
            eyeMaskSettleTest(hand, tool_id == spa::kEyeMaskLeft ? spa::kLeftEyeZone : spa::kRightEyeZone,
                              tool_id == spa::kEyeMaskLeft);
            break;
        case spa::kPimpleRemover:
            pimpleTest();
            break;
        case spa::kClipper:
            hairTest();
            break;
        case spa::kDarkRemover:
            Black_Circle_Remover();
            break;
        case spa::kCucumberLeft:
        case spa::kCucumberRight:
            // The number is the eye tried first, 0 for the left slice and 1 for the right; the
            // other eye is tried next.
            cucumberSettleTest(hand, tool_id == spa::kCucumberLeft ? 0 : 1);
            break;
        default:
            break;
    }
}

void Spa_View::rubSound(const char* file, float lockSeconds) {
    // Started again each time the lock runs out while the finger keeps moving, never twice at once.
    if (rub_sound_lock) return;
    rub_sound_lock = true;
    // Replaces the id in effect_id, so lifting the finger also cuts off a rub sound that is still
    // playing.
    effect_id = playOnce(file);
    scheduleOnce(
        "Sound_Allow", [this](float) { Sound_Allow(); }, lockSeconds);
}

void Spa_View::Sound_Allow() {
    rub_sound_lock = false;
}

void Spa_View::Soap_Textuer_Change() {
    soap_item->setTexture("Panal_Soap_Fill.png");
}

void Spa_View::onTouchEnded(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    // The tool was placed or its step finished while it was held.
    if (!tool_in_hand) return;
    releaseTool();
}

// The first part applies to whatever was held; the switch then undoes what pickTool started for
// this tool. tool_id keeps its value afterwards, and tool_in_hand alone tells whether it counts.
void Spa_View::releaseTool() {
    Hide_Hint();
    tool_in_hand = false;
    // Touches stay off for 0.2 seconds, as long as the hand takes to fly to the panel.
    Touch_Disable();
    collider->setPosition(PARK);
    scheduleOnce(
        "Touch_Enable", [this](float) { Touch_Enable(); }, 0.2f);
    engine::AudioEngine::getInstance().stopEffect(effect_id);

    // With kNoTool, left by a finished wash, the shared part above is enough: Shawer_Check has
    // already put the shower away.
    if (tool_id < spa::kSoap || tool_id >= int(tools.size())) return;
    const Tool& t = tools[size_t(tool_id)];
    switch (tool_id) {
        case spa::kSoap:
            EyeBlink();
            // The panel soap was emptied rather than hidden, so it is refilled on landing and
            // returnTool is skipped.
            sendSoapHome(false);
            return;
        case spa::kShower0:
        case spa::kShower1:
        case spa::kShower2:
            EyeBlink();
            unschedule("Shawer_Check");
            shower_particle->stopSystem();
            break;
        case spa::kSteamer:
            EyeBlink();
            unschedule("Steam_Done");
            steam_particle->stopSystem();
            break;
        case spa::kClipper:
            EyeBlink();
            // Only the picture is reset; clipper_closed is left to hairTest and its timer.
            hand_clipper->setTexture("Use_EyeClipper2_1.png");
            break;
        case spa::kDarkRemover:
            hand_eye_mask_left->setPosition(PARK);
            hand_eye_mask_right->setPosition(PARK);
            break;
        case spa::kPowder:
            unschedule("Powder_Done");
            EyeBlink();
            spray_glow->stopSystem();
            break;
        case spa::kCucumberLeft:
        case spa::kCucumberRight:
            // The eyes stay closed as long as a slice still rests on one of them.
            if (cucumbers_placed < 1) EyeBlink();
            t.hand->setLocalZOrder(10);
            break;
        default:
            if (t.closes_eyes) EyeBlink();  // towels and spatulas
            break;
    }
    // Every tool that gets here needs a hidden_item, because returnTool reads its position.
    returnTool(t.hand, t.hidden_item);
}

void Spa_View::sendSoapHome(bool fade) {
    // The soap lands on the panel (a finished mask also fades it), the panel soap fills again
    // and the hand soap leaves the screen.
    auto land = engine::MoveTo::create(0.2, soap_item->getPosition());
    auto refill = engine::CallFunc::create([this] { Soap_Textuer_Change(); });
    auto park = engine::MoveTo::create(0, PARK);
    if (fade)
        hand_soap->runAction(engine::Sequence::create(std::move(land),
                                                      engine::FadeTo::create(0.1, node_state::kHidden),
                                                      std::move(refill), std::move(park)));
    else
        hand_soap->runAction(engine::Sequence::create(std::move(land), std::move(refill), std::move(park)));
}

void Spa_View::returnTool(engine::Sprite* hand, engine::Sprite* item, uint8_t itemOpacity) {
    // The item's position in its page is used in the layer: the two agree while the page rests.
    hand->runAction(engine::Sequence::create(engine::MoveTo::create(0.2, item->getPosition()),
                                             engine::FadeTo::create(0.1, node_state::kHidden)));
    // The item waits out the hand's 0.2 second flight, then fades in while the hand fades out.
    // With kLocked as the final opacity the item shows but cannot be picked.
    item->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2), engine::FadeTo::create(0.1, itemOpacity)));
}

// Pages without a shower give nullptr, which the caller must test for.
engine::Sprite* Spa_View::showerItemOfPage() const {
    switch (page_index) {
        case 0:
            return shower_item0;
        case 1:
            return shower_item1;
        case 2:
            return shower_item2;
        default:
            return nullptr;
    }
}

engine::Sprite* Spa_View::towelItemOfPage() const {
    switch (page_index) {
        case 0:
            return towel_item0;
        case 1:
            return towel_item1;
        case 2:
            return towel_item2;
        default:
            return nullptr;
    }
}
