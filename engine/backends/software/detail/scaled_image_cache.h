// Decoded images drawn scaled along the axes (the banner squeezes every screen by a factor that
// rarely changes), resampled once into the pixels they cover, so that later draws of the same
// image at the same scale and sub-pixel phase copy-blend instead of resampling again. An
// image is resampled on a later draw that asks for it again (a sprite that moves or scales every
// frame never repeats one and keeps its direct path). Owned by the frame builder; filled on the
// preparing thread, only read while bands compose. At most kMaxBytes of pixels are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/backends/software/detail/stamp_cache.h"
#include "engine/core/canvas.h"

namespace engine::software {

class ScaledImageCache {
public:
    using Key = StampCache::Key;

    // The pixels of all kept images stay within this many bytes.
    static constexpr size_t kMaxBytes = size_t(32) << 20;
    // A kept image unused for this many draws is dropped; a request is a repeat within
    // kRepeatDraws draws (a frame may draw render textures before the screen).
    static constexpr uint64_t kIdleDraws = 300;
    static constexpr uint64_t kRepeatDraws = 8;

    // The resampled pixels of `key`, when an earlier draw asked for them too; else null (draw
    // it directly). The pointer stays valid until the next endDraw() or forget().
    const Canvas* get(const Key& key);

    // Called when a draw's items are no longer used.
    void endDraw();
    // Drops every entry (a source image was replaced or freed).
    void forget();

    // Bytes of resampled pixels kept.
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Canvas pixels;  // empty until the second draw asking for it
        uint64_t lastUse = 0;
        bool made = false;
    };

    // Drops the least recently used images of earlier draws until `more` bytes fit the bound;
    // false when they cannot.
    bool makeRoom(size_t more);

    std::unordered_map<Key, Entry, StampCache::KeyHash> entries_;
    uint64_t draw_ = 1;
    size_t bytes_ = 0;
};

}  // namespace engine::software
