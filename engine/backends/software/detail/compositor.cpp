#include "engine/backends/software/detail/compositor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/backends/software/detail/rotated_sprite.h"
#include "engine/backends/software/detail/tinted_sprite.h"

namespace engine::software {
namespace {

// No rotation or skew: off-diagonal terms negligible next to the scale.
bool axisAlignedTransform(const Affine& t) {
    const double scale = std::fabs(t.a) + std::fabs(t.d);
    return std::fabs(t.b) <= 1e-9 * scale && std::fabs(t.c) <= 1e-9 * scale;
}
bool nearInteger(double v) {
    return std::fabs(v - std::round(v)) < 1e-4;
}

uint16_t unit16(double v) {
    return uint16_t(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

// (c * t) / 255, rounded, for 8-bit channels.
inline uint32_t mul255(uint32_t c, uint32_t t) {
    uint32_t x = c * t + 128;
    return (x + (x >> 8)) >> 8;
}

pixman_op_t operatorFor(BlendFunc blend) {
    if (blend.src == gl::ZERO && blend.dst == gl::ONE_MINUS_SRC_ALPHA) return PIXMAN_OP_OUT_REVERSE;
    if (blend.dst == gl::ONE && (blend.src == gl::SRC_ALPHA || blend.src == gl::ONE)) return PIXMAN_OP_ADD;
    return PIXMAN_OP_OVER;
}

// How a straight-colour blend is drawn. With S the straight source colour and A its alpha,
// GL gives S*Fs + D*Fd. Pixman's operators compute src + dst*k on whatever source pixels they
// get, so a premultiplied source (S*A) covers the SRC_ALPHA pairs and a straight one (S, A)
// the ONE pairs, exactly; the rest go through the per-pixel equation.
struct StraightPlan {
    pixman_op_t op = PIXMAN_OP_OVER;
    bool straightSource = false;  // else premultiplied
    bool general = false;
};

StraightPlan planStraight(BlendFunc b) {
    using namespace gl;
    // A pair no GL would take: drawn as normal blending (the caller reports it).
    if (!isBlendFactor(b.src) || !isBlendFactor(b.dst)) b = {SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
    if (b == BlendFunc{SRC_ALPHA, ONE_MINUS_SRC_ALPHA}) return {PIXMAN_OP_OVER, false, false};
    if (b == BlendFunc{SRC_ALPHA, ONE}) return {PIXMAN_OP_ADD, false, false};
    if (b == BlendFunc{ONE, ONE_MINUS_SRC_ALPHA}) return {PIXMAN_OP_OVER, true, false};
    if (b == BlendFunc{ONE, ONE}) return {PIXMAN_OP_ADD, true, false};
    // OVER_REVERSE is dst + src*(1 - dst alpha).
    if (b == BlendFunc{ONE_MINUS_DST_ALPHA, ONE}) return {PIXMAN_OP_OVER_REVERSE, true, false};
    return {PIXMAN_OP_SRC, true, true};
}

// One GL blend factor (a valid one) for colour channel value `s` / `d` (alpha `sa` / `da`), all
// in 0..1.
float glFactor(uint32_t f, float s, float sa, float d, float da) {
    if (f == gl::ZERO || f == gl::ONE) return float(f);
    if (f == gl::SRC_ALPHA_SATURATE) return std::min(sa, 1 - da);
    // SRC_COLOR through ONE_MINUS_DST_COLOR come in pairs: a value, then one minus it.
    const uint32_t i = f - gl::SRC_COLOR;
    const float values[4] = {s, sa, da, d};
    const float v = values[i / 2];
    return i % 2 ? 1 - v : v;
}

}  // namespace

// The GL equation on straight source pixel `src` over target pixel `dst`. The colour channels
// are exactly S*Fs + D*Fd; the alpha is the source's coverage over the target's, A + Da*(1 - A),
// as for pixman's operators, so that an opaque screen stays opaque whatever the pair (GL's own
// alpha there is never shown).
uint32_t glBlendPixel(uint32_t src, uint32_t dst, BlendFunc f) {
    const float sa = float(src >> 24) / 255.0f, da = float(dst >> 24) / 255.0f;
    uint32_t out = uint32_t(std::lround(std::clamp(sa + da * (1 - sa), 0.0f, 1.0f) * 255.0f)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const float s = float((src >> shift) & 0xff) / 255.0f, d = float((dst >> shift) & 0xff) / 255.0f;
        const float v = s * glFactor(f.src, s, sa, d, da) + d * glFactor(f.dst, s, sa, d, da);
        out |= uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) << shift;
    }
    return out;
}

namespace {

// Destination-out of one row of an unscaled source: each target channel times 1 - source
// alpha (times the 8-bit opacity `m`), rounded as pixman rounds, so the pixels are exactly
// those of pixman's OUT_REVERSE. Pixman has no fast path for that operator; its general path
// clears a 24 KB scanline buffer on every call, more than the work of a whole brush stamp.
void eraseRow(uint32_t* dst, const uint32_t* src, int n, uint32_t m) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes: (x * k + 128) * 257 >> 16 is mul255(x, k).
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), div = _mm_set1_epi16(0x101);
    const __m128i opacity = _mm_set1_epi32(int(m)), full = _mm_set1_epi32(0xff);
    for (; i + 4 <= n; i += 4) {
        __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), 24);
        if (m != 255) a = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, opacity), half), div);
        __m128i k = _mm_sub_epi32(full, a);
        k = _mm_or_si128(k, _mm_slli_epi32(k, 16));  // each pixel's factor in both its 16-bit halves
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
        lo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(lo, _mm_unpacklo_epi32(k, k)), half), div);
        hi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(hi, _mm_unpackhi_epi32(k, k)), half), div);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t a = m == 255 ? src[i] >> 24 : mul255(src[i] >> 24, m);
        const uint32_t k = 255 - a, d = dst[i];
        dst[i] = mul255(d >> 24, k) << 24 | mul255((d >> 16) & 0xff, k) << 16 |
                 mul255((d >> 8) & 0xff, k) << 8 | mul255(d & 0xff, k);
    }
}

