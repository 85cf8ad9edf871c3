#include "engine/backends/software/detail/tinted_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::software {
namespace {

// (c * t) / 255, rounded, for 8-bit channels.
inline uint32_t mul255(uint32_t c, uint32_t t) {
    const uint32_t x = c * t + 128;
    return (x + (x >> 8)) >> 8;
}

// What composing one item needs, per pixel.
struct Sampler {
    const uint32_t* bits;
    int64_t stride;  // in pixels
    int64_t width, height;
    uint32_t fill;      // ORed into every texel read: the alpha of an x8r8g8b8 source
    bool pad;           // edges clamp (REPEAT_PAD); else the outside reads as clear
    uint32_t scale[4];  // per channel, blue to alpha: folded into the sample (the tint)
    uint32_t fade;      // multiplies the scaled sample's four channels (an opacity)
    pixman_op_t op;     // OVER, ADD or OVER_REVERSE; SRC: the per-pixel GL equation
    BlendFunc factors;  // of the per-pixel equation
    const PreparedItem* item;
    int y;  // the row being drawn
};

inline uint32_t texel(const Sampler& s, int64_t x, int64_t y) {
    if (s.pad) {
        x = std::clamp<int64_t>(x, 0, s.width - 1);
        y = std::clamp<int64_t>(y, 0, s.height - 1);
    } else if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
        return 0;
    }
    return s.bits[y * s.stride + x] | s.fill;
}

// The bilinear sample at 16.16 point (u, v) (less half a texel), as pixman weighs it (7-bit
// weights), each channel times its `scale` / 255 and rounded down once at the end, as sampling
// a copy multiplied by the scale would round on average. In 16-bit steps, exactly as the SSE2
// rows do them: the sum to 8 fractional bits, times the scale, divided by 255.
inline uint32_t bilinear(const Sampler& s, int64_t u, int64_t v) {
    const int64_t x = u >> 16, y = v >> 16;
    const uint32_t wx = uint32_t(u >> 9) & 127, wy = uint32_t(v >> 9) & 127;
    const uint32_t texels[4] = {texel(s, x, y), texel(s, x + 1, y), texel(s, x, y + 1),
                                texel(s, x + 1, y + 1)};
    const uint32_t weights[4] = {(128 - wx) * (128 - wy), wx * (128 - wy), (128 - wx) * wy, wx * wy};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k) sum += ((texels[k] >> (8 * i)) & 0xff) * weights[k];
        const uint32_t scaled = ((sum >> 6) * (s.scale[i] << 8)) >> 16;
        out |= ((scaled + 1 + (scaled >> 8)) >> 8) << (8 * i);
    }
    return out;
}

// The sample times the tint and alpha, combined with target pixel `d` by the operator.
inline uint32_t blendOne(const Sampler& s, uint32_t sample, uint32_t d) {
    uint32_t src[4], dst[4];
    for (int i = 0; i < 4; ++i) {
        src[i] = mul255((sample >> (8 * i)) & 0xff, s.fade);
        dst[i] = (d >> (8 * i)) & 0xff;
    }
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t v;
        switch (s.op) {
            case PIXMAN_OP_ADD:
                v = src[i] + dst[i];
                break;
            case PIXMAN_OP_OVER_REVERSE:
                v = dst[i] + mul255(src[i], 255 - dst[3]);
                break;
            default:
                v = src[i] + mul255(dst[i], 255 - src[3]);
                break;
        }
        out |= std::min(v, 255u) << (8 * i);
    }
    return out;
}

void blendScalar(const Sampler& s, uint32_t* row, int from, int to, int64_t u, int64_t v, int64_t du,
                 int64_t dv) {
    for (int x = from; x < to; ++x, u += du, v += dv) {
        const uint32_t sample = bilinear(s, u, v);
        if (sample != 0) row[x] = blendOne(s, sample, row[x]);
    }
}

// The per-pixel GL equation over the pixels whose centres the quad covers, as GL draws them.
void blendEquation(const Sampler& s, uint32_t* row, int from, int to, int64_t u, int64_t v, int64_t du,
                   int64_t dv) {
    for (int x = from; x < to; ++x, u += du, v += dv)
        if (coversCentre(*s.item, x, s.y)) row[x] = glBlendPixel(bilinear(s, u, v), row[x], s.factors);
}

// Whether the 2 x 2 texels of point (u, v) all lie inside the source.
inline bool inside(const Sampler& s, int64_t u, int64_t v) {
    const int64_t x = u >> 16, y = v >> 16;
    return x >= 0 && y >= 0 && x + 1 < s.width && y + 1 < s.height;
}

