// The spa's tool handling: picking a tool from the current page, dragging it with its
// working area (the collider) and rub sound, and flying it back to the panel on release.
#include "engine/core/action.h"
#include "engine/core/audio_engine.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"
#include "spa/Spa_View.h"
#include "spa/spa_layout.h"
#include "spa/spa_nodes.h"

using spa::sx;
using spa::sy;

namespace {
bool isShower(int id) { return id == 3 || id == 5 || id == 8; }
}  // namespace

void Spa_View::onTouchBegan(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    // Item boxes are in their page's coordinates, so the panel is tested with this converted
    // point. The arrows and the slices on the eyes are tested with touch_point, in the layer's own
    // coordinates.
    page_touch_point = convertToWorldSpace(tool_pages[size_t(page_index)]->convertToNodeSpace(touch_point));

    // Another finger may turn the page while a tool is held.
    if (arrowTouched()) return;
    // Tested after the arrows so that they still answer while a tool is held. One tool_id serves
    // the whole layer, so a second finger must not pick another tool over the first.
    if (tool_in_hand) return;
    // The page's tools in the order of their ids; locked (150) and hidden (0) items never answer.
    for (int id = 1; id < int(tools.size()); ++id) {
        const Tool& t = tools[size_t(id)];
        if (t.page != page_index) continue;
        // The test is for exactly 255, so an item coming home answers only when returnTool has
        // faded it all the way in, about 0.3 s after the release. Should two boxes overlap, the
        // lower id wins.
        if (t.pick_item->getOpacity() == 255 && t.pick_item->getBoundingBox().containsPoint(page_touch_point)) {
            pickTool(id);
            return;
        }
    }
    // Reached only when no panel item took the touch, so an item wins over a slice that lies under
    // the same point.
    if (page_index == 6) takeOffCucumber();
}

void Spa_View::pickTool(int id) {
    const Tool& t = tools[size_t(id)];
    const float tx = touch_point.x, ty = touch_point.y;
    if (isShower(id)) effect_id = engine::AudioEngine::getInstance().playEffect("Shower.mp3", true, 1.0f, 0.0f, 1.0f);

    if (t.closes_eyes) EyeBlink_Close();
    Tap_Sound();
    tool_in_hand = true;
    tool_id = id;
    if (t.hidden_item) t.hidden_item->setOpacity(0);
    t.hand->setOpacity(255);

    engine::Sprite* hand = t.hand;
    switch (id) {
        case 1:
            hand->setPosition(tx, ty);
            collider->setPosition(tx, ty);
            soap_item->setTexture("Panal_Soap_Empty.png");
            // The overlay's opacity tells the mask's state: 255 is being painted, 254 is finished,
            // less is absent or partly rinsed. Picking the soap up again at 255 therefore goes on
            // with the same mask, while at 252, after one step of rinsing, it starts a new one.
            if (face_overlay->getOpacity() < 254) freshFaceStart("Char_Mask_Sop2.png");
            break;
        case 2:
        case 6:
        case 9:
            hand->setPosition(tx, ty + 80 * sy());
            collider->setPosition(hand->getPosition());
            break;
        case 3:
        case 5:
        case 8:
            shower_particle->resetSystem();
            hand->setPosition(id == 3 ? tx - 30 * sx() : tx, ty + 80 * sy());
            collider->setPosition(hand->getPositionX() - 100 * sx(), hand->getPositionY() + 50 * sy());
            // Scheduled rather than called from onTouchMoved, so the rinsing goes on while the
            // finger is still. A mask finished at 254 loses 2 a call: 122 calls over it bring it
            // to 10 and the next one ends the wash.
            schedule("Shawer_Check", [this](float) { Shawer_Check(); });
            break;
        case 4:
        case 7:
            if (face_overlay->getOpacity() < 254) freshFaceStart(id == 4 ? "Char_Green_Pink2.png" : "Char_Mask_Blue2.png");
            hand->setPosition(tx, ty + 80 * sy());
            collider->setPosition(hand->getPositionX() - 20 * sx(), hand->getPositionY() + 50 * sx());
            break;
        case 10:
        case 11:
            hint_arrow->setPosition(spa::placed(id == 10 ? engine::Vec2{310, 521} : engine::Vec2{500, 521}));
            hand->setPosition(tx, ty);
            break;
        case 12:
            if (pimples_removed == 0) hint_arrow->setPosition(pimples[0]->getPosition());
            // A small working area, so that the tip takes only what it touches. The scale stays
            // until another pick sets its own or ResetAll puts back 1.8, the size the wash tools
            // work with.
            collider->setScale(0.5f * sx(), 0.5f * sx());
            hand->setPosition(tx - 80 * sx(), ty + 50 * sy());
            collider->setPosition(hand->getPositionX() - 69 * sx(), hand->getPositionY() + 30 * sy());
            break;
        case 13:
            hand->setPosition(tx, ty + 30 * sy());
            steam_particle->resetSystem();
            // Holding is the whole treatment: Steam_Done comes after 5 s in the hand, and
            // releaseTool cancels it when the finger lifts sooner. The powder works the same way
            // with 3 s.
            scheduleOnce(
                "Steam_Done", [this](float) { Steam_Done(); }, 5.0f);
            break;
        case 14:
            hand->setTexture("Use_EyeClipper2_1.png");
            collider->setScale(0.4f * sx(), 0.4f * sx());
            hand->setPosition(tx - 50 * sx(), ty + 10 * sy());
            collider->setPosition(hand->getPositionX() - 60 * sx(), hand->getPositionY() + 10 * sy());
            break;
        case 15:
            // The invisible eye masks on the eyes are the remover's two eye zones.
            hand_eye_mask_left->setPosition(spa::placed(spa::kLeftEyeZone));
            hand_eye_mask_right->setPosition(spa::placed(spa::kRightEyeZone));
            if (dark_circle_left->isVisible())
                hint_arrow->setPosition(spa::placed({299, 545}));
            else if (dark_circle_right->isVisible())
                hint_arrow->setPosition(spa::placed({516, 545}));
            collider->setScale(0.6f * sx(), 0.6f * sx());
            hand->setPosition(tx - 50 * sx(), ty + 10 * sy());
            collider->setPosition(hand->getPositionX() - 90 * sx(), hand->getPositionY() + 10 * sy());
            break;
        case 16:
            scheduleOnce(
                "Powder_Done", [this](float) { Powder_Done(); }, 3.0f);
            spray_glow->resetSystem();
            hand->setPosition(tx, ty + 20 * sy());
            break;
        case 17:
        case 18:
            // Above a slice already resting on an eye, which cucumberSettleTest has put at 10;
            // settling or release brings this one back to 10 too.
            hand->setLocalZOrder(12);
            hand->setPosition(tx, ty + 20 * sy());
            break;
        default:
            break;
    }
}

