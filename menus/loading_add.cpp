/*
 * Sets everything up in init and then runs on timers alone: the bar's action, the ad request and
 * the scene change start counting together. Touches are recorded but lead to nothing.
 */
#include "menus/loading_add.h"

#include "app_base/design_space.h"
#include "bridge/BridgeClass.h"
#include "engine/core/director.h"
#include "menus/level_screen.h"

namespace {}  // namespace

bool loading_add::init() {
    if (!SceneLayer::init()) return false;

    background = placeScaled(addChild(engine::Sprite::create("bg_main.png"), 1), 384, 512);
    title_sprite = placeScaled(addChild(engine::Sprite::create("title.png"), 20), 386, 894);
    loading_label =
        addChild(engine::Label::createWithTTF("Loading Ads...", "BD_Cartoon_Shout_0.ttf", 50, engine::Size(),
                                              engine::TextAlignH::Left, engine::TextAlignV::Top),
                 20);
    placeScaled(loading_label, 390, 137);
    loading_label->setColor({0, 0, 0});
    progress_back = placeScaled(addChild(engine::Sprite::create("Progress_back.png"), 2), 384, 234);

    auto bar = engine::ProgressTimer::create(engine::Sprite::create("Progress_bar.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setPercentage(0);
    // The midpoint anchors the bar at its left edge and the change rate lets only the width grow,
    // so it fills from left to right.
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(designX(384), designY(234));
    progress_bar = addChild(std::move(bar), 3);
    // The 5 s here must match the ReplaceScene delay below, or the screen would leave before the
    // bar is full or linger after it. At 2.5 s the bar shows 50 percent.
    progress_bar->runAction(engine::ProgressTo::create(5.0, 100));

    followBanner();

    auto record = [this](engine::Touch* t) { touch_point = touchIn(this, t); };
    addTouchListener(record, record, record);

    // Asking at 2 s leaves 3 s before the change to the selection begins.
    scheduleOnce(
        "Full_Add", [this](float) { Full_Add(); }, 2.0f);
    scheduleOnce(
        "ReplaceScene", [this](float) { ReplaceScene(); }, 5.0f);
    return true;
}

void loading_add::Full_Add() {
    BridgeClass::admobFullAd();
}

void loading_add::ReplaceScene() {
    leaveFor(&level_screen::createScene, 1.0);
}

// The back key is never switched on here; the handler stays empty on purpose.
void loading_add::onKeyReleased(int) {}