#if defined(__SSE2__)
// The scalar arithmetic in 16-bit lanes, two pixels at a time.
void blendRow(const Sampler& s, uint32_t* row, int from, int to, int64_t u, int64_t v, int64_t du,
              int64_t dv) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), div = _mm_set1_epi16(0x101);
    const __m128i full = _mm_set1_epi16(255), fill = _mm_set1_epi32(int(s.fill));
    auto lanes = [](const uint32_t(&m)[4]) {
        return _mm_setr_epi16(short(m[0]), short(m[1]), short(m[2]), short(m[3]), short(m[0]), short(m[1]),
                              short(m[2]), short(m[3]));
    };
    const __m128i scale = _mm_slli_epi16(lanes(s.scale), 8), fade = _mm_set1_epi16(short(s.fade));
    const __m128i bias = _mm_set1_epi32(0x8000), flip = _mm_set1_epi16(short(0x8000)),
                  one = _mm_set1_epi16(1);
    auto mul = [&](__m128i a, __m128i b) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, b), half), div);
    };
    auto alphaOf = [](__m128i p) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xff), 0xff); };
    // One point's sample as four 32-bit channels.
    // Texels inside the source are read two at a time; those of points reaching across its
    // border one by one, under the edge rule.
    auto sample = [&](int64_t pu, int64_t pv) {
        __m128i top, bottom;
        if (inside(s, pu, pv)) {
            const uint32_t* p = s.bits + (pv >> 16) * s.stride + (pu >> 16);
            top = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), fill);
            bottom = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + s.stride)), fill);
        } else {
            const int64_t tx = pu >> 16, ty = pv >> 16;
            top = _mm_setr_epi32(int(texel(s, tx, ty)), int(texel(s, tx + 1, ty)), 0, 0);
            bottom = _mm_setr_epi32(int(texel(s, tx, ty + 1)), int(texel(s, tx + 1, ty + 1)), 0, 0);
        }
        top = _mm_unpacklo_epi8(top, zero), bottom = _mm_unpacklo_epi8(bottom, zero);
        const short wx = short((pu >> 9) & 127), wy = short((pv >> 9) & 127);
        const __m128i column = _mm_add_epi16(_mm_slli_epi16(top, 7),
                                             _mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi16(wy)));
        const __m128i leftRight = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
        return _mm_srli_epi32(
            _mm_madd_epi16(leftRight, _mm_set1_epi32(int(uint32_t(wx) << 16 | uint32_t(128 - wx)))), 6);
    };
    // Two points' sums (8 fractional bits, up to 65280) as unsigned 16-bit lanes, times the
    // scale, divided by 255 and rounded down.
    auto scaled = [&](__m128i a, __m128i b) {
        const __m128i sums =
            _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias)), flip);
        const __m128i x = _mm_mulhi_epu16(sums, scale);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    // Two pixels at a time; a last odd one is paired with a clear sample and stored alone.
    for (int x = from; x < to; x += 2, u += 2 * du, v += 2 * dv) {
        const bool pair = x + 1 < to;
        __m128i src = scaled(sample(u, v), pair ? sample(u + du, v + dv) : zero);
        if (s.fade != 255) src = mul(src, fade);
        const __m128i d = _mm_unpacklo_epi8(pair ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x))
                                                 : _mm_cvtsi32_si128(int(row[x])),
                                            zero);
        __m128i out;
        switch (s.op) {
            case PIXMAN_OP_ADD:
                out = _mm_add_epi16(src, d);
                break;
            case PIXMAN_OP_OVER_REVERSE:
                out = _mm_add_epi16(d, mul(src, _mm_sub_epi16(full, alphaOf(d))));
                break;
            default:
                out = _mm_add_epi16(src, mul(d, _mm_sub_epi16(full, alphaOf(src))));
                break;
        }
        out = _mm_packus_epi16(out, zero);
        if (pair)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), out);
        else
            row[x] = uint32_t(_mm_cvtsi128_si32(out));
    }
}
#else
void blendRow(const Sampler& s, uint32_t* row, int from, int to, int64_t u, int64_t v, int64_t du,
              int64_t dv) {
    blendScalar(s, row, from, to, u, v, du, dv);
}
#endif