void Spa_View::onTouchMoved(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    // The checks called below clear tool_in_hand themselves when a placing or a wash step is done,
    // so the rest of the same drag does nothing.
    if (!tool_in_hand) return;
    const float tx = touch_point.x, ty = touch_point.y;
    engine::Sprite* hand = tools[size_t(tool_id)].hand;
    // Measured from the hand, so the hand must be moved first. With both factors at 1 and a finger
    // at (400, 500), tool 12 has its hand at (311, 551) and its collider at (218, 581).
    auto colliderAt = [this, hand](float dx, float dy) {
        collider->setPosition(hand->getPositionX() + dx, hand->getPositionY() + dy);
    };
    switch (tool_id) {
        case 1:
            hand->setPosition(tx, ty + 50 * sy());
            colliderAt(0, 0);
            rubSound("Cream_mask.mp3", 1.06f);
            paint(touch, {0, 50 * sy()});
            break;
        case 2:
        case 6:
        case 9:
            hand->setPosition(tx, ty + 80 * sy());
            colliderAt(0, 0);
            rubSound("towel RUB.mp3", 0.79f);
            Towel_Check();
            break;
        case 3:
            hand->setPosition(tx - 30 * sx(), ty + 80 * sy());
            colliderAt(-100 * sx(), -50 * sy());
            break;
        case 4:
        case 7:
            hand->setPosition(tx, ty + 80 * sy());
            colliderAt(-20 * sx(), 50 * sx());
            rubSound("Cream_mask.mp3", 1.06f);
            // The brush has to stamp where the collider counts coverage. With equal factors the
            // offset is the hand's plus the collider's: 80 + 50 = 130 up and 20 to the left of the
            // finger. The collider is moved beforehand because paint ends by counting with it.
            paint(touch, {-20 * sx(), 130 * sy()});
            break;
        case 5:
        case 8:
            hand->setPosition(tx, ty + 80 * sy());
            colliderAt(-80 * sx(), -20 * sy());
            break;
        case 10:
        case 11:
            hand->setPosition(tx, ty + 50 * sy());
            // Comes after the move, since a settling mask is snapped onto the eye here and a later
            // setPosition would pull it off again.
            eyeMaskSettleTest(hand, tool_id == 10 ? spa::kLeftEyeZone : spa::kRightEyeZone, tool_id == 10);
            break;
        case 12:
            hand->setPosition(tx - 89 * sx(), ty + 51 * sy());
            colliderAt(-93 * sx(), 30 * sy());
            pimpleTest();
            break;
        case 13:
            hand->setPosition(tx, ty + 30 * sy());
            rubSound("steam machine.mp3", 1.97f);
            break;
        case 14:
            hand->setPosition(tx - 50 * sx(), ty + 10 * sy());
            colliderAt(-80 * sx(), 0);
            hairTest();
            break;
        case 15:
            hand->setPosition(tx - 50 * sx(), ty + 10 * sy());
            colliderAt(-90 * sx(), 10 * sy());
            rubSound("EyeDarkCercleRmv.mp3", 1.82f);
            Black_Circle_Remover();
            break;
        case 16:
            hand->setPosition(tx, ty + 20 * sy());
            break;
        case 17:
        case 18:
            hand->setPosition(tx, ty + 20 * sy());
            cucumberSettleTest(hand, tool_id == 17 ? 0 : 1);
            break;
        default:
            break;
    }
}

