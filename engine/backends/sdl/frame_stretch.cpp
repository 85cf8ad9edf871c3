/*
 * Stretches a composed frame onto a window area by bilinear sampling in integer arithmetic. The
 * constructor turns the sizes into one table per axis, which gives for each window column or row
 * two frame indices and the weight of the second. reach searches these tables for the window
 * pixels that a changed frame rectangle touches; draw repaints a rectangle by blending two frame
 * rows into a scratch row and then blending across its columns. The SSE2 and plain loops round
 * alike, so it does not show where one hands over to the other.
 */
#include "engine/backends/sdl/frame_stretch.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// (p * (256 - w) + q * w + 128) / 256 in each channel, w in 0..255.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t w) {
    // Two channels are worked on in one word, each with 16 bits of room. The largest sum, 255 *
    // 256 + 128 = 65408, still fits, so nothing carries into the neighbour. With p = 100, q = 200
    // and w = 64 the sum is 32128, which gives 125.
    const uint32_t keep = 256 - w;
    const uint32_t rb = (((p & 0x00ff00ffu) * keep + (q & 0x00ff00ffu) * w + 0x00800080u) >> 8) & 0x00ff00ffu;
    // Alpha and green are shifted down before the product, which leaves the results in the upper
    // byte of each half, already in place; hence a mask and no shift.
    const uint32_t ag =
        (((p >> 8) & 0x00ff00ffu) * keep + ((q >> 8) & 0x00ff00ffu) * w + 0x00800080u) & 0xff00ff00u;
    return rb | ag;
}

// out[i] = mix(a[i], b[i], w) for i < n; the same arithmetic with SSE2, four pixels at a time.
void mixRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Sums may pass 32767, but the low product and the addition are the same for signed and
    // unsigned lanes, and the shift in part is logical. Its results are at most 255, so the
    // signed-input pack below does not clip them.
    const __m128i keep = _mm_set1_epi16(short(256 - w)), weight = _mm_set1_epi16(short(w));
    const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    auto part = [&](__m128i pa, __m128i pb) {
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(pa, keep), _mm_mullo_epi16(pb, weight));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = part(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i hi = part(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) out[i] = mix(a[i], b[i], w);
}

// Without overlap the result has its edges crossed, so callers test empty() before using it.
PixelRect cut(const PixelRect& r, const PixelRect& by) {
    return {std::max(r.x0, by.x0), std::max(r.y0, by.y0), std::min(r.x1, by.x1), std::min(r.y1, by.y1)};
}
}  // namespace

std::vector<FrameStretch::Tap> FrameStretch::taps(int frameSize, int areaSize) {
    std::vector<Tap> out(size_t(std::max(areaSize, 0)));
    if (frameSize <= 0) return out;
    for (int i = 0; i < areaSize; ++i) {
        // The pixel centre's place in the frame, in 1/256 pixel: (i + 1/2) * frame / area - 1/2.
        const long long num = (2LL * i + 1) * frameSize * 256 - 256LL * areaSize;
        const long long den = 2LL * areaSize;
        long long at = num >= 0 ? num / den : -((-num + den - 1) / den);
        at = std::clamp(at, 0LL, 256LL * (frameSize - 1));
        const int first = int(at >> 8);
        // On the last frame pixel both indices are equal and the weight is 0, so no index leaves
        // the frame.
        out[size_t(i)] = {first, std::min(first + 1, frameSize - 1), uint32_t(at & 255)};
    }
    return out;
}

FrameStretch::FrameStretch(int frameWidth, int frameHeight, PixelRect area)
    : frameWidth_(frameWidth),
      frameHeight_(frameHeight),
      area_(area),
      columns_(taps(frameWidth, area.x1 - area.x0)),
      rows_(taps(frameHeight, area.y1 - area.y0)) {
    columnWeights_.reserve(columns_.size());
    for (const Tap& t : columns_) {
        // The lane order must match mixColumns: four channels of the left pixel, then four of the
        // right.
        const auto keep = uint16_t(256 - t.weight), weight = uint16_t(t.weight);
        columnWeights_.push_back({keep, keep, keep, keep, weight, weight, weight, weight});
    }
}

