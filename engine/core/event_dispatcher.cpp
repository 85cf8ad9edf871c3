/*
 * Routes touches and key releases to the listeners of a scene tree, front-most node first. A
 * touch's begin phase asks the registered listeners in turn and stores those that accept as its
 * claimers; its later phases go to these claimers alone, without another walk of the tree.
 * Handlers may change the listener lists, the touch table or the enabled switch during delivery,
 * so the loops run over local copies and look up the live state again at each step.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/layer.h"
#include "engine/core/node.h"
#include "engine/core/trace.h"

namespace engine {
namespace {
// Draw order of every node under `root` (back to front), the basis of scene-graph priority.
void drawOrder(Node* n, std::unordered_map<const Node*, int>& order, int& next) {
    // Numbers children with negative z before the node itself and the others after it. With
    // children A (z -1) and B (z 0) the numbers are A 0, root 1, B 2, so the highest number is
    // front-most.
    auto kids = n->sortedChildren();
    for (Node* c : kids)
        if (c->getLocalZOrder() < 0) drawOrder(c, order, next);
    order[n] = next++;
    for (Node* c : kids)
        if (c->getLocalZOrder() >= 0) drawOrder(c, order, next);
}
}  // namespace

void EventDispatcher::addListenerWithSceneGraphPriority(std::shared_ptr<TouchListener> listener, Node* node) {
    if (!listener || !node) return;
    touchListeners_.push_back({std::move(listener), node});
}

void EventDispatcher::removeListener(const TouchListener* listener) {
    // Claims are dropped along with registrations, so a touch in progress no longer holds the
    // listener either.
    std::erase_if(touchListeners_, [&](const Registration& r) { return r.listener.get() == listener; });
    for (ActiveTouch& t : touches_)
        std::erase_if(t.claimers, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    // The pointers are gathered first because removeListener erases from the very vector this loop
    // walks.
    std::vector<const TouchListener*> gone;
    for (auto& r : touchListeners_)
        if (r.node == node) gone.push_back(r.listener.get());
    for (auto* l : gone) removeListener(l);
    std::erase_if(keyLayers_, [&](const Layer* l) { return static_cast<const Node*>(l) == node; });
}

void EventDispatcher::addKeyLayer(Layer* layer) {
    // A layer is listed once however often it is added, so one key release reaches it once.
    if (std::find(keyLayers_.begin(), keyLayers_.end(), layer) == keyLayers_.end())
        keyLayers_.push_back(layer);
}

void EventDispatcher::removeKeyLayer(const Layer* layer) {
    if (layer) std::erase(keyLayers_, layer);
}

void EventDispatcher::setEnabled(bool enabled) {
    // Touches in progress keep their claimers while the switch is off; those still down when it
    // goes on again resume with their next phase.
    enabled_ = enabled;
    trace::emit("dispatcher", {{"enabled", enabled}});
}

void EventDispatcher::resetTouch() {
    touches_.clear();
}

// The iterator is invalidated by inserting or erasing a touch, so it must not be kept across a
// call to a handler.
std::vector<EventDispatcher::ActiveTouch>::iterator EventDispatcher::findTouch(int id) {
    return std::find_if(touches_.begin(), touches_.end(), [&](const ActiveTouch& t) { return t.id == id; });
}

bool EventDispatcher::isTouchDown(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const ActiveTouch& t) { return t.id == id; });
}

void EventDispatcher::clear() {
    touchListeners_.clear();
    keyLayers_.clear();
    resetTouch();
    enabled_ = true;
}

void EventDispatcher::dispatchTouch(Node* root, TouchPhase phase, int id, Vec2 glPoint, float windowHeight) {
    auto active = findTouch(id);
    if (phase == TouchPhase::Began) {
        if (active == touches_.end()) {
            // The limit applies to new ids only; a repeated begin reuses its entry even when the
            // table is full.
            if (int(touches_.size()) >= kMaxTouches) return;
            active = touches_.insert(touches_.end(), ActiveTouch{id, glPoint, {}});
        } else {
            *active = ActiveTouch{id, glPoint, {}};
        }
    }
    if (active == touches_.end()) return;
    // Built before `previous` is overwritten: a move from (10, 10) to (14, 10) reports 10 as the
    // previous x, and the next move reports 14. For a begin both points are equal.
    Touch touch(id, glPoint, active->previous, windowHeight);
    active->previous = glPoint;

    if (phase == TouchPhase::Began) {
        // A finger put down while the dispatcher is off stays down, claimed by nobody.
        if (enabled_) begin(root, touch);
        return;
    }

    // Handlers may end other touches or unregister listeners: work from a copy.
    auto claimers = active->claimers;
    // Erased before the handlers run, and even while the dispatcher is off, so isTouchDown is
    // already false inside an end handler.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(active);
    for (auto& l : claimers) {
        if (!enabled_) break;
        // The copy keeps an unregistered listener alive but must not call it, hence the check
        // against the current list.
        bool registered = std::any_of(touchListeners_.begin(), touchListeners_.end(),
                                      [&](const Registration& r) { return r.listener == l; });
        if (!registered || !l->isEnabled()) continue;
        if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(&touch);
        if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(&touch);
        if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(&touch);
    }
}

void EventDispatcher::begin(Node* root, Touch& touch) {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    drawOrder(root, order, next);
    std::vector<std::pair<int, Registration>> candidates;
    for (auto& r : touchListeners_) {
        auto it = order.find(r.node);
        // The node pointer is followed only once it has been found in the tree under `root`.
        if (it != order.end() && r.node->isRunning()) candidates.push_back({it->second, r});
    }
    // Front-most first; among listeners of one node, the earliest registered first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const int id = touch.getId();
    // If A in front claims without swallowing and B behind it claims and swallows, the claimers
    // are A and B, and a listener C further back is not asked.
    for (auto& [prio, reg] : candidates) {
        if (!enabled_) break;
        if (!reg.listener->isEnabled() || !reg.listener->onTouchBegan) continue;
        // The handler may unregister listeners; `reg` keeps this one alive meanwhile.
        if (!reg.listener->onTouchBegan(&touch)) continue;
        // Looked up afresh: the touch table may have changed under the handler.
        auto now = findTouch(id);
        // The touch was forgotten by the handler, for instance through resetTouch, so there is no
        // entry left to record a claim in.
        if (now == touches_.end()) break;
        now->claimers.push_back(reg.listener);
        if (reg.listener->isSwallowTouches()) break;
    }
}

void EventDispatcher::dispatchKeyReleased(Node* root, int keyCode) {
    if (!enabled_) return;
    std::unordered_map<const Node*, int> order;
    int next = 0;
    drawOrder(root, order, next);
    std::vector<std::pair<int, Layer*>> targets;
    // As with touches, a layer outside the tree under `root` is skipped before anything is called
    // on it.
    for (Layer* l : keyLayers_) {
        auto it = order.find(l);
        if (it != order.end() && l->isRunning() && l->isKeyboardEnabled()) targets.push_back({it->second, l});
    }
    std::stable_sort(targets.begin(), targets.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [prio, layer] : targets) {
        if (!enabled_) break;
        // A handler may switch other layers' keys off or replace the scene.
        if (std::find(keyLayers_.begin(), keyLayers_.end(), layer) == keyLayers_.end()) continue;
        if (!layer->isKeyboardEnabled()) continue;
        layer->onKeyReleased(keyCode);
    }
}

}  // namespace engine