// Pixel `now` with the straight colour of `old` under its own alpha: each premultiplied colour
// channel becomes old * newAlpha / oldAlpha, rounded (0 where either alpha is 0), and never
// exceeds the new alpha.
uint32_t withOldColour(uint32_t now, uint32_t old) {
    const uint32_t a = now >> 24, oa = old >> 24;
    if (a == oa) return old;
    if (a == 0 || oa == 0) return a << 24;
    auto c = [&](int shift) { return std::min(a, (((old >> shift) & 0xff) * a + oa / 2) / oa) << shift; };
    return a << 24 | c(16) | c(8) | c(0);
}

}  // namespace

// Whether target pixel (x, y) has its centre inside the item's quad: its source point, through
// the item's transform or offset, falls inside the drawn view.
bool coversCentre(const PreparedItem& item, int x, int y) {
    double u, v;
    if (item.transformed) {
        const pixman_transform_t& t = item.transform;
        const double px = x + 0.5, py = y + 0.5;
        u = pixman_fixed_to_double(t.matrix[0][0]) * px + pixman_fixed_to_double(t.matrix[0][1]) * py +
            pixman_fixed_to_double(t.matrix[0][2]);
        v = pixman_fixed_to_double(t.matrix[1][0]) * px + pixman_fixed_to_double(t.matrix[1][1]) * py +
            pixman_fixed_to_double(t.matrix[1][2]);
    } else {
        u = x + item.offsetX + 0.5, v = y + item.offsetY + 0.5;
    }
    return u >= 0 && v >= 0 && u < item.width && v < item.height;
}

namespace {

// The per-pixel blend of a glBlend item over box `b`: samples the source (bilinear, clamped)
// into `samples`, then combines each covered pixel with the target by the GL equation.
void blendByEquation(const PreparedItem& item, pixman_image_t* src, int sx, int sy, Canvas& target,
                     const PixelBox& b, std::vector<uint32_t>& samples) {
    const int w = b.x1 - b.x0, h = b.y1 - b.y0;
    if (samples.size() < size_t(w) * size_t(h)) samples.resize(size_t(w) * size_t(h));
    pixman_image_t* into = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, samples.data(), w * 4);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, into, sx, sy, 0, 0, 0, 0, w, h);
    pixman_image_unref(into);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = &target.at(b.x0, b.y0 + y);
        const uint32_t* in = &samples[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x)
            if (coversCentre(item, b.x0 + x, b.y0 + y)) row[x] = glBlendPixel(in[x], row[x], item.glFactors);
    }
}

// The least estimated work worth a band of its own: about 150 us, more than it takes to wake
// a pool thread that waited through a frame.
constexpr int64_t kMinBandCost = 500000;

// Whether an item is composed by eraseBox() rather than by pixman.
bool erasesWholePixels(const PreparedItem& p) {
    return p.shape == PreparedItem::Shape::Image && !p.transformed && p.op == PIXMAN_OP_OUT_REVERSE;
}

