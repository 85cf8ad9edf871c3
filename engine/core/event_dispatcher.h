// Input delivery. One dispatcher for the whole application with a global enabled switch:
// while it is off, no touch or key reaches any listener. Touch listeners are one-by-one
// and attached to a node at scene-graph priority: the front-most node's listener hears a
// touch first; a listener whose began handler returns true claims the touch and gets its
// moves and its end; a swallowing claimer stops the touch there. Key events go to every
// layer of the running scene whose key handling is on. Listeners are shared: the node that
// registered one and the dispatcher both hold it; a node's listeners go when it is
// destroyed. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/touch.h"

namespace engine {

class Node;
class Layer;

class TouchListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

private:
    bool swallow_ = false;
    bool enabled_ = true;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Android's back key, as key events number it.
inline constexpr int KEY_BACK = 6;

class EventDispatcher {
public:
    void addListenerWithSceneGraphPriority(std::shared_ptr<TouchListener> listener, Node* node);
    void removeListener(const TouchListener* listener);
    void removeListenersForNode(const Node* node);

    void addKeyLayer(Layer* layer);
    void removeKeyLayer(const Layer* layer);

    // The global switch. Every call is traced.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Delivers one touch phase (single finger, id 0) at `glPoint` to the running scene `root`.
    void dispatchTouch(Node* root, TouchPhase phase, Vec2 glPoint, float windowHeight);
    // Delivers a key release to the key layers under `root`.
    void dispatchKeyReleased(Node* root, int keyCode);
    // Forgets the touch in progress (scene change, app to background).
    void resetTouch();
    void clear();

private:
    struct Registration {
        std::shared_ptr<TouchListener> listener;
        Node* node;
    };
    std::vector<Registration> touchListeners_;
    std::vector<Layer*> keyLayers_;
    std::vector<std::shared_ptr<TouchListener>> claimed_;
    bool touchActive_ = false;
    Vec2 previous_;
    bool enabled_ = true;
};

}  // namespace engine
