// Eraser brushes resampled once at the scale they are drawn, so that every stamp of a stroke is
// a whole-pixel erase instead of a trip through pixman's general path. Owned by the frame
// builder and kept between draws: an entry made from a decoded asset lasts until forget() (the
// asset was registered again) or the cache outgrows its bound; one made from pixels that may
// change between draws (a render texture, a label) lasts one draw. Filled on the preparing
// thread; only read while bands compose.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/canvas.h"

namespace engine::software {

class StampCache {
public:
    // A view of source pixels and how to resample it: output pixel (x, y) samples the view
    // bilinearly at transform * (x + 0.5, y + 0.5), as pixman does, with `repeat` at its edges.
    struct Key {
        const uint32_t* bits = nullptr;
        int width = 0, height = 0, stride = 0;  // stride in pixels
        pixman_format_code_t format = PIXMAN_a8r8g8b8;
        pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
        pixman_fixed_t scaleX = 0, offsetX = 0, scaleY = 0, offsetY = 0;  // axis-aligned transform
        int outWidth = 0, outHeight = 0;
        bool operator==(const Key&) const = default;
    };

    // The resampled pixels for `key` (premultiplied ARGB32, outWidth x outHeight), made on first
    // use. `lasting`: the source pixels stay the same from draw to draw. The reference stays
    // valid until the next endDraw() or forget().
    const Canvas& get(const Key& key, bool lasting);

    // Called when a draw's items are no longer used: drops one-draw entries, and every entry
    // when more than a few brushes have piled up.
    void endDraw();
    // Drops every entry (a source image was replaced).
    void forget();

    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // The resampled pixels of `key`, made now (pixman's OP_SRC with its bilinear filter).
    static Canvas resample(const Key& key);

private:
    struct Entry {
        Canvas pixels;
        bool lasting = false;
    };

    std::unordered_map<Key, Entry, KeyHash> entries_;
    Key lastKey_{};  // the entry used last, which runs of stamps share
    const Entry* lastEntry_ = nullptr;
};

}  // namespace engine::software
