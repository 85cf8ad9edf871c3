/*
 * Gives an activity screen its full-window background and the pulse of a chosen button, both sized
 * from the window as it is at the call.
 */
#include "app/activity_layer.h"

#include "app/member_name.h"
#include "app_base/design_space.h"
#include "engine/core/action.h"
#include "engine/core/director.h"

void ActivityLayer::pulseChosen(engine::Node* node) {
    float rest = designScale();
    // The pulse settles at designScale() on both axes, whatever scale the node had before.
    auto pulse = engine::Sequence::create(engine::ScaleTo::create(0.3, 1.1f * rest),
                                          engine::ScaleTo::create(0.3, rest));
    node->runAction(engine::Repeat::create(std::move(pulse), 4294967295u));
}

engine::Sprite* ActivityLayer::addBackground(const std::string& file) {
    engine::Size win = engine::Director::getInstance().getWinSize();
    engine::Sprite* background = member(addChild(engine::Sprite::create(file), 0), "background");
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    scaleToWindow(background);
    return background;
}