void Spa_View::rubSound(const char* file, float lockSeconds) {
    // Started again each time the lock runs out while the finger keeps moving, never twice at once.
    if (rub_sound_lock) return;
    // One lock serves all the rub sounds. Sound_Allow opens it, so code that unschedules the timer
    // has to call Sound_Allow itself, as Shawer_Check does.
    rub_sound_lock = true;
    effect_id = playOnce(file);
    scheduleOnce(
        "Sound_Allow", [this](float) { Sound_Allow(); }, lockSeconds);
}

void Spa_View::Sound_Allow() { rub_sound_lock = false; }

void Spa_View::Soap_Textuer_Change() { soap_item->setTexture("Panal_Soap_Fill.png"); }

void Spa_View::onTouchEnded(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    // The tool was placed or its step finished while it was held.
    if (!tool_in_hand) return;
    releaseTool();
}

void Spa_View::releaseTool() {
    Hide_Hint();
    tool_in_hand = false;
    Touch_Disable();
    collider->setPosition(PARK);
    scheduleOnce(
        "Touch_Enable", [this](float) { Touch_Enable(); }, 0.2f);
    engine::AudioEngine::getInstance().stopEffect(effect_id);

    // Shawer_Check sets tool_id to 0 once the mask is rinsed off and has put the shower back
    // itself. The lift then needs just the common steps above, and nothing flies home.
    if (tool_id < 1 || tool_id >= int(tools.size())) return;
    const Tool& t = tools[size_t(tool_id)];
    switch (tool_id) {
        case 1:
            EyeBlink();
            sendSoapHome(false);
            return;
        case 3:
        case 5:
        case 8:
            EyeBlink();
            unschedule("Shawer_Check");
            shower_particle->stopSystem();
            break;
        case 13:
            EyeBlink();
            unschedule("Steam_Done");
            steam_particle->stopSystem();
            break;
        case 14:
            EyeBlink();
            hand_clipper->setTexture("Use_EyeClipper2_1.png");
            break;
        case 15:
            hand_eye_mask_left->setPosition(PARK);
            hand_eye_mask_right->setPosition(PARK);
            break;
        case 16:
            unschedule("Powder_Done");
            EyeBlink();
            spray_glow->stopSystem();
            break;
        case 17:
        case 18:
            // With the other slice still on an eye the eyes stay closed; takeOffCucumber,
            // Kakumber_Done or ResetAll opens them later.
            if (cucumbers_placed < 1) EyeBlink();
            t.hand->setLocalZOrder(10);
            break;
        default:
            if (t.closes_eyes) EyeBlink();  // towels and spatulas
            break;
    }
    returnTool(t.hand, t.hidden_item);
}

void Spa_View::sendSoapHome(bool fade) {
    // The soap lands on the panel (a finished mask also fades it), the panel soap fills again
    // and the hand soap leaves the screen.
    auto land = engine::MoveTo::create(0.2, soap_item->getPosition());
    auto refill = engine::CallFunc::create([this] { Soap_Textuer_Change(); });
    auto park = engine::MoveTo::create(0, PARK);
    if (fade)
        hand_soap->runAction(engine::Sequence::create(std::move(land), engine::FadeTo::create(0.1, 0), std::move(refill),
                                                      std::move(park)));
    else
        hand_soap->runAction(engine::Sequence::create(std::move(land), std::move(refill), std::move(park)));
}

void Spa_View::returnTool(engine::Sprite* hand, engine::Sprite* item, uint8_t itemOpacity) {
    // The item's position in its page is used in the layer: the two agree while the page rests.
    hand->runAction(engine::Sequence::create(engine::MoveTo::create(0.2, item->getPosition()), engine::FadeTo::create(0.1, 0)));
    // The wait equals the hand's flight, so the item fades in over the same 0.1 s in which the
    // hand fades out. An itemOpacity of 150, as Towel_Check passes, leaves the item visible but
    // not pickable.
    item->runAction(engine::Sequence::create(engine::DelayTime::create(0.2), engine::FadeTo::create(0.1, itemOpacity)));
}

// Pages from 3 on have no shower or towel to unlock and give null, which the callers test before
// use.
engine::Sprite* Spa_View::showerItemOfPage() const {
    switch (page_index) {
        case 0: return shower_item0;
        case 1: return shower_item1;
        case 2: return shower_item2;
        default: return nullptr;
    }
}

engine::Sprite* Spa_View::towelItemOfPage() const {
    switch (page_index) {
        case 0: return towel_item0;
        case 1: return towel_item1;
        case 2: return towel_item2;
        default: return nullptr;
    }
}
