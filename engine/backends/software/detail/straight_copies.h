// Straight (unpremultiplied) copies of decoded images, for particles whose blend acts on the
// straight colour: made once per image and kept between draws, so no frame copies a texture.
// Owned by the frame builder: an entry lasts until forget() (an image was registered again or
// released), until it goes unused for a while, or until the copies outgrow their bound. Filled
// on the preparing thread; only read while bands compose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/canvas.h"

namespace engine::software {

class StraightCopies {
public:
    // `source` with each colour channel divided by its alpha (rounded, at most 255; 0 where the
    // alpha is 0), the alpha kept. The reference stays valid until the next endDraw() or forget().
    const Canvas& of(const Canvas& source);

    // Called between draws: drops copies unused for a few seconds of frames, and all of them
    // when they hold more than their bound.
    void endDraw();
    // Drops every copy.
    void forget() { copies_.clear(); }

private:
    struct Entry {
        Canvas pixels;
        uint64_t fingerprint = 0;  // of the source's pixels, in case a freed image's block is reused
        uint64_t lastUse = 0;
    };
    static uint64_t fingerprintOf(const Canvas& source);

    std::unordered_map<const uint32_t*, Entry> copies_;  // by the source's pixel block
    uint64_t draw_ = 0;
};

}  // namespace engine::software
