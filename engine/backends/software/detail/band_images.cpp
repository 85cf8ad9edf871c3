/*
 * Hands out pixman images from caches keyed by block address and layout, or by colour, creating
 * one when a key is first seen. plain() and sampled() share view(), solid() has its own map, and
 * target() keeps a single image outside the sweep. endDraw() has to follow each draw, as it
 * releases old entries and advances the draw number they are stamped with. The images stay owned
 * here, so callers must not unref them.
 */
#include "engine/backends/software/detail/band_images.h"

#include <functional>

namespace engine::software {
namespace {

// Draws an image may go unused (a thread may compose other bands for a while) before it is let go.
constexpr uint64_t kKeepFor = 8;

}  // namespace

size_t BandImages::ViewKeyHash::operator()(const ViewKey& k) const {
    size_t h = std::hash<const void*>()(k.bits);
    for (size_t v :
         {size_t(k.width), size_t(k.height), size_t(k.stride), size_t(k.format), size_t(k.sampled)})
        h = h * 1000003u ^ v;
    return h;
}

BandImages::~BandImages() {
    for (auto& [key, entry] : views_) pixman_image_unref(entry.image);
    for (auto& [key, entry] : solids_) pixman_image_unref(entry.image);
    if (target_) pixman_image_unref(target_);
}

BandImages::Entry& BandImages::view(const ViewKey& key) {
    // A hit needs no new stamp: endDraw() clears lastEntry_, so this entry was already stamped in
    // the current draw.
    if (lastEntry_ && key == lastKey_) return *lastEntry_;
    Entry& e = views_[key];
    if (!e.image) {
        // Read-only view: pixman never writes to a source.
        e.image = pixman_image_create_bits(key.format, key.width, key.height,
                                           static_cast<uint32_t*>(const_cast<void*>(key.bits)), key.stride);
        if (key.sampled) pixman_image_set_filter(e.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    e.lastUse = draw_;
    lastKey_ = key;
    // References into an unordered_map survive rehashing, so this pointer holds until the entry is
    // erased.
    lastEntry_ = &e;
    return e;
}

pixman_image_t* BandImages::plain(pixman_format_code_t format, const void* bits, int width, int height,
                                  int strideBytes) {
    return view({bits, width, height, strideBytes, format, false}).image;
}

pixman_image_t* BandImages::sampled(pixman_format_code_t format, const uint32_t* bits, int width, int height,
                                    int strideBytes, const pixman_transform_t& transform,
                                    pixman_repeat_t repeat) {
    // `sampled` is part of the key, so the filter and transform set here never reach an image
    // given out by plain().
    Entry& e = view({bits, width, height, strideBytes, format, true});
    // Items sharing a block share this image, so composite with it before the next sampled() call
    // on that block replaces the transform.
    pixman_image_set_transform(e.image, &transform);
    if (e.repeat != repeat) {
        pixman_image_set_repeat(e.image, repeat);
        e.repeat = repeat;
    }
    return e.image;
}

pixman_image_t* BandImages::solid(const pixman_color_t& c) {
    // Four 16-bit channels fill the 64 bits exactly, so different colours cannot share a key.
    const uint64_t key =
        uint64_t(c.red) | uint64_t(c.green) << 16 | uint64_t(c.blue) << 32 | uint64_t(c.alpha) << 48;
    Entry& e = solids_[key];
    if (!e.image) e.image = pixman_image_create_solid_fill(&c);
    e.lastUse = draw_;
    return e.image;
}

pixman_image_t* BandImages::target(Canvas& canvas) {
    const ViewKey key{canvas.pixels.data(), canvas.width,    canvas.height,
                      canvas.width * 4,     PIXMAN_a8r8g8b8, false};
    if (!target_ || !(key == targetKey_)) {
        if (target_) pixman_image_unref(target_);
        target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, canvas.width, canvas.height, canvas.pixels.data(),
                                           canvas.width * 4);
        targetKey_ = key;
    }
    return target_;
}

void BandImages::endDraw() {
    auto sweep = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            // An entry last used in draw 3 survives the end of draw 11 (3 + 8 < 11 is false) and
            // goes at the end of draw 12. Subtracting from draw_ instead would wrap around in the
            // first draws.
            if (it->second.lastUse + kKeepFor < draw_) {
                pixman_image_unref(it->second.image);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(views_);
    sweep(solids_);
    // Forces the next draw's first lookup through the map to renew its stamp. Otherwise an entry
    // hit by the shortcut in draw after draw would look unused and be released while still pointed
    // to.
    lastEntry_ = nullptr;
    ++draw_;
}

}  // namespace engine::software