// Narrows pixels [from, to) of a row starting at point (u, v) to those whose texels may touch
// the source (a texel index in (-1, size) on both axes), give or take a pixel at each end: the
// pixels left out read only clear texels, which change nothing.
void narrowToSource(const Sampler& s, int64_t u, int64_t v, int64_t du, int64_t dv, int& from, int& to) {
    double lo = 0, hi = double(to - from);
    auto limit = [&](int64_t start, int64_t step, int64_t size) {
        const double a = double(start) / 65536.0, d = double(step) / 65536.0;
        // -1 < a + d * i < size
        if (d == 0) {
            if (!(a > -1 && a < double(size))) hi = lo - 1;
            return;
        }
        double i0 = (-1 - a) / d, i1 = (double(size) - a) / d;
        if (i0 > i1) std::swap(i0, i1);
        lo = std::max(lo, std::floor(i0) - 1), hi = std::min(hi, std::ceil(i1) + 1);
    };
    limit(u, du, s.width);
    limit(v, dv, s.height);
    if (!(hi > lo)) {
        to = from;
        return;
    }
    const int base = from;
    from = base + int(lo), to = std::min(to, base + int(hi));
}

}  // namespace

TintedSampling planTintedSampling(const DrawItem& item, const SourceTraits& traits, bool straightSource,
                                  pixman_op_t op, uint32_t keep) {
    TintedSampling t;
    if (!item.straightBlend || keep != 0 || (straightSource && !traits.lasting)) return t;
    const bool equation = op == PIXMAN_OP_SRC && straightSource;
    if (op != PIXMAN_OP_OVER && op != PIXMAN_OP_ADD && op != PIXMAN_OP_OVER_REVERSE && !equation) return t;
    const Color3B tint = traits.applyTint ? item.tint : Color3B{255, 255, 255};
    const bool tinted = !(tint == Color3B{255, 255, 255});
    // An untinted premultiplied OVER needs no copy and has pixman's fast paths.
    if (!straightSource && !tinted && op == PIXMAN_OP_OVER) return t;
    t.use = true;
    t.straightSource = straightSource;
    t.tint[0] = tint.r, t.tint[1] = tint.g, t.tint[2] = tint.b;
    const double opacity = std::clamp(double(item.opacity), 0.0, 1.0);
    // A straight source carries the opacity in its alpha, rounded as a copy would round it; a
    // premultiplied one as pixman's 16-bit solid mask, narrowed to 8 bits.
    t.alpha = straightSource   ? uint8_t(std::lround(opacity * 255.0))
              : opacity >= 1.0 ? uint8_t(255)
                               : uint8_t(std::lround(opacity * 65535.0) >> 8);
    return t;
}

namespace {

using RowBlender = void (*)(const Sampler&, uint32_t*, int, int, int64_t, int64_t, int64_t, int64_t);

void compose(const PreparedItem& item, Canvas& target, const PixelBox& box, RowBlender blendRow) {
    const TintedSampling& t = item.sampling;
    Sampler s{item.bits,
              item.stride,
              item.width,
              item.height,
              item.format == PIXMAN_x8r8g8b8 ? 0xff000000u : 0u,
              item.repeat == PIXMAN_REPEAT_PAD,
              // A straight source's alpha is scaled by the opacity as its copy's would be; a
              // premultiplied one fades all four channels, as pixman's solid mask does.
              {t.tint[2], t.tint[1], t.tint[0], t.straightSource ? t.alpha : 255u},
              t.straightSource ? 255u : t.alpha,
              item.op,
              item.glFactors,
              &item,
              0};
    if (item.op == PIXMAN_OP_SRC) blendRow = blendEquation;
    if (s.width <= 0 || s.height <= 0 || (t.alpha == 0 && !t.straightSource)) return;
    // Each row's source points, less half a texel: pixman's transform of the pixel centres,
    // its 64-bit products rounded once, stepped along the row; a whole-pixel move steps texels.
    int64_t du = int64_t(1) << 16, dv = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        int64_t u, v;
        if (item.transformed) {
            const pixman_transform_t& m = item.transform;
            auto axis = [&](int i) {
                const int64_t m0 = m.matrix[i][0], m1 = m.matrix[i][1], m2 = m.matrix[i][2];
                return m0 * box.x0 + m1 * y + m2 + ((m0 * 0x8000 + m1 * 0x8000 + 0x8000) >> 16) - 0x8000;
            };
            u = axis(0), v = axis(1);
            du = m.matrix[0][0], dv = m.matrix[1][0];
        } else {
            u = int64_t(box.x0 + item.offsetX) << 16, v = int64_t(y + item.offsetY) << 16;
        }
        s.y = y;
        int from = box.x0, to = box.x1;
        if (!s.pad) narrowToSource(s, u, v, du, dv, from, to);
        if (from >= to) continue;
        blendRow(s, &target.at(0, y), from, to, u + du * (from - box.x0), v + dv * (from - box.x0), du, dv);
    }
}

}  // namespace

void composeTinted(const PreparedItem& item, Canvas& target, const PixelBox& box) {
    compose(item, target, box, blendRow);
}

void composeTintedPortable(const PreparedItem& item, Canvas& target, const PixelBox& box) {
    compose(item, target, box, blendScalar);
}

}  // namespace engine::software
