// Items blended on their straight colour, as a GL preview blends a particle: every pair of GL
// factors against the GL equation computed here, pixel by pixel; the ONE pairs adding colour at
// zero alpha; the per-pixel path drawing exactly the quad's pixels, in any number of bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/software/software_renderer.h"
#include "renderer_test_support.h"

namespace engine::testing {
namespace {

using namespace gl;

// The source: straight colour (255, 128, 64) at alpha 128, stored premultiplied.
constexpr uint32_t kTexel = Canvas::argb(128, 128, 64, 32);
constexpr Color3B kTint{200, 100, 255};
constexpr float kOpacity = 0.6f;

struct Rgba {
    double r, g, b, a;
};

Rgba unpack(uint32_t p) {
    return {Canvas::redOf(p) / 255.0, Canvas::greenOf(p) / 255.0, Canvas::blueOf(p) / 255.0,
            Canvas::alphaOf(p) / 255.0};
}

// The GL factor for one channel (`alpha`: the alpha channel's factor).
double factor(uint32_t f, double s, double sa, double d, double da, bool alpha) {
    switch (f) {
        case ZERO:
            return 0;
        case ONE:
            return 1;
        case SRC_COLOR:
            return s;
        case ONE_MINUS_SRC_COLOR:
            return 1 - s;
        case SRC_ALPHA:
            return sa;
        case ONE_MINUS_SRC_ALPHA:
            return 1 - sa;
        case DST_ALPHA:
            return da;
        case ONE_MINUS_DST_ALPHA:
            return 1 - da;
        case DST_COLOR:
            return d;
        case ONE_MINUS_DST_COLOR:
            return 1 - d;
        case SRC_ALPHA_SATURATE:
            return alpha ? 1 : std::min(sa, 1 - da);
    }
    ADD_FAILURE() << "not a factor: " << f;
    return 0;
}

// Source colour S = straight texel x tint, alpha = texel alpha x opacity; each colour channel of
// the result is S * Fs + D * Fd, clamped.
Rgba glColour(BlendFunc f, uint32_t before, float opacity) {
    const Rgba t = unpack(kTexel), d = unpack(before);
    const Rgba s{t.r / t.a * kTint.r / 255, t.g / t.a * kTint.g / 255, t.b / t.a * kTint.b / 255,
                 t.a * opacity};
    auto channel = [&](double sc, double dc) {
        double v = sc * factor(f.src, sc, s.a, dc, d.a, false) + dc * factor(f.dst, sc, s.a, dc, d.a, false);
        return std::clamp(v, 0.0, 1.0);
    };
    return {channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b), 0};
}

class StraightBlend : public ::testing::TestWithParam<BlendFunc> {
protected:
    void SetUp() override { assets.writePng("texel.png", solidImage(8, 8, kTexel)); }
    // The item covers points [10, 18) x [10, 18), scaled up from the 8 x 8 source by `zoom`.
    Canvas draw(BlendFunc f, uint32_t before, float opacity, double zoom = 1, double turn = 0) {
        Canvas canvas(48, 48, before);
        DrawItem item = imageItem("texel.png", 8, 8, translate(10, 10) * rotate(turn) * scale(zoom, zoom));
        item.blend = f;
        item.straightBlend = true;
        item.tint = kTint;
        item.opacity = opacity;
        renderer.draw({item}, canvas);
        return canvas;
    }
    TempAssets assets;
    TraceRecorder trace;
    SoftwareRenderer renderer{1};
};

std::string pairName(BlendFunc f) {
    return format("%x_%x", f.src, f.dst);
}

TEST_P(StraightBlend, gives_the_gl_equation_on_opaque_translucent_and_clear_targets) {
    const BlendFunc f = GetParam();
    const uint32_t targets[] = {Canvas::argb(255, 40, 120, 200), Canvas::argb(128, 20, 60, 100), 0};
    for (float opacity : {kOpacity, 0.0f}) {
        for (uint32_t before : targets) {
            SCOPED_TRACE(argbString(before) + format(" opacity %.1f", opacity));
            // A clear source under a SRC_ALPHA source factor adds nothing; elsewhere GL decides.
            Canvas canvas = draw(f, before, opacity, 1.0);
            const uint32_t got = pixelAt(canvas, 13, 13);
            const Rgba want = glColour(f, before, opacity);
            const Rgba have = unpack(got);
            EXPECT_NEAR(have.r, want.r, 2.5 / 255) << argbString(got);
            EXPECT_NEAR(have.g, want.g, 2.5 / 255) << argbString(got);
            EXPECT_NEAR(have.b, want.b, 2.5 / 255) << argbString(got);
            if (Canvas::alphaOf(before) == 255) {
                EXPECT_EQ(Canvas::alphaOf(got), 255) << "an opaque screen stays opaque";
            }
            EXPECT_EQ(pixelAt(canvas, 30, 30), before) << "outside the quad";
            EXPECT_EQ(pixelAt(canvas, 9, 13), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, StraightBlend,
                         ::testing::Values(
                             // On pixman's operators.
                             BlendFunc{SRC_ALPHA, ONE_MINUS_SRC_ALPHA}, BlendFunc{ONE, ONE_MINUS_SRC_ALPHA},
                             BlendFunc{SRC_ALPHA, ONE}, BlendFunc{ONE, ONE},
                             BlendFunc{ONE_MINUS_DST_ALPHA, ONE},
                             // Through the per-pixel equation.
                             BlendFunc{DST_COLOR, ZERO}, BlendFunc{ZERO, SRC_COLOR},
                             BlendFunc{ONE_MINUS_DST_COLOR, ONE}, BlendFunc{DST_COLOR, ONE_MINUS_SRC_ALPHA},
                             BlendFunc{SRC_ALPHA_SATURATE, ONE}, BlendFunc{DST_ALPHA, ONE_MINUS_DST_ALPHA},
                             BlendFunc{ONE, ONE_MINUS_SRC_COLOR}, BlendFunc{ZERO, ZERO},
                             BlendFunc{ZERO, ONE_MINUS_SRC_ALPHA}, BlendFunc{SRC_COLOR, ONE_MINUS_DST_COLOR}),
                         [](const auto& info) { return pairName(info.param); });

TEST_F(StraightBlend, a_pair_gl_would_refuse_is_drawn_as_normal_blending) {
    const uint32_t before = Canvas::argb(255, 40, 120, 200);
    const Canvas normal = draw({SRC_ALPHA, ONE_MINUS_SRC_ALPHA}, before, kOpacity);
    for (BlendFunc f : {BlendFunc{0x8001, ONE}, BlendFunc{ONE, 7}, BlendFunc{0x309, 0x30a}}) {
        SCOPED_TRACE(pairName(f));
        EXPECT_EQ(draw(f, before, kOpacity).pixels, normal.pixels);
    }
}

TEST_F(StraightBlend, the_per_pixel_path_draws_the_pixels_a_rotated_quad_covers_in_any_bands) {
    // ZERO, ZERO blacks out exactly the covered pixels: a 8 x 8 source scaled 3 times, a 24 x 24
    // square turned 30 degrees, about 576 pixels.
    const uint32_t before = Canvas::argb(255, 40, 120, 200);
    Canvas one = draw({ZERO, ZERO}, before, 1.0f, 3.0, 30);
    int black = 0, other = 0;
    for (uint32_t p : one.pixels) {
        if (p == Canvas::argb(255, 0, 0, 0))
            ++black;
        else if (p != before)
            ++other;
    }
    EXPECT_NEAR(black, 576, 30);
    EXPECT_EQ(other, 0) << "no soft edge: each pixel is in or out, as GL rasterises";

    // Large enough to be split into bands.
    SoftwareRenderer banded(4);
    Canvas many(256, 256, before);
    DrawItem item = imageItem("texel.png", 8, 8, translate(120, 10) * rotate(30) * scale(25, 25));
    item.blend = {DST_COLOR, ONE_MINUS_SRC_ALPHA};
    item.straightBlend = true;
    item.tint = kTint;
    Canvas single(256, 256, before);
    renderer.draw({item}, single);
    banded.draw({item}, many);
    EXPECT_EQ(many.pixels, single.pixels);
}

}  // namespace
}  // namespace engine::testing
