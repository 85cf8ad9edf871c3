// Bilinear stretch of a composed frame (premultiplied ARGB32, read as composited on black) onto
// an area of the window's pixels, in which each window pixel depends only on its own position and
// the frame: stretching any part of the area gives exactly the pixels that stretching the whole
// area gives there, so a window can redraw just the part a change reaches. Holds only the
// sampling tables for one frame size and area (and a row of scratch): one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/canvas.h"

namespace engine {

class FrameStretch {
public:
    FrameStretch() = default;
    // A frame of `frameWidth` x `frameHeight` pixels shown on `area` (window pixels).
    FrameStretch(int frameWidth, int frameHeight, PixelRect area);

    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    const PixelRect& area() const { return area_; }

    // The window pixels that read any of the frame pixels in `changed` (empty when none does).
    PixelRect reach(const PixelRect& changed) const;
    // Writes the window pixels of `part` (cut to the area) into `window`, whose rows are
    // `pitch` pixels apart, row 0 at the top; alpha is set opaque.
    void draw(const Canvas& frame, const PixelRect& part, uint32_t* window, int pitch) const;

private:
    // A window row or column: the frame row or column it starts from, the next one, and the
    // weight of the next (0..256).
    struct Tap {
        int first, second;
        uint32_t weight;
    };
    static std::vector<Tap> taps(int frameSize, int areaSize);
    // Window columns first .. first + count - 1 of one row into `out`, from `row`, which holds
    // frame columns from .. to - 1.
    void mixColumns(const uint32_t* row, int from, int to, int first, int count, uint32_t* out) const;

    int frameWidth_ = 0, frameHeight_ = 0;
    PixelRect area_;
    std::vector<Tap> columns_, rows_;
    // Per window column, its two weights four times each (16-bit lanes), for the SIMD mix.
    std::vector<std::array<uint16_t, 8>> columnWeights_;
    mutable std::vector<uint32_t> blended_;  // one row of the frame, blended between two
};

}  // namespace engine
