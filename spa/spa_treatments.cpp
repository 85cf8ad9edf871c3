// The treatment steps other than painting, and how each decides that it is done: the shower
// rinses the mask, the towel wipes the drops, eye masks and cucumber slices settle on the eyes,
// the removers and the clipper take pimples, circles and hairs away, steam and powder are held.
#include <algorithm>

#include "app/node_states.h"
#include "engine/core/action.h"
#include "engine/core/audio_engine.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"
#include "spa/Spa_View.h"
#include "spa/spa_layout.h"
#include "spa/spa_nodes.h"

void Spa_View::Shawer_Check() {
    if (!collider->getBoundingBox().intersectsRect(face_overlay->getBoundingBox()) ||
        !face_overlay->isVisible())
        return;
    // The mask fades by 2 a frame while the shower head is over it.
    if (face_overlay->getOpacity() > 10) {
        face_overlay->setOpacity(uint8_t(face_overlay->getOpacity() - 2));
        return;
    }

    Touch_Disable();
    scheduleOnce(
        "Touch_Enable", [this](float) { Touch_Enable(); }, 2.0f);
    face_overlay->setOpacity(node_state::kHidden);
    Particle_Call(face_overlay->getPosition());
    dirt_mask->setVisible(false);
    face_overlay->setVisible(false);
    ResetAll();

    // What each page's wash takes away stays gone.
    if (page_index == 1) {
        for (engine::Sprite* dirt : {dirt_left, dirt_right}) {
            dirt->setOpacity(node_state::kHidden);
            dirt->setVisible(false);
        }
    } else if (page_index == 2) {
        dirt_nose->setOpacity(node_state::kHidden);
        dirt_nose->setVisible(false);
    }
    if (engine::Sprite* towel = towelItemOfPage()) towel->setOpacity(node_state::kUsable);
    if (engine::Sprite* shower = showerItemOfPage()) {
        engine::AudioEngine::getInstance().stopEffect(effect_id);
        // The pending end of a rub-sound lock goes with the sound; the lock goes with it, or
        // no rub sound would ever play again.
        unschedule("Sound_Allow");
        Sound_Allow();
        shower_particle->stopSystem();
        hand_shower->setPosition(shower->getPosition());
        hand_shower->setOpacity(node_state::kHidden);
        shower->stopAllActions();
        shower->setOpacity(node_state::kLocked);
        tool_id = spa::kNoTool;
    }
    // The shower stays in hand: a lift during the 2 s lock is not seen, and then the next
    // touch only ends the holding. The eyes stay closed until the next tool is released.
    unschedule("Shawer_Check");
    for (engine::Sprite* drop : water_drops) drop->setVisible(true);
}

void Spa_View::Towel_Check() {
    const engine::Rect area = collider->getBoundingBox();
    for (engine::Sprite* drop : water_drops) {
        if (drop->getBoundingBox().intersectsRect(area) && drop->isVisible()) {
            ++drops_wiped;
            drop->setVisible(false);
        }
    }
    if (drops_wiped <= 9) return;

    Particle_Call(face_overlay->getPosition());
    tool_in_hand = false;
    collider->setPosition(PARK);
    EyeBlink();
    // The towel lands locked: the page's treatment is complete.
    if (engine::Sprite* towel = towelItemOfPage()) returnTool(hand_towel, towel, node_state::kLocked);
}

void Spa_View::eyeMaskSettleTest(engine::Sprite* hand, engine::Vec2 eyePoint, bool left) {
    const engine::Vec2 eye = spa::placed(eyePoint);
    if (!hand->getBoundingBox().containsPoint(eye)) return;
    Hide_Hint();
    tool_in_hand = false;
    hand->setPosition(eye);
    Particle_Call(eye);
    ++masks_placed;
    if (masks_placed > 1)
        scheduleOnce(
            "EyeMask_Done", [this](float) { EyeMask_Done(); }, left ? 2.0f : 3.0f);
}

void Spa_View::EyeMask_Done() {
    Particle_Call(spa::placed(spa::kEyeMasksDoneBurst));
    masks_placed = 0;
    dark_circle_left->setOpacity(180);
    dark_circle_right->setOpacity(180);
    returnTool(hand_eye_mask_left, eye_mask_item_left);
    returnTool(hand_eye_mask_right, eye_mask_item_right);
}

void Spa_View::pimpleTest() {
    const engine::Rect area = collider->getBoundingBox();
    for (engine::Sprite* pimple : pimples) {
        if (!area.intersectsRect(pimple->getBoundingBox()) || pimple->getOpacity() != node_state::kUsable)
            continue;
        ++pimples_removed;
        pimple_particle->setPosition(pimple->getPosition());
        pimple_particle->resetSystem();
        pimple->setOpacity(node_state::kHidden);
        Hide_Hint();
        playOnce("pimple remove.mp3");
    }
}

