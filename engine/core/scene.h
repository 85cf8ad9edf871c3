// Scene: the root of what is on screen. It fills the window; the game puts one layer in
// it. The Director owns the running scene.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    Scene();

    // The class of the layer the scene holds (its first child), else "Scene": how traces
    // name a screen.
    std::string layerClassName() const;
};

}  // namespace engine
