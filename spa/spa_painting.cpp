// Mask painting: a snapshot of the face over the mask picture is erased along the finger's
// path, so the mask shows where the tool has passed; hidden markers measure the coverage.
#include "app/node_states.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "engine/widgets/render_texture.h"
#include "spa/Spa_View.h"
#include "spa/spa_layout.h"
#include "spa/spa_tool_table.h"

void Spa_View::freshFaceStart(const char* overlayImage) {
    ResetAll();
    face_overlay->setTexture(overlayImage);
    face_overlay->setVisible(true);
    face_overlay->setOpacity(node_state::kUsable);

    // The snapshot covers the face as it looks now; the screen still shows the face. The layer
    // itself is hidden for the next frame only, while the snapshot stands in for it.
    erase_texture->begin();
    character_layer->setScaleY(1.0f);
    erase_texture->visit(character_layer);
    erase_texture->end();
    character_layer->setVisible(false);
    scheduleOnce(
        "Layer_Scale", [this](float) { Layer_Scale(); }, 0.000001f);
}

void Spa_View::paint(engine::Touch* touch, engine::Vec2 offset) {
    engine::Director& director = engine::Director::getInstance();
    const engine::Vec2 c = convertToNodeSpace(director.convertToGL(touch->getLocationInView()));
    const engine::Vec2 p = convertToNodeSpace(director.convertToGL(touch->getPreviousLocationInView()));
    const float d = c.distance(p);

    // One stamp per layer point, from the current location back towards the previous one.
    erase_texture->begin();
    if (d > 1) {
        for (int i = 0; float(i) < d; ++i) {
            brush->setPosition(c + (p - c) * (float(i) / d) + offset);
            erase_texture->setColorMask(engine::mask::A);
            erase_texture->visit(brush);
            erase_texture->setColorMask(engine::mask::ALL);
        }
    }
    erase_texture->end();

    countCoverage();
}

void Spa_View::countCoverage() {
    const engine::Rect area = collider->getBoundingBox();
    for (engine::Sprite* marker : hidden_point_sprites) {
        if (area.intersectsRect(marker->getBoundingBox()) && marker->getOpacity() > 249) {
            marker->setOpacity(node_state::kLocked);
            ++hidden_hits;
        }
    }
    if (hidden_hits < int(spa::kHiddenPointCount) || face_overlay->getOpacity() != node_state::kUsable)
        return;

    // The mask is finished: all of it shows at once, and the shower opens.
    face_overlay->setOpacity(node_state::kMaskDone);
    EyeBlink();
    Particle_Call(face_overlay->getPosition());
    erase_texture->clear(0, 0, 0, 0);
    tool_in_hand = false;
    if (engine::Sprite* shower = showerItemOfPage()) shower->setOpacity(node_state::kUsable);
    collider->setPosition(PARK);

    if (tool_id == spa::kSoap) {
        sendSoapHome(true);
    } else {
        assert(tool_id > spa::kNoTool && tool_id < spa::kToolIdCount);
        const Tool& t = tools[size_t(tool_id)];
        returnTool(t.hand, t.hidden_item);
    }
}