// Erases the pixels of box `b` with an unscaled item. Target pixels whose source pixel lies
// outside the item's view stay as they are, as with pixman.
void eraseBox(const PreparedItem& item, Canvas& target, const PixelBox& b) {
    const int x0 = std::max(b.x0, -item.offsetX), x1 = std::min(b.x1, item.width - item.offsetX);
    const int y0 = std::max(b.y0, -item.offsetY), y1 = std::min(b.y1, item.height - item.offsetY);
    if (x1 <= x0) return;
    const uint32_t m = item.opacity == 0xffff ? 255 : item.opacity >> 8;  // pixman's 8-bit alpha of it
    for (int y = y0; y < y1; ++y) {
        const uint32_t* src =
            item.bits + size_t(y + item.offsetY) * size_t(item.stride) + size_t(x0 + item.offsetX);
        eraseRow(&target.at(x0, y), src, x1 - x0, m);
    }
}

// Costs measured with pixman 0.42 on x86-64, in units of about 0.3 ns: its fast paths (plain,
// scaled bilinear OVER, solid fills) take 2-8 units a pixel and little per call; its general
// path (rotated bilinear sampling, operators without a fast path) up to 40 units a pixel, and
// about 0.5 us a call, most of it clearing its scanline buffers. Whole-pixel erasing costs
// about what a plain blend does; the renderer's own rotated sampling about 8 units a pixel of
// the item's box (less where the box's corners miss the image).
void estimateCost(PreparedItem& p, bool generalSampling) {
    if (drawsRotated(p)) {
        p.pixelCost = 8;
        p.callCost = 200;
        return;
    }
    const bool fastOp =
        (p.op == PIXMAN_OP_OVER || p.op == PIXMAN_OP_ADD || erasesWholePixels(p)) && !p.glBlend;
    const bool masked = p.opacity != 0xffff || p.shape == PreparedItem::Shape::SolidMask;
    if (p.shape == PreparedItem::Shape::Image && p.transformed) {
        p.pixelCost = generalSampling || !fastOp ? 40 : masked ? 8 : 7;
    } else {
        p.pixelCost = p.shape == PreparedItem::Shape::SolidRect ? 1 : masked ? 3 : 2;
    }
    p.callCost = generalSampling || !fastOp ? 2000 : 200;
}

uint32_t writeMaskBits(uint8_t m) {
    return (m & mask::A ? 0xff000000u : 0u) | (m & mask::R ? 0x00ff0000u : 0u) |
           (m & mask::G ? 0x0000ff00u : 0u) | (m & mask::B ? 0x000000ffu : 0u);
}

// Pixels whose centres lie in [lo, hi): the GPU rasterisation rule. Ties at the start count in.
double firstCentre(double lo) {
    return std::ceil(lo - 0.5 - 1e-4);
}

// Converts a coordinate to int without overflow; far-off values only need to stay far off.
int clampInt(double v) {
    return std::isnan(v) ? 0 : int(std::clamp(v, -1e9, 1e9));
}

pixman_fixed_t toFixed(double v) {
    return pixman_fixed_t(std::lround(std::clamp(v, -32767.0, 32767.0) * 65536.0));
}

// One axis of an axis-aligned item: source view coordinate = scale * target + offset, and the
// quad's extent [lo, hi) in target pixels.
struct AxisMap {
    double scale, offset, lo, hi;
};

struct SnappedStamp {
    StampCache::Key key;  // the brush resampled with the stamp's top-left corner on a pixel corner
    PixelBox box;         // the target pixels it covers there
};

// An eraser stamp of item `p` (its view of the source already set) moved to whole pixels; see
// the rule in the header. Empty when it is too large to keep resampled or covers no pixel.
std::optional<SnappedStamp> snapStamp(const PreparedItem& p, pixman_repeat_t repeat, AxisMap x, AxisMap y) {
    const int w = clampInt(firstCentre(x.hi - x.lo)), h = clampInt(firstCentre(y.hi - y.lo));
    if (w <= 0 || h <= 0 || w > kMaxSnappedStamp || h > kMaxSnappedStamp) return std::nullopt;
    const int x0 = clampInt(std::floor(x.lo + 0.5)), y0 = clampInt(std::floor(y.lo + 0.5));
    // In the resampled brush's own pixels, its corner is at 0: view = scale * (pixel + lo) + offset.
    StampCache::Key key{p.bits,
                        p.width,
                        p.height,
                        p.stride,
                        p.format,
                        repeat,
                        toFixed(x.scale),
                        toFixed(x.offset + x.scale * x.lo),
                        toFixed(y.scale),
                        toFixed(y.offset + y.scale * y.lo),
                        w,
                        h};
    return SnappedStamp{key, {x0, y0, x0 + w, y0 + h}};
}

}  // namespace

