// Input delivery. One dispatcher for the whole application with a global enabled switch:
// while it is off, no touch or key reaches any listener. Up to kMaxTouches fingers are down
// at once, each a touch of its own id; each touch is delivered by itself. Touch listeners are
// one-by-one and attached to a node at scene-graph priority: the front-most node's listener
// hears a touch first; a listener whose began handler returns true claims that touch and gets
// its moves and its end (or its cancel, which reaches the cancel handler only); a swallowing
// claimer stops that touch there. A listener may hold several claimed touches at once. Key
// events go to every layer of the running scene whose key handling is on. Listeners are
// shared: the node that registered one and the dispatcher both hold it; a node's listeners go
// when it is destroyed. Main thread only.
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

    // At most this many touches are in progress; a touch that begins while they are all down
    // is left out, its moves and end with it.
    static constexpr int kMaxTouches = 10;

    // Delivers one phase of touch `id` at `glPoint` to the running scene `root`. A touch that
    // begins with the id of one in progress replaces it (the old one's claimers hear no more of
    // it); a move, end or cancel of an id that is not down reaches no listener.
    void dispatchTouch(Node* root, TouchPhase phase, int id, Vec2 glPoint, float windowHeight);
    // Whether touch `id` is in progress (down and not yet ended, cancelled or forgotten).
    bool isTouchDown(int id) const;
    // Delivers a key release to the key layers under `root`.
    void dispatchKeyReleased(Node* root, int keyCode);
    // Forgets every touch in progress (scene change).
    void resetTouch();
    void clear();

private:
    struct Registration {
        std::shared_ptr<TouchListener> listener;
        Node* node;
    };
    std::vector<Registration> touchListeners_;
    std::vector<Layer*> keyLayers_;
    struct ActiveTouch {
        int id;
        Vec2 previous;
        std::vector<std::shared_ptr<TouchListener>> claimers;
    };
    std::vector<ActiveTouch>::iterator findTouch(int id);
    // Offers a touch that began to the listeners, front-most first.
    void begin(Node* root, Touch& touch);
    std::vector<ActiveTouch> touches_;
    bool enabled_ = true;
};

}  // namespace engine
