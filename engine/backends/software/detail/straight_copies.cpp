#include "engine/backends/software/detail/straight_copies.h"

#include <algorithm>

namespace engine::software {
namespace {

// Copies unused this many draws are dropped (about four seconds at 60 frames a second).
constexpr uint64_t kUnusedDraws = 240;
// Past this many bytes of copies, all of them are dropped.
constexpr size_t kMaxBytes = size_t(32) << 20;

uint32_t unpremultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0) return 0;
    auto c = [&](int shift) { return std::min(255u, (((p >> shift) & 0xff) * 255 + a / 2) / a) << shift; };
    return a << 24 | c(16) | c(8) | c(0);
}

}  // namespace

uint64_t StraightCopies::fingerprintOf(const Canvas& source) {
    // The size and 64 pixels spread over the image: enough to tell another image that took
    // over the block, at no cost that grows with the image.
    uint64_t h = uint64_t(source.width) << 32 | uint32_t(source.height);
    const size_t n = source.pixels.size();
    for (size_t i = 0; i < 64 && n > 0; ++i) h = (h ^ source.pixels[i * (n - 1) / 63]) * 0x100000001b3ull;
    return h;
}

const Canvas& StraightCopies::of(const Canvas& source) {
    const uint64_t fingerprint = fingerprintOf(source);
    Entry& entry = copies_[source.pixels.data()];
    entry.lastUse = draw_;
    if (entry.fingerprint == fingerprint && entry.pixels.width == source.width &&
        entry.pixels.height == source.height && !entry.pixels.pixels.empty())
        return entry.pixels;
    entry.pixels = Canvas(source.width, source.height);
    std::transform(source.pixels.begin(), source.pixels.end(), entry.pixels.pixels.begin(), unpremultiplied);
    entry.fingerprint = fingerprint;
    return entry.pixels;
}

void StraightCopies::endDraw() {
    ++draw_;
    size_t bytes = 0;
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (draw_ - it->second.lastUse > kUnusedDraws) {
            it = copies_.erase(it);
        } else {
            bytes += it->second.pixels.pixels.size() * 4;
            ++it;
        }
    }
    if (bytes > kMaxBytes) copies_.clear();
}

}  // namespace engine::software
