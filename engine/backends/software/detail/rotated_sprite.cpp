#include "engine/backends/software/detail/rotated_sprite.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "engine/backends/software/detail/simd_lanes.h"

namespace engine::software {
namespace {

// Source points beyond this (16.16) would leave pixman's 32-bit fixed point somewhere along a row.
constexpr int64_t kMaxPoint = int64_t(1) << 30;

struct Source {
    const uint32_t* bits;
    ptrdiff_t stride;  // in pixels
    int width, height;
    uint32_t fill;    // ORed into every pixel read: the alpha of an x8r8g8b8 source
    uint32_t alpha8;  // the opacity as pixman's 8-bit solid mask has it
};

// The source point of target pixel (x, y), less half a source pixel, in 16.16: pixman's
// transform of the pixel's centre (its 64-bit products, rounded once), before bilinear
// sampling. Exactly linear in x and y, so stepping along a row adds `matrix[i][0]` per pixel.
struct RowPoints {
    int64_t u0, v0;  // at x = 0
    int64_t du, dv;  // per pixel
};

RowPoints rowPoints(const pixman_transform_t& t, int y) {
    auto axis = [&](int i) {
        const int64_t m0 = t.matrix[i][0], m1 = t.matrix[i][1], m2 = t.matrix[i][2];
        return m1 * y + m2 + ((m0 * 0x8000 + m1 * 0x8000 + 0x8000) >> 16) - 0x8000;
    };
    return {axis(0), axis(1), t.matrix[0][0], t.matrix[1][0]};
}

int64_t floorDiv(int64_t n, int64_t d) {  // d > 0
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// Narrows [x0, x1) to the x with lo <= a + d * x < hi.
void narrow(int64_t a, int64_t d, int64_t lo, int64_t hi, int& x0, int& x1) {
    int64_t from, to;
    if (d > 0) {
        from = -floorDiv(a - lo, d);  // ceil((lo - a) / d)
        to = -floorDiv(a - hi, d);
    } else if (d < 0) {
        from = floorDiv(a - hi, -d) + 1;
        to = floorDiv(a - lo, -d) + 1;
    } else if (lo <= a && a < hi) {
        return;
    } else {
        x1 = x0;
        return;
    }
    x0 = int(std::max<int64_t>(x0, from));
    x1 = int(std::min<int64_t>(x1, to));
    if (x1 < x0) x1 = x0;
}

// (c * t) / 255, rounded, for 8-bit channels.
inline uint32_t mul255(uint32_t c, uint32_t t) {
    const uint32_t x = c * t + 128;
    return (x + (x >> 8)) >> 8;
}

// Bilinear mix of four pixels with 7-bit weights, each channel rounded down, as pixman does.
inline uint32_t mix(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t wx, uint32_t wy) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [shift](uint32_t p) { return (p >> shift) & 0xff; };
        const uint32_t top = c(tl) * (128 - wx) + c(tr) * wx, bottom = c(bl) * (128 - wx) + c(br) * wx;
        out |= ((top * (128 - wy) + bottom * wy) >> 14) << shift;
    }
    return out;
}

// Sample `s` (times the mask alpha `m`) OVER `d`, with pixman's rounding and saturation.
inline uint32_t over(uint32_t s, uint32_t d, uint32_t m) {
    if (m != 255)
        s = mul255(s >> 24, m) << 24 | mul255((s >> 16) & 0xff, m) << 16 | mul255((s >> 8) & 0xff, m) << 8 |
            mul255(s & 0xff, m);
    const uint32_t ia = 255 - (s >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min(255u, ((s >> shift) & 0xff) + mul255((d >> shift) & 0xff, ia)) << shift;
    return out;
}

// Pixels [from, to) of a row whose samples may reach outside the source, which reads as clear.
void blendChecked(const Source& s, uint32_t* dst, int from, int to, int64_t u, int64_t v, int64_t du,
                  int64_t dv) {
    for (int x = from; x < to; ++x, u += du, v += dv) {
        const int sx = int(u >> 16), sy = int(v >> 16);
        const uint32_t wx = uint32_t(u >> 9) & 127, wy = uint32_t(v >> 9) & 127;
        auto at = [&](int px, int py) {
            return unsigned(px) < unsigned(s.width) && unsigned(py) < unsigned(s.height)
                       ? s.bits[ptrdiff_t(py) * s.stride + px] | s.fill
                       : 0u;
        };
        const uint32_t sample = mix(at(sx, sy), at(sx + 1, sy), at(sx, sy + 1), at(sx + 1, sy + 1), wx, wy);
        if (sample != 0) dst[x] = over(sample, dst[x], s.alpha8);
    }
}

#if defined(__SSE2__)
// The four source pixels under a point whose footprint lies inside the source: its row's two
// and the next row's two, each in the low half of a register.
struct Footprint {
    __m128i top, bottom;
};
inline Footprint footprint(const Source& s, int64_t u, int64_t v) {
    const uint32_t* p = s.bits + ptrdiff_t(int(v >> 16)) * s.stride + int(u >> 16);
    return {_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + s.stride))};
}

// The bilinear sample of point (u, v) from its footprint, as four 32-bit channels.
inline __m128i sampleInside(const Footprint& f, int64_t u, int64_t v, __m128i fill) {
    const __m128i zero = _mm_setzero_si128();
    const int wx = int(u >> 9) & 127, wy = int(v >> 9) & 127;
    const __m128i top = _mm_unpacklo_epi8(_mm_or_si128(f.top, fill), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_or_si128(f.bottom, fill), zero);
    // Down the columns in 16 bits: top * (128 - wy) + bottom * wy, at most 255 * 128.
    const __m128i col = _mm_add_epi16(_mm_slli_epi16(top, 7),
                                      _mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi16(short(wy))));
    // Across in 32 bits: each channel's left and right column side by side, weighted and summed.
    const __m128i pairs = pairHalvesLanes(col);
    return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32((wx << 16) | (128 - wx))), 14);
}

