// Which items of a per-node list belong to each node, in the order they were added, each by its
// id and a key: an open-addressing table of nodes over one pool of entries, so indexing a node
// allocates nothing of its own once the two arrays have grown. (A heap block per node would lie
// between the nodes and their actions and spread what a frame's update walks.) Internal to the
// engine core; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Node;

template <class Key>
class NodeIndex {
public:
    void add(const Node* node, uint64_t id, Key key) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        Slot& s = slots_[place(node)];
        if (s.state != Slot::Live) {
            if (s.state == Slot::Empty) ++used_;
            s = Slot{node, kNone, kNone, 0, Slot::Live};
        }
        const uint32_t e = take(id, std::move(key));
        if (s.tail == kNone)
            s.head = e;
        else
            pool_[s.tail].next = e;
        s.tail = e;
        ++s.count;
    }

    // Removes the entries of `node` for which drop(id, key) is true, in order; drop may not
    // change the index.
    template <class Drop>
    void removeIf(const Node* node, Drop&& drop) {
        const size_t at = find(node);
        if (at == kMissing) return;
        Slot& s = slots_[at];
        uint32_t prev = kNone;
        for (uint32_t e = s.head; e != kNone;) {
            const uint32_t next = pool_[e].next;
            if (drop(pool_[e].id, pool_[e].key)) {
                (prev == kNone ? s.head : pool_[prev].next) = next;
                if (s.tail == e) s.tail = prev;
                release(e);
                --s.count;
            } else {
                prev = e;
            }
            e = next;
        }
        if (s.count == 0) s.state = Slot::Gone;
    }

    size_t count(const Node* node) const {
        const size_t at = find(node);
        return at == kMissing ? 0 : slots_[at].count;
    }

    template <class Pred>
    bool any(const Node* node, Pred&& matches) const {
        const size_t at = find(node);
        if (at == kMissing) return false;
        for (uint32_t e = slots_[at].head; e != kNone; e = pool_[e].next)
            if (matches(pool_[e].key)) return true;
        return false;
    }

    void clear() {
        slots_.clear();
        pool_.clear();
        used_ = 0;
        free_ = kNone;
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kMissing = SIZE_MAX;

    struct Slot {
        const Node* node = nullptr;
        uint32_t head = kNone, tail = kNone, count = 0;
        enum : uint8_t { Empty, Live, Gone } state = Empty;  // Gone: emptied, still on probe paths
    };
    struct Entry {
        uint64_t id;
        Key key;
        uint32_t next;
    };

    size_t home(const Node* node) const {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32) & (slots_.size() - 1);
    }

    // The live slot of `node`, else the slot to put it in (the first gone one on its path).
    size_t place(const Node* node) const {
        size_t reuse = kMissing;
        for (size_t i = home(node);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.state == Slot::Live && s.node == node) return i;
            if (s.state == Slot::Gone && reuse == kMissing) reuse = i;
            if (s.state == Slot::Empty) return reuse == kMissing ? i : reuse;
        }
    }

    size_t find(const Node* node) const {
        if (slots_.empty()) return kMissing;
        for (size_t i = home(node);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.state == Slot::Empty) return kMissing;
            if (s.state == Slot::Live && s.node == node) return i;
        }
    }

    // Doubles the table (or rebuilds it without gone slots) and puts the live nodes back.
    void grow() {
        size_t live = 0;
        for (const Slot& s : slots_) live += s.state == Slot::Live;
        size_t size = 16;
        while ((live + 1) * 4 > size) size *= 2;
        std::vector<Slot> old(size);
        old.swap(slots_);
        used_ = 0;
        for (const Slot& s : old) {
            if (s.state != Slot::Live) continue;
            slots_[place(s.node)] = s;
            ++used_;
        }
    }

    uint32_t take(uint64_t id, Key&& key) {
        if (free_ == kNone) {
            pool_.push_back(Entry{id, std::move(key), kNone});
            return uint32_t(pool_.size() - 1);
        }
        const uint32_t e = free_;
        free_ = pool_[e].next;
        pool_[e] = Entry{id, std::move(key), kNone};
        return e;
    }

    void release(uint32_t e) {
        pool_[e].key = Key{};
        pool_[e].next = free_;
        free_ = e;
    }

    std::vector<Slot> slots_;  // a power of two long; at most half in use (live or gone)
    std::vector<Entry> pool_;  // entries of every node, linked per node; freed ones linked from free_
    size_t used_ = 0;          // slots live or gone
    uint32_t free_ = kNone;
};

}  // namespace engine