PixelBox PixelBox::intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void FrameBuilder::reset(int targetWidth, int targetHeight, std::optional<PixelBox> interest) {
    width_ = targetWidth;
    height_ = targetHeight;
    interest_ = interest.value_or(PixelBox{0, 0, targetWidth, targetHeight});
    items_.clear();
    canvases_.clear();
    masks_.clear();
    stamps_.endDraw();
    straightCopies_.endDraw();
    scaled_.endDraw();
}

const Canvas& FrameBuilder::keepCopy(const Canvas& canvas) {
    return canvases_.emplace_back(canvas);
}

// Blend, colour mask and clip shared by every kind; false when the item cannot show.
bool FrameBuilder::common(const DrawItem& item, PreparedItem& out) const {
    if ((item.colorMask & mask::ALL) == 0) return false;
    if (item.straightBlend && item.kind != DrawItem::Kind::Solid) {
        const StraightPlan plan = planStraight(item.blend);
        // Under the SRC_ALPHA pairs a clear source changes nothing; under the others it may.
        if (!plan.straightSource && !(item.opacity > 0.0f)) return false;
        out.op = plan.op;
        out.glBlend = plan.general;
        out.glFactors = item.blend;
    } else {
        if (!(item.opacity > 0.0f)) return false;
        out.op = operatorFor(item.blend);
    }
    const uint8_t written = item.colorMask & mask::ALL;
    out.keep = ~writeMaskBits(written);
    // Alpha alone on premultiplied pixels: the colour keeps its straight value under the new
    // alpha. Destination-out scales all four channels by one factor, which is exactly that, so
    // it is drawn unmasked.
    out.keepStraight = written == mask::A;
    if (out.keepStraight && out.op == PIXMAN_OP_OUT_REVERSE) {
        out.keep = 0;
        out.keepStraight = false;
    }
    out.box = {0, 0, width_, height_};
    if (item.clip) {
        const Rect& c = *item.clip;
        // Clip rect in points (y up) to rows from the top.
        PixelBox clip{clampInt(firstCentre(c.minX())), clampInt(firstCentre(height_ - c.maxY())),
                      clampInt(firstCentre(c.maxX())), clampInt(firstCentre(height_ - c.minY()))};
        out.box = out.box.intersect(clip);
    }
    return !out.box.empty();
}

// Items are built in place in the list: copying one in (about 150 bytes) is a noticeable
// part of preparing a small stamp.
void FrameBuilder::addImage(const Canvas& source, const Rect& rect, const DrawItem& item,
                            SourceTraits traits) {
    if (!prepareImage(source, rect, item, traits, items_.emplace_back())) items_.pop_back();
}

void FrameBuilder::addSolid(const DrawItem& item) {
    if (!prepareSolid(item, items_.emplace_back())) items_.pop_back();
}

