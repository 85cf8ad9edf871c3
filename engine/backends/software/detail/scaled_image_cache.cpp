#include "engine/backends/software/detail/scaled_image_cache.h"

#include <iterator>

namespace engine::software {

const Canvas* ScaledImageCache::get(const Key& key) {
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    if (fresh) {
        e.lastUse = draw_;
        return nullptr;
    }
    if (!e.made) {
        if (e.lastUse == draw_) return nullptr;  // asked for twice in one draw: not yet a repeat
        const size_t size = size_t(key.outWidth) * size_t(key.outHeight) * 4;
        if (!makeRoom(size)) {
            e.lastUse = draw_;
            return nullptr;
        }
        e.pixels = StampCache::resample(key);
        e.made = true;
        bytes_ += size;
    }
    e.lastUse = draw_;
    return &e.pixels;
}

bool ScaledImageCache::makeRoom(size_t more) {
    if (more > kMaxBytes) return false;
    while (bytes_ + more > kMaxBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.made && it->second.lastUse < draw_ &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries_.end()) return false;  // all in use by this draw
        bytes_ -= oldest->second.pixels.pixels.size() * 4;
        entries_.erase(oldest);
    }
    return true;
}

void ScaledImageCache::endDraw() {
    // Requests not repeated by the next draw are forgotten at once; kept images after a while.
    std::erase_if(entries_, [this](const auto& kv) {
        const Entry& e = kv.second;
        const bool drop = e.lastUse + (e.made ? kIdleDraws : kRepeatDraws) <= draw_;
        if (drop && e.made) bytes_ -= e.pixels.pixels.size() * 4;
        return drop;
    });
    ++draw_;
}

void ScaledImageCache::forget() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace engine::software