// Samples in 16-bit lanes (two pixels) times `m`, OVER target pixels `d` in 16-bit lanes.
inline __m128i overLanes(__m128i src, __m128i d, __m128i m, bool fade) {
    const __m128i full = _mm_set1_epi16(255);
    if (fade) src = mul255Lanes(src, m);
    return _mm_add_epi16(src, mul255Lanes(d, _mm_sub_epi16(full, alphaLanes(src))));
}

void blendInside(const Source& s, uint32_t* dst, int from, int to, int64_t u, int64_t v, int64_t du,
                 int64_t dv) {
    const __m128i zero = _mm_setzero_si128(), fill = _mm_set1_epi32(int(s.fill));
    const __m128i m = _mm_set1_epi16(short(s.alpha8));
    const bool fade = s.alpha8 != 255;
    int x = from;
    // A clear footprint samples clear, which leaves the target pixel as it is (the gaps of a
    // sprite of rays); an opaque source's never is.
    const bool mayBeClear = s.fill == 0;
    for (; x + 2 <= to; x += 2, u += 2 * du, v += 2 * dv) {
        const Footprint fa = footprint(s, u, v), fb = footprint(s, u + du, v + dv);
        if (mayBeClear) {
            const __m128i any =
                _mm_or_si128(_mm_or_si128(fa.top, fa.bottom), _mm_or_si128(fb.top, fb.bottom));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xffff) continue;
        }
        const __m128i a = sampleInside(fa, u, v, fill);
        const __m128i b = sampleInside(fb, u + du, v + dv, fill);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + x)), zero);
        const __m128i out = overLanes(_mm_packs_epi32(a, b), d, m, fade);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(out, zero));
    }
    if (x < to) {
        const __m128i a = sampleInside(footprint(s, u, v), u, v, fill);
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(dst[x])), zero);
        const __m128i out = overLanes(_mm_packs_epi32(a, zero), d, m, fade);
        dst[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
    }
}
#else
void blendInside(const Source& s, uint32_t* dst, int from, int to, int64_t u, int64_t v, int64_t du,
                 int64_t dv) {
    blendChecked(s, dst, from, to, u, v, du, dv);
}
#endif

}  // namespace

bool drawsRotated(const PreparedItem& p) {
    const pixman_transform_t& t = p.transform;
    if (p.shape != PreparedItem::Shape::Image || !p.transformed || p.op != PIXMAN_OP_OVER || p.glBlend ||
        p.keep != 0 || p.repeat != PIXMAN_REPEAT_NONE || p.box.empty() || p.width <= 0 || p.height <= 0)
        return false;
    if (p.format != PIXMAN_a8r8g8b8 && p.format != PIXMAN_x8r8g8b8) return false;
    if (t.matrix[2][0] != 0 || t.matrix[2][1] != 0 || t.matrix[2][2] != pixman_fixed_1) return false;
    // Axis-aligned scaling has pixman's own fast path.
    if (t.matrix[0][1] == 0 && t.matrix[1][0] == 0) return false;
    // The points are linear, so the box's corners bound them all.
    for (int y : {p.box.y0, p.box.y1 - 1}) {
        const RowPoints r = rowPoints(t, y);
        for (int x : {p.box.x0, p.box.x1 - 1})
            if (std::llabs(r.u0 + r.du * x) >= kMaxPoint || std::llabs(r.v0 + r.dv * x) >= kMaxPoint)
                return false;
    }
    return true;
}

void composeRotated(const PreparedItem& item, Canvas& target, const PixelBox& box) {
    const Source s{item.bits,
                   item.stride,
                   item.width,
                   item.height,
                   item.format == PIXMAN_x8r8g8b8 ? 0xff000000u : 0u,
                   item.opacity == 0xffff ? 255u : uint32_t(item.opacity >> 8)};
    if (s.alpha8 == 0) return;
    const int64_t one = pixman_fixed_1;
    for (int y = box.y0; y < box.y1; ++y) {
        const RowPoints r = rowPoints(item.transform, y);
        // Pixels whose samples touch the source at all; the others stay as they are.
        int t0 = box.x0, t1 = box.x1;
        narrow(r.u0, r.du, -one, s.width * one, t0, t1);
        narrow(r.v0, r.dv, -one, s.height * one, t0, t1);
        if (t0 >= t1) continue;
        // Of those, the pixels whose four source pixels all lie inside.
        int i0 = t0, i1 = t1;
        narrow(r.u0, r.du, 0, (s.width - 1) * one, i0, i1);
        narrow(r.v0, r.dv, 0, (s.height - 1) * one, i0, i1);
        if (i0 >= i1) i0 = i1 = t1;
        uint32_t* row = &target.at(0, y);
        auto point = [&](int x) { return std::pair{r.u0 + r.du * x, r.v0 + r.dv * x}; };
        auto [u, v] = point(t0);
        blendChecked(s, row, t0, i0, u, v, r.du, r.dv);
        std::tie(u, v) = point(i0);
        blendInside(s, row, i0, i1, u, v, r.du, r.dv);
        std::tie(u, v) = point(i1);
        blendChecked(s, row, i1, t1, u, v, r.du, r.dv);
    }
}

}  // namespace engine::software
