#include "spa/Spa_View.h"

#include "app/design_space.h"
#include "app/game_state.h"
#include "engine/core/sprite.h"
#include "menus/setting_panel.h"

bool Spa_View::init() {
    if (!ActivityLayer::init()) return false;

    engine::Sprite* background = addChild(engine::Sprite::create("Spa_BG_1.png"), 0);
    background->setPosition(designX(384), designY(512));
    background->setScaleX(designX(1));
    background->setScaleY(designY(1));

    how_open = 1;
    if (auto panel = setting_panel::create()) setting_Spa = addChild(std::move(panel), 1000);
    isSpa = true;
    resetSelectionMaps();

    followBanner();
    return true;
}
