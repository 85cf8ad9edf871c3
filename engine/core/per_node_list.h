// The list behind the action manager and the scheduler: items in the order they were added,
// indexed by the node they belong to, walked in place each frame. An item is retired by
// marking it; retired items stay (so a callback may retire the one that is running) until
// sweep() at the end of a walk drops them from the list and the index. An item added during a
// frame is fresh until endFrame(). Internal to the engine core; main thread only.
//
// T must have `Node* target`, `bool fresh` and `bool retired`.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

template <class T>
class PerNodeList {
public:
    T& add(std::unique_ptr<T> item, bool fresh) {
        T& t = *item;
        t.fresh = fresh;
        if (fresh) fresh_.push_back(&t);
        byNode_[t.target].push_back(&t);
        items_.push_back(std::move(item));
        return t;
    }

    // The node's items in the order they were added, retired ones included until swept; the
    // list may grow while a caller walks it, so walk it by index.
    const std::vector<T*>* of(const Node* node) const {
        auto it = byNode_.find(node);
        return it == byNode_.end() ? nullptr : &it->second;
    }

    // Marks `t` retired; false when it already was.
    bool retire(T& t) {
        if (t.retired) return false;
        t.retired = true;
        retiredNodes_.push_back(t.target);
        return true;
    }

    size_t size() const { return items_.size(); }
    T& operator[](size_t i) { return *items_[i]; }

    void endFrame() {
        for (T* t : fresh_) t->fresh = false;
        fresh_.clear();
    }

    // Drops retired items. Call only when no walk over the list is under way.
    void sweep() {
        if (retiredNodes_.empty()) return;
        auto isRetired = [](const T* t) { return t->retired; };
        for (const Node* node : retiredNodes_) {
            auto it = byNode_.find(node);
            if (it == byNode_.end()) continue;
            std::erase_if(it->second, isRetired);
            if (it->second.empty()) byNode_.erase(it);
        }
        retiredNodes_.clear();
        std::erase_if(fresh_, isRetired);
        std::erase_if(items_, [](const std::unique_ptr<T>& t) { return t->retired; });
    }

    void clear() {
        items_.clear();
        byNode_.clear();
        fresh_.clear();
        retiredNodes_.clear();
    }

private:
    std::vector<std::unique_ptr<T>> items_;
    std::unordered_map<const Node*, std::vector<T*>> byNode_;
    std::vector<T*> fresh_;
    std::vector<const Node*> retiredNodes_;  // nodes with retired items to sweep (repeats allowed)
};

}  // namespace engine
