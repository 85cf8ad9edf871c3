// The spa's tool pages: the arrows that slide them, and the reset of the page-bound state
// that every page turn does.
#include <cassert>

#include "app/node_states.h"
#include "engine/core/action.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/widgets/render_texture.h"
#include "spa/Spa_View.h"
#include "spa/spa_nodes.h"

using spa::sx;
using spa::sy;

namespace {
constexpr float kPageWidth = 768;  // raw layer points: one window width
}  // namespace

void Spa_View::setUpPageTurner() {
    // The pages move in raw layer points, one window width apart.
    page_turner.attach(
        next_arrow, previous_arrow, [this](int index) { return tool_pages[size_t(index)]; },
        [](int offset) { return engine::Vec2(kPageWidth * float(offset), 0); });
    // The arrows are scaled tall.
    page_turner.setArrowScale([](float k) { return engine::Vec2(k * sx(), k * sy() * ScaleXY); });
    page_turner.setOnTurn([this](int) { ResetAll(); });
}

bool Spa_View::arrowTouched() {
    return page_turner.arrowTouched(touch_point);
}

void Spa_View::Next_Layer() {
    if (page_index > 6) return;
    page_turner.slide(page_index, +1);
}

void Spa_View::Previous_Layer() {
    if (page_index < 0) return;
    page_turner.slide(page_index, -1);
}

void Spa_View::ResetAll() {
    spa::scaleTall(collider, 1.8f);

    // A mask under way disappears.
    erase_texture->clear(0, 0, 0, 0);
    face_overlay->setOpacity(node_state::kHidden);
    face_overlay->setVisible(false);
    hidden_hits = 0;
    for (engine::Sprite* marker : hidden_point_sprites) marker->setOpacity(node_state::kUsable);

    drops_wiped = 0;
    for (engine::Sprite* drop : water_drops) drop->setVisible(false);

    // A return fade still running on an item would end at 255 and unlock it again.
    for (engine::Sprite* item :
         {towel_item0, shower_item0, towel_item1, shower_item1, towel_item2, shower_item2}) {
        item->stopAllActions();
        item->setOpacity(node_state::kLocked);
    }

    // Masks resting on the eyes vanish; the panel shows both masks again.
    masks_placed = 0;
    unschedule("EyeMask_Done");
    for (engine::Sprite* s :
         {eye_mask_item_left, eye_mask_item_right, hand_eye_mask_left, hand_eye_mask_right})
        s->stopAllActions();
    eye_mask_item_left->setOpacity(node_state::kUsable);
    eye_mask_item_right->setOpacity(node_state::kUsable);
    for (engine::Sprite* mask : {hand_eye_mask_left, hand_eye_mask_right}) {
        mask->setOpacity(node_state::kHidden);
        mask->setPosition(PARK);
    }

    // Slices resting on the eyes come off; a slice had closed the eyes.
    unschedule("Kakumber_Done");
    if (cucumbers_placed != 0) EyeBlink();
    cucumbers_placed = 0;
    restoreCucumberTargets();
    for (engine::Sprite* s :
         {cucumber_item_left, cucumber_item_right, hand_cucumber_left, hand_cucumber_right})
        s->stopAllActions();
    cucumber_item_left->setOpacity(node_state::kUsable);
    cucumber_item_right->setOpacity(node_state::kUsable);
    for (engine::Sprite* slice : {hand_cucumber_left, hand_cucumber_right}) {
        slice->setPosition(PARK);
        slice->setOpacity(node_state::kHidden);
    }
}