bool FrameBuilder::prepareImage(const Canvas& source, const Rect& rect, const DrawItem& item,
                                SourceTraits traits, PreparedItem& p) {
    if (!common(item, p)) return false;
    if (source.width <= 0 || source.height <= 0) return false;
    const double sw = rect.size.width, sh = rect.size.height;
    if (!(sw > 0) || !(sh > 0)) return false;

    // The drawn part of the source as whole pixels: columns ix0..ix1, rows iy0..iy1 (from the top).
    if (!std::isfinite(rect.minX()) || !std::isfinite(rect.minY()) || !std::isfinite(sw) ||
        !std::isfinite(sh))
        return false;
    const double top = double(source.height) - rect.maxY();
    int ix0 = std::max(0, clampInt(std::floor(rect.minX() + 1e-4)));
    int ix1 = std::min(source.width, clampInt(std::ceil(rect.maxX() - 1e-4)));
    int iy0 = std::max(0, clampInt(std::floor(top + 1e-4)));
    int iy1 = std::min(source.height, clampInt(std::ceil(top + sh - 1e-4)));
    if (ix1 <= ix0 || iy1 <= iy0) return false;
    const bool insideSource = rect.minX() > -1e-4 && rect.maxX() < source.width + 1e-4 && top > -1e-4 &&
                              top + sh < source.height + 1e-4;

    // Target pixel (X, Y from the top) -> point (X, H - Y) -> local (u, v) -> source view pixel.
    const Affine inv = item.transform.inverted();
    const double det = item.transform.a * item.transform.d - item.transform.b * item.transform.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    const double fx = item.flipX ? -1 : 1, fy = item.flipY ? 1 : -1;
    const double ex = (rect.minX() - ix0) + (item.flipX ? sw : 0);
    const double ey = (top - iy0) + (item.flipY ? 0 : sh);
    const double H = height_;
    const double m00 = fx * inv.a, m01 = -fx * inv.c, m02 = fx * (inv.c * H + inv.tx) + ex;
    const double m10 = fy * inv.b, m11 = -fy * inv.d, m12 = fy * (inv.d * H + inv.ty) + ey;

    const bool axisAligned = axisAlignedTransform(item.transform);
    // Rotated or skewed quads get soft edges: bilinear samples reach half a source pixel out.
    const double grow = axisAligned ? 0.0 : 0.5;
    const Affine& t = item.transform;
    double bx0 = 1e300, bx1 = -1e300, by0 = 1e300, by1 = -1e300;
    for (double u : {-grow, sw + grow}) {
        for (double v : {-grow, sh + grow}) {
            double x = t.a * u + t.c * v + t.tx, y = H - (t.b * u + t.d * v + t.ty);
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
        }
    }
    if (!std::isfinite(bx0) || !std::isfinite(bx1) || !std::isfinite(by0) || !std::isfinite(by1))
        return false;
    PixelBox box = axisAligned ? PixelBox{clampInt(firstCentre(bx0)), clampInt(firstCentre(by0)),
                                          clampInt(firstCentre(bx1)), clampInt(firstCentre(by1))}
                               : PixelBox{clampInt(std::floor(bx0)), clampInt(std::floor(by0)),
                                          clampInt(std::ceil(bx1)), clampInt(std::ceil(by1))};
    const PixelBox clipBox = p.box;
    p.box = p.box.intersect(box);
    if (p.box.empty() || p.box.intersect(interest_).empty()) return false;

    p.width = ix1 - ix0;
    p.height = iy1 - iy0;
    // Destination-out reads only the source's alpha, which a tint leaves alone.
    const bool tinted = traits.applyTint && !(item.tint == Color3B{}) && p.op != PIXMAN_OP_OUT_REVERSE;
    const bool straight = item.straightBlend && planStraight(item.blend).straightSource;
    p.sampling = planTintedSampling(item, traits, straight, p.glBlend ? PIXMAN_OP_SRC : p.op, p.keep);
    if (p.sampling.use) {
        // The colour is applied while sampling: the source's own pixels, or its straight copy.
        const Canvas& view = straight ? straightCopies_.of(source) : source;
        p.bits = view.pixels.data() + size_t(iy0) * size_t(view.width) + size_t(ix0);
        p.stride = view.width;
    } else if (straight) {
        // Straight colour times the tint, alpha times the opacity: the colour GL blends.
        Canvas& copy = canvases_.emplace_back(p.width, p.height);
        const uint32_t tr = traits.applyTint ? item.tint.r : 255, tg = traits.applyTint ? item.tint.g : 255,
                       tb = traits.applyTint ? item.tint.b : 255;
        const uint32_t op = uint32_t(std::lround(std::clamp(double(item.opacity), 0.0, 1.0) * 255.0));
        for (int y = 0; y < p.height; ++y) {
            const uint32_t* in = source.pixels.data() + size_t(iy0 + y) * size_t(source.width) + size_t(ix0);
            uint32_t* out = &copy.at(0, y);
            for (int x = 0; x < p.width; ++x) {
                const uint32_t s = in[x], a = s >> 24;
                auto c = [&](int shift, uint32_t t) {
                    const uint32_t v = a == 0 ? 0 : std::min(255u, (((s >> shift) & 0xff) * 255 + a / 2) / a);
                    return mul255(v, t) << shift;
                };
                out[x] = mul255(a, op) << 24 | c(16, tr) | c(8, tg) | c(0, tb);
            }
        }
        p.bits = copy.pixels.data();
        p.stride = copy.width;
    } else if (tinted) {
        Canvas& copy = canvases_.emplace_back(p.width, p.height);
        const uint32_t tr = item.tint.r, tg = item.tint.g, tb = item.tint.b;
        for (int y = 0; y < p.height; ++y) {
            const uint32_t* in = source.pixels.data() + size_t(iy0 + y) * size_t(source.width) + size_t(ix0);
            uint32_t* out = &copy.at(0, y);
            for (int x = 0; x < p.width; ++x) {
                uint32_t s = in[x];
                out[x] = (s & 0xff000000u) | (mul255((s >> 16) & 0xff, tr) << 16) |
                         (mul255((s >> 8) & 0xff, tg) << 8) | mul255(s & 0xff, tb);
            }
        }
        p.bits = copy.pixels.data();
        p.stride = copy.width;
    } else {
        p.bits = source.pixels.data() + size_t(iy0) * size_t(source.width) + size_t(ix0);
        p.stride = source.width;
    }
    // A straight copy carries the opacity in its alpha.
    p.opacity = item.opacity >= 1.0f || straight ? uint16_t(0xffff) : unit16(item.opacity);
    // The same pixels either way (their alpha is 255), but pixman then knows it need not blend.
    p.format = traits.opaque && !straight ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    p.shape = PreparedItem::Shape::Image;

    // Axis-aligned quads clamp at their edges like a GPU; others fade out. The per-pixel blend
    // always clamps: it draws exactly the pixels whose centres the quad covers, as GL does.
    const pixman_repeat_t repeat =
        (axisAligned && insideSource) || p.glBlend ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE;
    std::optional<SnappedStamp> snapped;
    if (std::fabs(m00 - 1) < 1e-6 && std::fabs(m11 - 1) < 1e-6 && axisAligned && nearInteger(m02) &&
        nearInteger(m12)) {
        // A whole-pixel move: plain copy-blend, no resampling.
        p.transformed = false;
        p.offsetX = int(std::lround(m02));
        p.offsetY = int(std::lround(m12));
    } else if (p.op == PIXMAN_OP_OUT_REVERSE && axisAligned &&
               (snapped = snapStamp(p, repeat, {m00, m02, bx0, bx1}, {m11, m12, by0, by1}))) {
        p.box = clipBox.intersect(snapped->box);
        if (p.box.empty()) return false;
        const Canvas& brush = stamps_.get(snapped->key, traits.lasting);
        p.bits = brush.pixels.data();
        p.width = p.stride = brush.width;
        p.height = brush.height;
        p.format = PIXMAN_a8r8g8b8;
        p.transformed = false;
        p.offsetX = -snapped->box.x0;
        p.offsetY = -snapped->box.y0;
    } else {
        pixman_f_transform f{};
        f.m[0][0] = m00, f.m[0][1] = m01, f.m[0][2] = m02;
        f.m[1][0] = m10, f.m[1][1] = m11, f.m[1][2] = m12;
        f.m[2][2] = 1;
        if (!pixman_transform_from_pixman_f_transform(&p.transform, &f)) return false;  // vanishingly small
        p.transformed = true;
        p.repeat = repeat;
        // A decoded image scaled along the axes: its samples over the box, resampled once.
        if (axisAligned && traits.lasting && !tinted && !straight && !p.glBlend && !p.sampling.use)
            usePrescaled(p);
    }
    estimateCost(p, p.transformed && !axisAligned);
    // About the rotated sampler's cost; the per-pixel equation's arithmetic in floating point more.
    if (p.sampling.use) p.pixelCost = p.glBlend ? 30 : 8, p.callCost = 200;
    return true;
}

