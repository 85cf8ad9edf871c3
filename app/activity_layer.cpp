#include "app/activity_layer.h"

#include "app/design_space.h"
#include "app/game_state.h"
#include "app/member_name.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/setting_panel.h"

void ActivityLayer::pulseChosen(engine::Node* node) {
    float rest = designScale();
    auto pulse = engine::Sequence::create(engine::ScaleTo::create(0.3, 1.1f * rest), engine::ScaleTo::create(0.3, rest));
    node->runAction(engine::Repeat::create(std::move(pulse), 4294967295u));
}

void ActivityLayer::attachSettingsPanel(int layout, setting_panel*& slot, bool& hostFlag) {
    how_open = layout;
    if (auto panel = setting_panel::create()) slot = addChild(std::move(panel), 1000);
    hostFlag = true;
}

engine::Sprite* ActivityLayer::addBackground(const std::string& file) {
    engine::Size win = engine::Director::getInstance().getWinSize();
    engine::Sprite* background = member(addChild(engine::Sprite::create(file), 0), "background");
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    scaleToWindow(background);
    return background;
}
