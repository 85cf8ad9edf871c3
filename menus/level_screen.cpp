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
        light->runAction(engine::Repeat::create(engine::RotateBy::create(2.0, 180), 4294967295u));
        float x = i == whichCurrenLevel ? 384 : (i > whichCurrenLevel ? 1152 : -384);
        card->setPosition(designX(x), designY(512));
        cards[i] = card;
        lights[i] = light;
    }

    tap_particles = addChild(engine::ParticleSystem::create("MV_ToolCompleteParticle.plist"), 5);
    tap_particles->setPosition(512, 384);
    scaleToWindow(tap_particles);
    tap_particles->setVisible(false);

    touch_listener = addTouchListener([this](engine::Touch* t) { onTouchBegan(t); },
                                      [this](engine::Touch* t) { touch_point = touchIn(this, t); },
                                      [this](engine::Touch* t) { touch_point = touchIn(this, t); });
    Touch_Enable();

    scheduleOnce(
        "KeyBackOn", [this](float) { KeyBackOn(); }, 1.0f);
    followBanner();
    return true;
}

void level_screen::slideCard(int index, float x) {
    engine::Sprite* card = cards[index];
    card->stopAllActions();
    card->runAction(engine::EaseSineIn::create(engine::MoveTo::create(1.0, {designX(x), designY(512)})));
}

void level_screen::pressArrow(engine::Sprite* arrow, bool atEnd) {
    using namespace engine;
    arrow->runAction(Sequence::create(
        ScaleTo::create(0.2, 0.7f * designX(1), designY(1)), EaseBackOut::create(RotateBy::create(0.2, 45)),
        EaseBackOut::create(RotateBy::create(0.2, -45)),
        EaseBackOut::create(ScaleTo::create(0.1, designX(1), designY(1))), CallFunc::create([arrow, atEnd] {
            arrow->setOpacity(atEnd ? node_state::kLocked : node_state::kUsable);
        })));
}

void level_screen::turn(int direction) {
    // The dimmed end arrows already stop this; the guard keeps the card array safe regardless.
    if (whichCurrenLevel + direction < 1 || whichCurrenLevel + direction > 3) return;
    // All input rests while the cards slide (1.0 s) and the arrow swings (0.7 s).
    Touch_Disable();
    scheduleOnce(
        "Touch_Enable", [this](float) { Touch_Enable(); }, 1.1f);
    Tap_Sound();
    int from = whichCurrenLevel;
    if (direction > 0) {
        previous_arrow->setOpacity(node_state::kUsable);
        slideCard(from, -1152);
        pressArrow(next_arrow, from == 2);
        whichCurrenLevel = from + 1;
        slideCard(whichCurrenLevel, 384);
    } else {
        next_arrow->setOpacity(node_state::kUsable);
        slideCard(from, 1152);
        whichCurrenLevel = from - 1;
        engine::log("%d akdldkad", whichCurrenLevel);
        pressArrow(previous_arrow, whichCurrenLevel == 1);
        slideCard(whichCurrenLevel, 384);
    }
}

void level_screen::onTouchBegan(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    auto usable = [this](engine::Sprite* arrow) {
        return hits(arrow, touch_point) && arrow->getNumberOfRunningActions() == 0 &&
               arrow->getOpacity() == node_state::kUsable;
    };
    if (usable(next_arrow)) {
        turn(+1);
    } else if (usable(previous_arrow)) {
        turn(-1);
    } else if (hits(home_button, touch_point)) {
        Tap_Sound();
        Touch_Enable();
        runPulse(home_button, 0.9, designScale(), designScale(), 0.1, 0.4, [this] { homeScreen(); });
    } else if (whichCurrenLevel >= 1 && whichCurrenLevel <= 3 && hits(cards[whichCurrenLevel], touch_point) &&
               cards[whichCurrenLevel]->getNumberOfRunningActions() == 0) {
        engine::Sprite* card = cards[whichCurrenLevel];
        playOnce("tool_particle.mp3");
        Touch_Disable();
        runPulse(card, 0.9, 1.0f, 1.0f, 0.2, 0.4, [this] { selectScreen(); });
        tap_particles->setPosition(card->getPosition());
        tap_particles->setVisible(true);
        tap_particles->resetSystem();
    }
}

void level_screen::onKeyReleased(int keyCode) {
    if (keyCode != engine::KEY_BACK) return;
    Touch_Disable();
    setKeyboardEnabled(false);
    homeScreen();
}

void level_screen::homeScreen() {
    Touch_Enable();
    leaveFor(&main_screen::createScene);
}

void level_screen::selectScreen() {
    Touch_Enable();
    if (SceneFactory activity = scene_registry::activityOfLevel(whichCurrenLevel)) leaveFor(activity);
}
