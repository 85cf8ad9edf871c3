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

    // Whether the scene has asked to be replaced. The game sets it with its first request
    // and drops every later one, so a scene leaves only once.
    bool hasAskedToLeave() const { return askedToLeave_; }
    void setAskedToLeave() { askedToLeave_ = true; }

private:
    bool askedToLeave_ = false;
};

}  // namespace engine
