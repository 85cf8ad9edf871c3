// The list behind the action manager and the scheduler: items kept by value in one array in the
// order they were added, walked in that order each frame, plus an index of each node's items by
// key (the index is read only to find, count or retire a node's items, never by a walk). An item
// is retired by marking it: it leaves the index at once and the array when the walk is over, so a
// callback may retire the item that is running. Items added during a walk wait in a side array
// and join the end when the walk ends: the walk's items never move while it runs. Items added
// between beginFrame() and endFrame() are fresh: that frame's walk passes them over. Internal to
// the engine core; main thread only.
//
// T must have `uint64_t id`, `Node* target` and `bool retired`; the list sets `id` and `retired`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/detail/node_index.h"

namespace engine {

template <class T, class Key>
class PerNodeList {
public:
    // Adds `item` (for `item.target`, found by `key`) after every other item.
    void add(T item, Key key) {
        if (walkDepth_ == 0 && retired_ > kCompactAfter && retired_ * 2 > items_.size()) settle();
        item.id = nextId_++;
        item.retired = false;
        index_.add(item.target, item.id, std::move(key));
        (walkDepth_ > 0 ? pending_ : items_).push_back(std::move(item));
    }

    void beginFrame() { freshFrom_ = nextId_; }
    void endFrame() { freshFrom_ = kNoneFresh; }

    // Calls f(item) for each live item that is not fresh, in order, the items added meanwhile
    // excepted; f returns true when its item is finished, which retires it. ahead(item) is called
    // a few items before f, to ask for the memory f will read (the nodes lie all over the heap).
    template <class F, class Ahead>
    void walk(F&& f, Ahead&& ahead) {
        ++walkDepth_;
        // Nothing is inserted into or removed from items_ until the outermost walk is over.
        for (size_t i = 0, n = items_.size(); i < n; ++i) {
            if (i + kAhead < n) ahead(items_[i + kAhead]);
            T& t = items_[i];
            if (!t.retired && t.id < freshFrom_ && f(t)) retire(t);
        }
        if (--walkDepth_ == 0) settle();
    }

    // Marks `t` retired; false when it already was.
    bool retire(T& t) {
        if (t.retired) return false;
        t.retired = true;
        ++retired_;
        index_.removeIf(t.target, [&](uint64_t id, const Key&) { return id == t.id; });
        return true;
    }

    // Retires the live items of `node` whose key satisfies `matches`, in order, calling
    // onRetired(item) for each; onRetired must neither add nor retire items.
    template <class Pred, class F>
    void retireWhere(const Node* node, Pred&& matches, F&& onRetired) {
        index_.removeIf(node, [&](uint64_t id, const Key& key) {
            if (!matches(key)) return false;
            T& t = *find(id);
            t.retired = true;
            ++retired_;
            onRetired(t);
            return true;
        });
    }

    size_t countOf(const Node* node) const { return index_.count(node); }

    template <class Pred>
    bool anyOf(const Node* node, Pred&& matches) const {
        return index_.any(node, matches);
    }

    void clear() {
        if (walkDepth_ > 0) {
            // Called from a walk's callback: the items go when the walk is over.
            for (auto* v : {&items_, &pending_})
                for (T& t : *v)
                    if (!t.retired) t.retired = true, ++retired_;
            index_.clear();
            return;
        }
        // Moved out first: destroying an item may reach back into this list.
        std::vector<T> gone = std::move(items_);
        items_.clear();
        pending_.clear();
        index_.clear();
        retired_ = 0;
        gone.clear();
    }

private:
    static constexpr uint64_t kNoneFresh = std::numeric_limits<uint64_t>::max();
    static constexpr size_t kCompactAfter = 64;
    static constexpr size_t kAhead = 8;

    // The item with `id`; both arrays are sorted by id, and items_ holds the older ones.
    T* find(uint64_t id) {
        auto byId = [](const T& t, uint64_t want) { return t.id < want; };
        std::vector<T>& v = pending_.empty() || id < pending_.front().id ? items_ : pending_;
        return &*std::lower_bound(v.begin(), v.end(), id, byId);
    }

    // Drops retired items and appends the ones added during the walk.
    void settle() {
        if (retired_ > 0) {
            std::erase_if(items_, [](const T& t) { return t.retired; });
            std::erase_if(pending_, [](const T& t) { return t.retired; });
            retired_ = 0;
        }
        if (!pending_.empty()) {
            items_.insert(items_.end(), std::make_move_iterator(pending_.begin()),
                          std::make_move_iterator(pending_.end()));
            pending_.clear();
        }
    }

    std::vector<T> items_;
    std::vector<T> pending_;  // added during a walk
    NodeIndex<Key> index_;    // live items only
    uint64_t nextId_ = 0;
    uint64_t freshFrom_ = kNoneFresh;
    size_t retired_ = 0;  // retired items still in the arrays
    int walkDepth_ = 0;
};

}  // namespace engine
