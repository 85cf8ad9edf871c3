/*
 * Builds the three-card carousel and routes touches to it. A touch is tested against the arrows,
 * the home button and then the centre card, and the first match wins. The arrows hand over to
 * page_turner, which moves the cards around whichCurrenLevel; home and the card play a pulse whose
 * callback leaves the screen. That same global picks the activity to open.
 */
#include "menus/level_screen.h"

#include "app/menu_actions.h"
#include "app/node_states.h"
#include "app/scene_registry.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "menus/main_screen.h"

bool level_screen::init() {
    if (!SceneLayer::init()) return false;
    engine::Size win = engine::Director::getInstance().getWinSize();

    background = addChild(engine::Sprite::create("level_screen_bg.png"), 0);
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    scaleToWindow(background);

    previous_arrow = addChild(engine::Sprite::create("btn_previous.png"), 5);
    previous_arrow->setPosition(designX(55), designY(512));
    scaleToWindow(previous_arrow);
    // Opacity doubles as the arrow's state, so it must agree with the starting card: at card 1
    // there is nothing before it, at card 3 nothing after it.
    previous_arrow->setOpacity(whichCurrenLevel == 1 ? node_state::kLocked : node_state::kUsable);

    next_arrow = addChild(engine::Sprite::create("btn_next.png"), 5);
    next_arrow->setPosition(designX(717), designY(512));
    scaleToWindow(next_arrow);
    next_arrow->setOpacity(whichCurrenLevel == 3 ? node_state::kLocked : node_state::kUsable);

    home_button = addChild(engine::Sprite::create("Home.png"), 5);
    home_button->setPosition(designX(72), designY(954));
    scaleToWindow(home_button);

    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* card = addChild(engine::Sprite::create(engine::format("level_%d.png", i)), 0);
        card->setPosition(designX(-512), designY(-512));
        scaleToWindow(card);
        engine::Size content = card->getContentSize();
        engine::Sprite* light = card->addChild(engine::Sprite::create("light.png"), -1);
        light->setPosition(content.width * 0.5f, content.height * 0.5f);
        // The light turns half a circle every 2 s, for so many repeats that it never ends in
        // practice. The action runs on the light and not on the card, because onTouchBegan accepts
        // a card only when the card itself has no running action.
        light->runAction(engine::Repeat::create(engine::RotateBy::create(2.0, 180), 4294967295u));
        // With whichCurrenLevel 2, card 1 stands at -384, card 2 at 384 and card 3 at 1152, so
        // just the centre card is on the 768-wide screen.
        float x = i == whichCurrenLevel ? 384 : (i > whichCurrenLevel ? 1152 : -384);
        card->setPosition(designX(x), designY(512));
        cards[i] = card;
        lights[i] = light;
    }

    tap_particles = addChild(engine::ParticleSystem::create("MV_ToolCompleteParticle.plist"), 5);
    tap_particles->setPosition(512, 384);
    scaleToWindow(tap_particles);
    tap_particles->setVisible(false);
    // The centre card stands at x 384; the others wait at 1152 to the right and -1152 to the left.
    page_turner.attach(
        next_arrow, previous_arrow, [this](int index) { return cards[size_t(index)]; },
        [](int offset) {
            float x = offset == 0 ? 384.0f : 1152.0f * float(offset);
            return engine::Vec2(designX(x), designY(512));
        });
    page_turner.setOnTurn([](int step) {
        if (step < 0) engine::log("%d akdldkad", whichCurrenLevel);
    });

    // Only the start of a touch triggers anything; moving and lifting just update touch_point.
    touch_listener = addTouchListener([this](engine::Touch* t) { onTouchBegan(t); },
                                      [this](engine::Touch* t) { touch_point = touchIn(this, t); },
                                      [this](engine::Touch* t) { touch_point = touchIn(this, t); });
    Touch_Enable();

    scheduleOnce(
        "KeyBackOn", [this](float) { KeyBackOn(); }, 1.0f);
    followBanner();
    return true;
}

void level_screen::onTouchBegan(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    // A touch on an arrow that is not ready does nothing by itself and falls through to the later
    // tests.
    auto usable = [this](engine::Sprite* arrow) {
        return hits(arrow, touch_point) && page_turner.ready(arrow);
    };
    if (usable(next_arrow)) {
        page_turner.turn(+1);
    } else if (usable(previous_arrow)) {
        page_turner.turn(-1);
    } else if (hits(home_button, touch_point)) {
        Tap_Sound();
        Touch_Enable();
        runPulse(home_button, 0.9, designScale(), designScale(), 0.1, 0.4, [this] { homeScreen(); });
    } else if (whichCurrenLevel >= 1 && whichCurrenLevel <= 3 && hits(cards[whichCurrenLevel], touch_point) &&
               cards[whichCurrenLevel]->getNumberOfRunningActions() == 0) {
        // The range test comes before the lookup because slot 0 of cards is null, and the action
        // count turns away a card that is still moving.
        engine::Sprite* card = cards[whichCurrenLevel];
        playOnce("tool_particle.mp3");
        // Touch stays off during the pulse, so a second tap cannot start another one; selectScreen
        // turns it on again.
        Touch_Disable();
        runPulse(card, 0.9, 1.0f, 1.0f, 0.2, 0.4, [this] { selectScreen(); });
        // One emitter serves every tap: it moves to the card and restarts.
        tap_particles->setPosition(card->getPosition());
        tap_particles->setVisible(true);
        tap_particles->resetSystem();
    }
}

void level_screen::onKeyReleased(int keyCode) {
    if (keyCode != engine::KEY_BACK) return;
    Touch_Disable();
    // homeScreen turns touch back on but not the keys, so a repeated back press does not ask for
    // the scene change again.
    setKeyboardEnabled(false);
    homeScreen();
}

void level_screen::homeScreen() {
    Touch_Enable();
    leaveFor(&main_screen::createScene);
}

void level_screen::selectScreen() {
    Touch_Enable();
    // If the registry gives no factory for this card, the screen simply stays, with touch already
    // enabled.
    if (SceneFactory activity = scene_registry::activityOfLevel(whichCurrenLevel)) leaveFor(activity);
}
