// The pixman images one composing thread reuses from draw to draw, so composing a band makes
// no pixman image per item: views of pixel blocks (by address, size and format; a view reads
// whatever lives at its address when it is used, and is only used for blocks alive in the
// current draw), solid colours and the target. Owned by the renderer, one per pool thread;
// used by that thread alone while a frame is composed, and by the caller between frames.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/canvas.h"

namespace engine::software {

class BandImages {
public:
    BandImages() = default;
    ~BandImages();
    BandImages(const BandImages&) = delete;
    BandImages& operator=(const BandImages&) = delete;

    // A view of `bits` with no transform, nearest filter and no repeat.
    pixman_image_t* plain(pixman_format_code_t format, const void* bits, int width, int height,
                          int strideBytes);

    // A view of `bits` sampled bilinearly through `transform` with `repeat`.
    pixman_image_t* sampled(pixman_format_code_t format, const uint32_t* bits, int width, int height,
                            int strideBytes, const pixman_transform_t& transform, pixman_repeat_t repeat);

    // A solid fill of the (premultiplied, 16-bit) colour.
    pixman_image_t* solid(const pixman_color_t& color);

    // A view of the whole of `canvas`, to draw into.
    pixman_image_t* target(Canvas& canvas);

    // Scratch pixels for keeping colour-masked channels, grown as needed.
    std::vector<uint32_t>& scratch() { return scratch_; }
    // Scratch pixels for sampling a source before a per-pixel blend.
    std::vector<uint32_t>& samples() { return samples_; }

    // Called between draws: releases images that went unused for a few draws, so views of
    // freed blocks do not pile up.
    void endDraw();

private:
    struct ViewKey {
        const void* bits;
        int width, height, stride;
        pixman_format_code_t format;
        bool sampled;
        bool operator==(const ViewKey&) const = default;
    };
    struct ViewKeyHash {
        size_t operator()(const ViewKey& k) const;
    };
    struct Entry {
        pixman_image_t* image = nullptr;
        uint64_t lastUse = 0;
        pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
    };

    Entry& view(const ViewKey& key);

    std::unordered_map<ViewKey, Entry, ViewKeyHash> views_;
    ViewKey lastKey_{};  // the view used last, which runs of items share
    Entry* lastEntry_ = nullptr;
    std::unordered_map<uint64_t, Entry> solids_;  // by the colour's four 16-bit channels
    pixman_image_t* target_ = nullptr;
    ViewKey targetKey_{};
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> samples_;
    uint64_t draw_ = 1;
};

}  // namespace engine::software
