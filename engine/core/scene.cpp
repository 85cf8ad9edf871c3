/*
 * Makes a scene as large as the Director's window at the moment of construction, and names it by
 * its first child.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
}

std::string Scene::layerClassName() const {
    return getChildren().empty() ? className() : getChildren().front()->className();
}

}  // namespace engine