// Turns a transformed axis-aligned item into a whole-pixel one over its box's samples, when the
// scaled image cache has them. The cached pixel (x, y) is pixman's bilinear sample of the box's
// pixel (box.x0 + x, box.y0 + y), through the same transform moved by the box's corner (exact in
// fixed point), so the pixels are those of compositing the transformed source directly.
bool FrameBuilder::usePrescaled(PreparedItem& p) {
    const pixman_transform_t& t = p.transform;
    if (t.matrix[0][1] != 0 || t.matrix[1][0] != 0 || t.matrix[2][0] != 0 || t.matrix[2][1] != 0 ||
        t.matrix[2][2] != pixman_fixed_1)
        return false;
    const int64_t offsetX = int64_t(t.matrix[0][2]) + int64_t(t.matrix[0][0]) * p.box.x0;
    const int64_t offsetY = int64_t(t.matrix[1][2]) + int64_t(t.matrix[1][1]) * p.box.y0;
    constexpr int64_t kLimit = int64_t(1) << 30;
    if (std::llabs(offsetX) >= kLimit || std::llabs(offsetY) >= kLimit) return false;
    const StampCache::Key key{p.bits,
                              p.width,
                              p.height,
                              p.stride,
                              p.format,
                              p.repeat,
                              t.matrix[0][0],
                              pixman_fixed_t(offsetX),
                              t.matrix[1][1],
                              pixman_fixed_t(offsetY),
                              p.box.x1 - p.box.x0,
                              p.box.y1 - p.box.y0};
    const Canvas* scaled = scaled_.get(key);
    if (!scaled) return false;
    p.bits = scaled->pixels.data();
    p.width = p.stride = scaled->width;
    p.height = scaled->height;
    // Padded samples of an opaque source stay opaque; faded edges do not.
    p.format =
        p.format == PIXMAN_x8r8g8b8 && p.repeat == PIXMAN_REPEAT_PAD ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    p.transformed = false;
    p.repeat = PIXMAN_REPEAT_NONE;
    p.offsetX = -p.box.x0;
    p.offsetY = -p.box.y0;
    return true;
}

