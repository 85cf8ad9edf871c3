// Layer: a full-window node that can take input. Its position names its bottom-left
// corner (scaling still happens around the anchor point). A subclass builds itself in
// init(); key handling, when switched on, calls onKeyReleased for every released key.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine {

class Layer : public Node {
public:
    Layer();
    ~Layer() override;
    static std::unique_ptr<Layer> create();

    // Builds the layer; false means the layer is unusable and must be discarded.
    virtual bool init();

    // The key switch: while on, onKeyReleased is called for every released key.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    virtual void onKeyReleased(int keyCode);

private:
    bool keyboardEnabled_ = false;
};

}  // namespace engine
