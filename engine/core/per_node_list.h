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
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Node;

template <class T, class Key>
class PerNodeList {
public:
    // Adds `item` (for `item.target`, found by `key`) after every other item.
    void add(T item, Key key) {
        if (walkDepth_ == 0 && retired_ > kCompactAfter && retired_ * 2 > items_.size()) settle();
        item.id = nextId_++;
        item.retired = false;
        index_[item.target].push_back(Ref{item.id, std::move(key)});
        (walkDepth_ > 0 ? pending_ : items_).push_back(std::move(item));
    }

    void beginFrame() { freshFrom_ = nextId_; }
    void endFrame() { freshFrom_ = kNoneFresh; }

    // Calls f(item) for each live item that is not fresh, in order, the items added meanwhile
    // excepted; f returns true when its item is finished, which retires it.
    template <class F>
    void walk(F&& f) {
        ++walkDepth_;
        // Nothing is inserted into or removed from items_ until the outermost walk is over.
        for (size_t i = 0, n = items_.size(); i < n; ++i) {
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
        auto it = index_.find(t.target);
        if (it == index_.end()) return true;
        std::vector<Ref>& refs = it->second;
        refs.erase(std::find_if(refs.begin(), refs.end(), [&](const Ref& r) { return r.id == t.id; }));
        if (refs.empty()) index_.erase(it);
        return true;
    }

    // Retires the live items of `node` whose key satisfies `matches`, in order, calling
    // onRetired(item) for each; onRetired must neither add nor retire items.
    template <class Pred, class F>
    void retireWhere(const Node* node, Pred&& matches, F&& onRetired) {
        auto it = index_.find(node);
        if (it == index_.end()) return;
        std::vector<Ref>& refs = it->second;
        size_t kept = 0;
        for (size_t i = 0; i < refs.size(); ++i) {
            if (!matches(refs[i].key)) {
                if (kept != i) refs[kept] = std::move(refs[i]);
                ++kept;
                continue;
            }
            T& t = *find(refs[i].id);
            t.retired = true;
            ++retired_;
            onRetired(t);
        }
        refs.resize(kept);
        if (refs.empty()) index_.erase(it);
    }

    size_t countOf(const Node* node) const {
        auto it = index_.find(node);
        return it == index_.end() ? 0 : it->second.size();
    }

    template <class Pred>
    bool anyOf(const Node* node, Pred&& matches) const {
        auto it = index_.find(node);
        return it != index_.end() &&
               std::any_of(it->second.begin(), it->second.end(), [&](const Ref& r) { return matches(r.key); });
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
    struct Ref {
        uint64_t id;
        Key key;
    };
    static constexpr uint64_t kNoneFresh = std::numeric_limits<uint64_t>::max();
    static constexpr size_t kCompactAfter = 64;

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
    std::unordered_map<const Node*, std::vector<Ref>> index_;  // live items only
    uint64_t nextId_ = 0;
    uint64_t freshFrom_ = kNoneFresh;
    size_t retired_ = 0;  // retired items still in the arrays
    int walkDepth_ = 0;
};

}  // namespace engine