bool FrameBuilder::prepareSolid(const DrawItem& item, PreparedItem& p) {
    if (!common(item, p)) return false;
    const Rect& r = item.source;
    if (!(r.size.width > 0) || !(r.size.height > 0)) return false;
    const double a = std::min(1.0, double(item.opacity));
    p.color = {unit16(item.tint.r / 255.0 * a), unit16(item.tint.g / 255.0 * a),
               unit16(item.tint.b / 255.0 * a), unit16(a)};

    const Affine& t = item.transform;
    const double H = height_;
    double px[4], py[4];
    const double us[4] = {r.minX(), r.maxX(), r.maxX(), r.minX()};
    const double vs[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
    double bx0 = 1e300, bx1 = -1e300, by0 = 1e300, by1 = -1e300;
    for (int i = 0; i < 4; ++i) {
        px[i] = t.a * us[i] + t.c * vs[i] + t.tx;
        py[i] = H - (t.b * us[i] + t.d * vs[i] + t.ty);
        bx0 = std::min(bx0, px[i]), bx1 = std::max(bx1, px[i]);
        by0 = std::min(by0, py[i]), by1 = std::max(by1, py[i]);
    }
    if (!std::isfinite(bx0) || !std::isfinite(bx1) || !std::isfinite(by0) || !std::isfinite(by1))
        return false;

    if (axisAlignedTransform(t)) {
        p.shape = PreparedItem::Shape::SolidRect;
        p.box = p.box.intersect({clampInt(firstCentre(bx0)), clampInt(firstCentre(by0)),
                                 clampInt(firstCentre(bx1)), clampInt(firstCentre(by1))});
        if (p.box.empty() || p.box.intersect(interest_).empty()) return false;
        estimateCost(p, false);
        return true;
    }

    // Rotated or skewed: rasterise the quad's coverage once, for all bands.
    PixelBox box{clampInt(std::floor(bx0)), clampInt(std::floor(by0)), clampInt(std::ceil(bx1)),
                 clampInt(std::ceil(by1))};
    box = box.intersect({-1, -1, width_ + 1, height_ + 1});
    p.box = p.box.intersect(box);
    if (p.box.empty() || p.box.intersect(interest_).empty()) return false;
    // Only the visible part needs coverage; the quad's corners may lie far outside.
    box = p.box;
    const int mw = box.x1 - box.x0, mh = box.y1 - box.y0, stride = (mw + 3) & ~3;
    std::vector<uint8_t>& bits = masks_.emplace_back(size_t(stride) * size_t(mh), 0);
    pixman_image_t* img =
        pixman_image_create_bits(PIXMAN_a8, mw, mh, reinterpret_cast<uint32_t*>(bits.data()), stride);
    auto fix = [](double v) { return pixman_double_to_fixed(std::clamp(v, -30000.0, 30000.0)); };
    pixman_point_fixed_t q[4];
    for (int i = 0; i < 4; ++i) q[i] = {fix(px[i] - box.x0), fix(py[i] - box.y0)};
    const pixman_triangle_t tris[2] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    pixman_add_triangles(img, 0, 0, 2, tris);
    pixman_image_unref(img);

    p.shape = PreparedItem::Shape::SolidMask;
    p.mask = bits.data();
    p.maskX = box.x0, p.maskY = box.y0, p.maskWidth = mw, p.maskHeight = mh, p.maskStride = stride;
    estimateCost(p, false);
    return true;
}

void planBands(const std::vector<PreparedItem>& items, int height, int bands, std::vector<int64_t>& rowCost,
               std::vector<int>& edges) {
    edges.assign(1, 0);
    // Each item adds its cost per row to the rows it covers (as differences, summed below);
    // its cost per call is spread over those rows.
    rowCost.assign(size_t(height) + 1, 0);
    for (const PreparedItem& item : items) {
        const int y0 = std::clamp(item.box.y0, 0, height), y1 = std::clamp(item.box.y1, 0, height);
        if (y1 <= y0 || item.box.x1 <= item.box.x0) continue;
        const int64_t perRow =
            int64_t(item.box.x1 - item.box.x0) * item.pixelCost + item.callCost / (y1 - y0);
        rowCost[size_t(y0)] += perRow;
        rowCost[size_t(y1)] -= perRow;
    }
    int64_t total = 0, running = 0;
    for (int y = 0; y < height; ++y) {
        running += rowCost[size_t(y)];
        rowCost[size_t(y)] = running;
        total += running;
    }
    // Fewer bands for light work: a band should outweigh waking a thread for it.
    bands = int(std::clamp<int64_t>(total / kMinBandCost, 1, std::max(bands, 1)));
    // Close band k after the row where the work so far first reaches k / bands of the total.
    int64_t done = 0;
    int next = 1;
    for (int y = 0; y < height && next < bands; ++y) {
        done += rowCost[size_t(y)];
        if (done * bands < total * next) continue;
        if (edges.back() < y + 1 && y + 1 < height) edges.push_back(y + 1);
        while (next < bands && done * bands >= total * next) ++next;
    }
    edges.push_back(height);
}

void composeBand(const std::vector<PreparedItem>& items, Canvas& target, int y0, int y1, BandImages& images) {
    composeBox(items, target, {0, y0, target.width, y1}, images);
}

bool coversOpaquely(const PreparedItem& item, const PixelBox& box) {
    if (item.op != PIXMAN_OP_OVER || item.keep != 0 || item.box.intersect(box) != box) return false;
    if (item.shape == PreparedItem::Shape::SolidRect) return item.color.alpha == 0xffff;
    if (item.shape != PreparedItem::Shape::Image || item.format != PIXMAN_x8r8g8b8 || item.opacity != 0xffff)
        return false;
    // Padded edges sample only the image; an unscaled one must have a source pixel under each.
    if (item.transformed) return item.repeat == PIXMAN_REPEAT_PAD;
    return box.x0 + item.offsetX >= 0 && box.x1 + item.offsetX <= item.width && box.y0 + item.offsetY >= 0 &&
           box.y1 + item.offsetY <= item.height;
}

void composeBox(const std::vector<PreparedItem>& items, Canvas& target, const PixelBox& band,
                BandImages& images) {
    pixman_image_t* dest = images.target(target);
    std::vector<uint32_t>& saved = images.scratch();
    for (const PreparedItem& item : items) {
        const PixelBox b = item.box.intersect(band);
        if (b.empty()) continue;
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        if (item.keep != 0) {
            if (saved.size() < size_t(w) * size_t(h)) saved.resize(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y)
                std::memcpy(&saved[size_t(y) * w], &target.at(b.x0, b.y0 + y), size_t(w) * 4);
        }

        switch (item.shape) {
            case PreparedItem::Shape::Image: {
                if (item.sampling.use) {
                    composeTinted(item, target, b);
                    break;
                }
                if (erasesWholePixels(item)) {
                    eraseBox(item, target, b);
                    break;
                }
                if (drawsRotated(item)) {
                    composeRotated(item, target, b);
                    break;
                }
                pixman_image_t* src;
                int sx = b.x0 + item.offsetX, sy = b.y0 + item.offsetY;
                if (item.transformed) {
                    src = images.sampled(item.format, item.bits, item.width, item.height, item.stride * 4,
                                         item.transform, item.repeat);
                    sx = b.x0, sy = b.y0;  // the transform works in absolute target pixels
                } else {
                    src = images.plain(item.format, item.bits, item.width, item.height, item.stride * 4);
                }
                if (item.glBlend) {
                    blendByEquation(item, src, sx, sy, target, b, images.samples());
                    break;
                }
                pixman_image_t* mask = nullptr;
                if (item.opacity != 0xffff) mask = images.solid({0, 0, 0, item.opacity});
                pixman_image_composite32(item.op, src, mask, dest, sx, sy, 0, 0, b.x0, b.y0, w, h);
                break;
            }
            case PreparedItem::Shape::SolidRect: {
                pixman_image_composite32(item.op, images.solid(item.color), nullptr, dest, 0, 0, 0, 0, b.x0,
                                         b.y0, w, h);
                break;
            }
            case PreparedItem::Shape::SolidMask: {
                pixman_image_t* mask =
                    images.plain(PIXMAN_a8, item.mask, item.maskWidth, item.maskHeight, item.maskStride);
                pixman_image_composite32(item.op, images.solid(item.color), mask, dest, 0, 0,
                                         b.x0 - item.maskX, b.y0 - item.maskY, b.x0, b.y0, w, h);
                break;
            }
        }

        if (item.keep != 0) {
            const uint32_t keep = item.keep;
            for (int y = 0; y < h; ++y) {
                uint32_t* row = &target.at(b.x0, b.y0 + y);
                const uint32_t* old = &saved[size_t(y) * w];
                if (item.keepStraight) {
                    for (int x = 0; x < w; ++x) row[x] = withOldColour(row[x], old[x]);
                } else {
                    for (int x = 0; x < w; ++x) row[x] = (row[x] & ~keep) | (old[x] & keep);
                }
            }
        }
    }
}

}  // namespace engine::software