void Spa_View::Steam_Done() {
    Particle_Call(face_overlay->getPosition());
}

void Spa_View::hairTest() {
    // Read once: one move can pluck several hairs.
    if (clipper_closed) return;
    const engine::Rect area = collider->getBoundingBox();
    for (size_t i = 0; i < left_hairs.size(); ++i) {
        for (auto [hair, point] : {std::pair{left_hairs[i], left_hair_points[i]},
                                   std::pair{right_hairs[i], right_hair_points[i]}}) {
            if (area.intersectsRect(hair->getBoundingBox()) && hair->getOpacity() == node_state::kUsable)
                pluckHair(hair, point);
        }
    }
    if (hairs_plucked > 11) {
        // All twelve: the clipper closes for good and the step is praised once.
        clipper_closed = true;
        unschedule("Eyeliper_Texture");
        Particle_Call(spa::placed(spa::kHairsDoneBurst));
    }
}

void Spa_View::pluckHair(engine::Sprite* hair, engine::Vec2 designPoint) {
    clipper_closed = true;
    hand_clipper->setTexture("Use_EyeClipper2_2.png");
    scheduleOnce(
        "Eyeliper_Texture", [this](float) { Eyeliper_Texture(); }, 0.1f);
    ++hairs_plucked;
    hair->setOpacity(250);
    // A hop, then it spins and falls off the bottom of the screen.
    hair->runAction(engine::Sequence::create(
        engine::JumpBy::create(0.5, {0, 0}, 10, 1),
        engine::Spawn::create(engine::RotateBy::create(1.0, 720),
                              engine::MoveTo::create(1.0, {spa::placed(designPoint).x, -200}))));
    playOnce("eyebrow hair pick.mp3");
}

void Spa_View::Eyeliper_Texture() {
    clipper_closed = false;
    hand_clipper->setTexture("Use_EyeClipper2_1.png");
}

void Spa_View::Black_Circle_Remover() {
    const engine::Rect area = collider->getBoundingBox();
    for (auto [circle, zone] : {std::pair{dark_circle_left, hand_eye_mask_left},
                                std::pair{dark_circle_right, hand_eye_mask_right}}) {
        if (!area.intersectsRect(zone->getBoundingBox())) continue;
        Hide_Hint();
        if (circle->getOpacity() < 10 && circle->isVisible()) {
            circle->setVisible(false);
            Particle_Call(circle->getPosition());
        } else {
            // A hidden circle stays at 0 rather than wrapping round to opaque.
            circle->setOpacity(uint8_t(std::max(0, circle->getOpacity() - 5)));
        }
    }
}

void Spa_View::Powder_Done() {
    Particle_Call(face_overlay->getPosition());
}

void Spa_View::cucumberSettleTest(engine::Sprite* slice, int firstTarget) {
    for (int k = 0; k < 2; ++k) {
        engine::Vec2& target = cucumber_targets[size_t((firstTarget + k) % 2)];
        if (!slice->getBoundingBox().containsPoint(target)) continue;
        slice->setPosition(target);
        slice->setLocalZOrder(10);
        Particle_Call(slice->getPosition());
        tool_in_hand = false;
        // No other slice can take this eye while this one rests on it.
        target = PARK;
        ++cucumbers_placed;
        break;
    }
    if (cucumbers_placed > 1)
        scheduleOnce(
            "Kakumber_Done", [this](float) { Kakumber_Done(); }, 3.0f);
}

bool Spa_View::takeOffCucumber() {
    const engine::Vec2 home0 = spa::placed(spa::kCucumberHomeTargets[0]);
    const engine::Vec2 home1 = spa::placed(spa::kCucumberHomeTargets[1]);
    for (auto [slice, item] : {std::pair{hand_cucumber_left, cucumber_item_left},
                               std::pair{hand_cucumber_right, cucumber_item_right}}) {
        // Only a slice resting on an eye comes off; one that flew back waits invisibly on the panel.
        const bool resting = slice->getPosition() == home0 || slice->getPosition() == home1;
        if (!resting || !slice->getBoundingBox().containsPoint(touch_point)) continue;
        Tap_Sound();
        if (slice->getPosition() == home0)
            cucumber_targets[0] = home0;
        else
            cucumber_targets[1] = home1;
        --cucumbers_placed;
        if (cucumbers_placed == 0) EyeBlink();
        unschedule("Kakumber_Done");
        returnTool(slice, item);
        return true;
    }
    return false;
}

void Spa_View::restoreCucumberTargets() {
    for (size_t i = 0; i < cucumber_targets.size(); ++i)
        cucumber_targets[i] = spa::placed(spa::kCucumberHomeTargets[i]);
}

void Spa_View::Kakumber_Done() {
    cucumbers_placed = 0;
    EyeBlink();
    restoreCucumberTargets();
    returnTool(hand_cucumber_left, cucumber_item_left);
    returnTool(hand_cucumber_right, cucumber_item_right);
}
