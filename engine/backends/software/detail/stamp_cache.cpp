/*
 * Resamples source pixels into a canvas of the output size and keeps the result under the full
 * key. A repeated request is answered from the last entry or the map; a new one runs pixman once.
 * Ending a draw erases the entries not marked lasting, or all of them when too many are held.
 */
#include "engine/backends/software/detail/stamp_cache.h"

#include <functional>

namespace engine::software {
namespace {

// Brushes kept across draws before the cache starts afresh: a game uses a handful.
constexpr size_t kMaxEntries = 32;

}  // namespace

Canvas StampCache::resample(const Key& k) {
    Canvas out(k.outWidth, k.outHeight);
    // Read-only view: pixman never writes to a source.
    pixman_image_t* src =
        pixman_image_create_bits(k.format, k.width, k.height, const_cast<uint32_t*>(k.bits), k.stride * 4);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, out.width, out.height, out.pixels.data(), out.width * 4);
    // The matrix maps output points back to source points in 16.16 fixed point, so a scaleX of
    // 0x20000 steps two source pixels per output pixel and halves the width.
    pixman_transform_t t{};
    t.matrix[0][0] = k.scaleX, t.matrix[0][2] = k.offsetX;
    t.matrix[1][1] = k.scaleY, t.matrix[1][2] = k.offsetY;
    t.matrix[2][2] = pixman_fixed_1;
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, k.repeat);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, out.width, out.height);
    pixman_image_unref(dst);
    pixman_image_unref(src);
    return out;
}

size_t StampCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.bits);
    for (size_t v : {size_t(k.width), size_t(k.height), size_t(k.stride), size_t(k.format), size_t(k.repeat),
                     size_t(k.scaleX), size_t(k.offsetX), size_t(k.scaleY), size_t(k.offsetY),
                     size_t(k.outWidth), size_t(k.outHeight)})
        h = h * 1000003u ^ v;
    return h;
}

const Canvas& StampCache::get(const Key& key, bool lasting) {
    if (lastEntry_ && key == lastKey_) return lastEntry_->pixels;
    auto it = entries_.find(key);
    // Map elements keep their address when the table grows, so references handed out earlier in
    // the draw survive this insertion. `lasting` counts only here; a later hit leaves it as it
    // was.
    if (it == entries_.end()) it = entries_.emplace(key, Entry{resample(key), lasting}).first;
    lastKey_ = key;
    lastEntry_ = &it->second;
    return it->second.pixels;
}

void StampCache::endDraw() {
    // Cleared first, since the entry it points to may be erased below.
    lastEntry_ = nullptr;
    if (entries_.size() > kMaxEntries) {
        entries_.clear();
        return;
    }
    std::erase_if(entries_, [](const auto& e) { return !e.second.lasting; });
}

void StampCache::forget() {
    lastEntry_ = nullptr;
    entries_.clear();
}

}  // namespace engine::software