PixelRect FrameStretch::reach(const PixelRect& changed) const {
    const PixelRect c = cut(changed, {0, 0, frameWidth_, frameHeight_});
    if (c.empty() || area_.empty()) return {};
    // Both frame indices of a tap grow with the window index: the reach is one run each way.
    auto run = [](const std::vector<Tap>& t, int from, int to) {
        // A tap counts if either index lies in from .. to - 1, even when the second has weight 0,
        // so the run may be slightly wide but misses no reader.
        auto lo = std::partition_point(t.begin(), t.end(), [&](const Tap& x) { return x.second < from; });
        auto hi = std::partition_point(t.begin(), t.end(), [&](const Tap& x) { return x.first < to; });
        return std::pair{int(lo - t.begin()), int(hi - t.begin())};
    };
    auto [x0, x1] = run(columns_, c.x0, c.x1);
    auto [y0, y1] = run(rows_, c.y0, c.y1);
    const PixelRect r{area_.x0 + x0, area_.y0 + y0, area_.x0 + x1, area_.y0 + y1};
    // Shrinking can skip frame pixels: 8 columns shown on 2 read only 1, 2, 5 and 6, so a change
    // in column 3 alone reaches nothing.
    return r.empty() ? PixelRect{} : r;
}

void FrameStretch::draw(const Canvas& frame, const PixelRect& part, uint32_t* window, int pitch) const {
    const PixelRect p = cut(part, area_);
    if (p.empty() || frame.width != frameWidth_ || frame.height != frameHeight_ ||
        frame.pixels.size() != size_t(frameWidth_) * size_t(frameHeight_))
        return;
    const Tap* cols = columns_.data() + (p.x0 - area_.x0);
    const int width = p.x1 - p.x0;
    // Frame columns are read relative to `from`, the first one this part reads.
    const int from = cols[0].first, to = cols[width - 1].second + 1;
    blended_.resize(size_t(to - from));
    for (int y = p.y0; y < p.y1; ++y) {
        const Tap& row = rows_[size_t(y - area_.y0)];
        const uint32_t* a = frame.pixels.data() + size_t(row.first) * size_t(frameWidth_) + size_t(from);
        const uint32_t* src = a;
        // With weight 0 mixing would return the first row unchanged, so the frame is read
        // directly.
        if (row.weight != 0) {
            const uint32_t* b = frame.pixels.data() + size_t(row.second) * size_t(frameWidth_) + size_t(from);
            mixRows(a, b, row.weight, blended_.data(), to - from);
            src = blended_.data();
        }
        uint32_t* out = window + size_t(y) * size_t(pitch) + size_t(p.x0);
        mixColumns(src, from, to, p.x0 - area_.x0, width, out);
    }
}

void FrameStretch::mixColumns(const uint32_t* row, int from, int to, int first, int count,
                              uint32_t* out) const {
    const Tap* cols = columns_.data() + first;
    int x = 0;
#if defined(__SSE2__)
    // Two window pixels at a time, each from the pair of row pixels it starts at (while both
    // pairs lie before `to`), with the same arithmetic as mix().
    const std::array<uint16_t, 8>* weights = columnWeights_.data() + first;
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    auto one = [&](int i) {
        const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (cols[i].first - from)));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights[i].data()));
        // The low half holds the left pixel's weighted channels and the high half the right's;
        // adding the high half to the low gives the blend's sum.
        const __m128i products = _mm_mullo_epi16(_mm_unpacklo_epi8(pair, zero), w);
        return _mm_add_epi16(products, _mm_srli_si128(products, 8));
    };
    // Each load takes two adjacent row pixels, so first + 1 must lie before `to`. Testing the
    // later column is enough, since first does not decrease.
    for (; x + 2 <= count && cols[x + 1].first + 1 < to; x += 2) {
        const __m128i sums = _mm_unpacklo_epi64(one(x), one(x + 1));
        const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(sums, half), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_packus_epi16(mixed, zero), opaque));
    }
#endif
    // Takes an odd last pixel and the columns at the frame's right edge, where second equals first
    // and a pair load would run past the row.
    for (; x < count; ++x)
        out[x] = mix(row[cols[x].first - from], row[cols[x].second - from], cols[x].weight) | 0xff000000u;
}

}  // namespace engine
