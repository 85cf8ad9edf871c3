/*
 * Sets up a window-sized node and ties its key input to the event dispatcher, which is handed a
 * raw pointer to the layer.
 */
#include "engine/core/layer.h"

#include "engine/core/director.h"

namespace engine {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
}

Layer::~Layer() {
    // Runs even if keys were never enabled, so the dispatcher is not left with a dangling pointer.
    Director::getInstance().getEventDispatcher().removeKeyLayer(this);
}

std::unique_ptr<Layer> Layer::create() {
    auto layer = std::make_unique<Layer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Layer::init() {
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    keyboardEnabled_ = enabled;
    auto& d = Director::getInstance().getEventDispatcher();
    if (enabled)
        d.addKeyLayer(this);
    else
        d.removeKeyLayer(this);
}

void Layer::onKeyReleased(int) {}

}  // namespace engine
