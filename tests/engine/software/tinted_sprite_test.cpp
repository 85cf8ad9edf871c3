// Particles drawn by the tinting sampler, without a copy of their texture: the pixels pixman
// draws from a tinted (or straight) copy of the source, as the renderer drew them before, within
// 1 a channel, for each blend pair pixman's operators give and for the per-pixel equation, at
// any scale and turn, whatever the split of the frame into boxes; and which items take that path.
#include "engine/backends/software/detail/tinted_sprite.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <random>

#include "engine/backends/software/detail/band_images.h"
#include "engine/backends/software/detail/compositor.h"
#include "renderer_test_support.h"
#include "sprite_test_support.h"

namespace engine::testing {
namespace {

using namespace gl;
using software::PixelBox;
using software::PreparedItem;

constexpr int kW = 96, kH = 80;

// (c * t) / 255, rounded.
uint32_t mul255(uint32_t c, uint32_t t) {
    // The 128 rounds to nearest and the shifts stand in for the division by 255: 200 times 140
    // gives x = 28128, x >> 8 = 109, and 28237 >> 8 = 110, where 28000 / 255 is about 109.8.
    const uint32_t x = c * t + 128;
    return (x + (x >> 8)) >> 8;
}

// The tint, opacity and flag defaults change nothing, so a case spells out only what it varies, in
// field order.
struct Case {
    const char* name;
    BlendFunc blend;
    Rect part;  // of the source, y up
    Affine transform;
    Color3B tint{255, 255, 255};
    float opacity = 1;
    bool flipY = false;
    // Picks the fixture's source pixels and is also passed on as the opaque trait, so the two
    // always agree.
    bool opaque = false;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Centred on (x, y), turned, scaled, then the part's centre moved to the origin.
Affine placed(double x, double y, double degrees, double s, const Rect& part) {
    // The rightmost factor acts first. For the 40 x 30 source at scale 2.1 around (48, 40), the
    // corner goes to (-20, -15), then (-42, -31.5), then (6, 8.5), so the quad spans 84 x 63
    // points inside the target.
    return translate(x, y) * rotate(degrees) * scale(s, s) *
           translate(-part.size.width / 2, -part.size.height / 2);
}

const Rect kWhole(0, 0, 40, 30);
// Spans x 7 to 28 and y 5 to 18 of the 40 x 30 source, leaving source pixels outside the part on
// all four sides.
const Rect kPart(7, 5, 21, 13);
constexpr BlendFunc kAdditive{SRC_ALPHA, ONE}, kNormal{SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kPremultiplied{ONE, ONE_MINUS_SRC_ALPHA}, kOneOne{ONE, ONE},
    kUnderDst{ONE_MINUS_DST_ALPHA, ONE};
constexpr Color3B kOrange{255, 140, 20};

// Each blend pair is crossed with a different mix of scale, turn, sub-pixel offset, tint and
// opacity. The case with opacity 0 still has to change the target, because its ONE source factor
// adds colour at zero alpha. The two equation cases take the last branch of byPixmanFromACopy.
const Case kCases[] = {
    {"additive_grown_on_the_axes", kAdditive, kWhole, placed(48, 40, 0, 2.1, kWhole), kOrange, 0.3f},
    {"additive_turned", kAdditive, kWhole, placed(47.3, 41.8, 37, 1.4, kWhole)},
    {"additive_moved_by_whole_pixels", kAdditive, kWhole, translate(20, 30), kOrange, 0.8f},
    {"additive_part_shrunk_at_a_sub_pixel_spot", kAdditive, kPart, placed(20.3, 17.71, 0, 0.45, kPart),
     kOrange},
    {"additive_partly_off_the_target", kAdditive, kWhole, placed(-3.4, 72.6, 310, 1.8, kWhole), kOrange,
     0.5f},
    {"normal_tinted_drawn_small", kNormal, kWhole, placed(30.5, 30.25, 0, 0.3, kWhole), kOrange, 0.9f},
    {"normal_tinted_turned_and_faded",
     kNormal,
     kWhole,
     placed(48, 40, 130, 1.5, kWhole),
     {90, 200, 255},
     0.5f},
    {"normal_tinted_opaque_source", kNormal, kWhole, placed(48, 40, 0, 1.7, kWhole), kOrange, 1, false, true},
    {"premultiplied_clear_glow_turned", kPremultiplied, kWhole, placed(48, 40, 75, 1.3, kWhole), kOrange, 0},
    {"premultiplied_on_the_axes",
     kPremultiplied,
     kWhole,
     placed(48, 40, 0, 1.9, kWhole),
     {255, 255, 255},
     0.6f},
    {"one_one_upside_down", kOneOne, kPart, placed(40.5, 38.25, 0, 2.5, kPart), kOrange, 0.4f, true},
    {"one_one_turned_opaque_source", kOneOne, kWhole, placed(48, 40, 200, 1.1, kWhole), kOrange, 1, false,
     true},
    {"under_the_target_turned", kUnderDst, kWhole, placed(50, 36, 15, 2.2, kWhole), kOrange, 0.7f},
    {"equation_multiply_turned", {DST_COLOR, ZERO}, kWhole, placed(48, 40, 50, 1.6, kWhole), kOrange, 0.8f},
    {"equation_saturate_on_the_axes",
     {SRC_ALPHA_SATURATE, ONE},
     kPart,
     placed(40.5, 38.25, 0, 2.5, kPart),
     {90, 200, 255},
     0.6f},
};

// Prepares one item per case in the constructor; the tests then compose that same item in several
// ways and compare the results. The source is a member, so its pixels outlive every later
// composition that reads them.
class TintedSprite : public ::testing::TestWithParam<Case> {
protected:
    TintedSprite()
        : source_(GetParam().opaque ? Canvas(40, 30, Canvas::argb(255, 200, 120, 60))
                                    : randomPremultiplied(40, 30, 3)),
          background_(randomPremultiplied(kW, kH, 4)) {
        // Only the low byte, blue, is touched, so alpha stays 255. Blue starts at 60: pixel 1 gets
        // 60 | 37 = 61 and pixel 2 gets 60 | 74 = 126.
        if (GetParam().opaque)  // an opaque source with detail
            for (size_t i = 0; i < source_.pixels.size(); ++i) source_.pixels[i] |= uint32_t(i * 37 % 256);
        const Case& c = GetParam();
        DrawItem item = imageItem("", c.part.size.width, c.part.size.height, c.transform);
        item.source = c.part;
        item.opacity = c.opacity;
        item.tint = c.tint;
        item.blend = c.blend;
        item.straightBlend = true;
        item.flipY = c.flipY;
        builder_.reset(kW, kH);
        // The lasting trait matters here: the routing test below expects the premultiplied and
        // per-pixel pairs to leave the sampler without it.
        builder_.addImage(source_, c.part, item, {.applyTint = true, .opaque = c.opaque, .lasting = true});
    }

    // Starts from a fresh copy of the background on each call, so results can be compared with
    // each other. The boxes must not overlap, or the shared pixels would be blended twice.
    Canvas composed(const std::vector<PixelBox>& boxes) {
        Canvas out = background_;
        for (const PixelBox& box : boxes) software::composeBox(builder_.items(), out, box, images_);
        return out;
    }

    // What the renderer drew before: a copy of the item's pixels with the tint (and, for a
    // straight source, the opacity) applied, composed by pixman with the item's operator,
    // transform and edges, and the opacity as a solid mask for a premultiplied source.
    Canvas byPixmanFromACopy() const {
        const PreparedItem& p = builder_.items()[0];
        const Case& c = GetParam();
        // A straight source takes the opacity in its alpha alone, since the blend factor applies
        // it to the colour; a premultiplied one needs all four channels scaled, which the mask
        // does later.
        const bool straight = p.sampling.straightSource;
        // Rounded to 8 bits, halves away from zero: 0.5 gives 127.5 and so 128.
        const uint32_t op8 = uint32_t(std::lround(c.opacity * 255.0));
        Canvas copy(p.width, p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Rows are p.stride pixels apart in the source but p.width apart in the copy,
                // which is why the copy is described below with its own stride.
                uint32_t s = p.bits[size_t(y) * size_t(p.stride) + size_t(x)];
                // The top byte of x8r8g8b8 carries no alpha, so it is set to 255 before alpha is
                // read from it.
                if (p.format == PIXMAN_x8r8g8b8) s |= 0xff000000u;
                const uint32_t a = straight ? mul255(s >> 24, op8) : s >> 24;
                copy.at(x, y) = a << 24 | mul255((s >> 16) & 0xff, c.tint.r) << 16 |
                                mul255((s >> 8) & 0xff, c.tint.g) << 8 | mul255(s & 0xff, c.tint.b);
            }
        Canvas out = background_;
        const PixmanSource source{copy.pixels.data(), PIXMAN_a8r8g8b8, p.width, p.height, p.width, p.repeat};
        // 0xffff makes pixmanDraw leave out the mask. A straight source must get that value, as
        // its opacity is already in the copy and would otherwise count twice.
        const uint16_t opacity =
            straight || c.opacity >= 1 ? 0xffff : uint16_t(std::lround(c.opacity * 65535.0));
        // PIXMAN_OP_SRC marks an item whose blend pair goes through the per-pixel equation instead
        // of a pixman operator.
        if (p.op != PIXMAN_OP_SRC) {
            pixmanDraw(p, source, p.op, opacity, out);
            return out;
        }
        // The per-pixel equation: the copy sampled, then the equation over the covered pixels.
        const PixelBox& b = p.box;
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        // Filled in by pixmanSourceImage with the point where the box starts in the source, so
        // that samples (0, 0) belongs to target pixel (b.x0, b.y0).
        int sx = 0, sy = 0;
        pixman_image_t* src = pixmanSourceImage(p, source, sx, sy);
        Canvas samples(w, h);
        pixman_image_t* into = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, samples.pixels.data(), w * 4);
        // Writes the samples unblended. No mask is passed, so the opacity reaches this branch only
        // through the copy's alpha.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, into, sx, sy, 0, 0, 0, 0, w, h);
        pixman_image_unref(into);
        pixman_image_unref(src);
        // The box of a turned quad also holds corners outside it; coversCentre leaves those at the
        // background, giving a hard edge. Samples are indexed from the box, the target in absolute
        // pixels.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (software::coversCentre(p, b.x0 + x, b.y0 + y))
                    out.at(b.x0 + x, b.y0 + y) =
                        software::glBlendPixel(samples.at(x, y), out.at(b.x0 + x, b.y0 + y), c.blend);
        return out;
    }

    Canvas source_, background_;
    software::FrameBuilder builder_;
    software::BandImages images_;
};

TEST_P(TintedSprite, matches_pixman_drawing_a_tinted_copy_within_one) {
    ASSERT_EQ(builder_.items().size(), 1u);
    // Makes sure the tinting sampler is what gets compared with pixman; on another path the match
    // would prove nothing about it.
    ASSERT_TRUE(builder_.items()[0].sampling.use);
    const Canvas ours = composed({{0, 0, kW, kH}}), theirs = byPixmanFromACopy();
    // Guards against an empty success: if neither side drew anything, both would equal the
    // background and every distance would be 0.
    int changed = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            changed += ours.at(x, y) != background_.at(x, y);
            EXPECT_LE(channelDistance(ours.at(x, y), theirs.at(x, y)), 1)
                << x << "," << y << ": " << argbString(ours.at(x, y)) << " against "
                << argbString(theirs.at(x, y));
        }
    EXPECT_GT(changed, 0);
}

// Calls the portable routine directly on the item's box, past composeBox, and asks for equality
// without the tolerance of 1 allowed against pixman.
TEST_P(TintedSprite, the_portable_arithmetic_draws_the_same_pixels) {
    Canvas portable = background_;
    software::composeTintedPortable(builder_.items()[0], portable, builder_.items()[0].box);
    EXPECT_EQ(portable.pixels, composed({{0, 0, kW, kH}}).pixels);
}

TEST_P(TintedSprite, any_split_into_boxes_composes_the_same_pixels) {
    const Canvas whole = composed({{0, 0, kW, kH}});
    std::mt19937 rng(11);
    for (int round = 0; round < 6; ++round) {
        // Three cuts each way give 16 boxes that tile the target. Repeated cuts, or one at 0, make
        // some boxes empty, and those must draw nothing. The fixed seed keeps a failure
        // repeatable.
        const std::vector<PixelBox> boxes = randomBoxes(rng, kW, kH);
        EXPECT_EQ(composed(boxes).pixels, whole.pixels) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TintedSprite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sampler takes the straight-blend items that would need a copy, pixman's slow ADD path or
// the per-pixel equation; the rest keep their paths.
TEST(TintedSpriteRouting, only_straight_blend_items_needing_a_copy_or_pixmans_general_path_take_the_sampler) {
    const Canvas source = randomPremultiplied(40, 30, 3);
    DrawItem particle = imageItem("", 40, 30, placed(48, 40, 30, 1, kWhole));
    particle.straightBlend = true;
    particle.blend = kNormal;
    // Changes a copy of the particle, so each row differs from the base only by what its lambda
    // sets.
    auto with = [&](auto change) {
        DrawItem item = particle;
        change(item);
        return item;
    };
    // The render texture rows pass the same traits without lasting, which is enough to flip the
    // expected route for the same item.
    const software::SourceTraits asset{.applyTint = true, .lasting = true};
    const struct {
        const char* name;
        DrawItem item;
        software::SourceTraits traits;
        bool sampled;
    } routes[] = {
        {"normal, untinted", particle, asset, false},
        {"normal, tinted", with([](DrawItem& i) { i.tint = kOrange; }), asset, true},
        {"additive, untinted", with([](DrawItem& i) { i.blend = kAdditive; }), asset, true},
        {"premultiplied pair", with([](DrawItem& i) { i.blend = kPremultiplied; }), asset, true},
        {"premultiplied pair from a render texture",
         with([](DrawItem& i) { i.blend = kPremultiplied; }),
         {.applyTint = true},
         false},
        {"per-pixel blend", with([](DrawItem& i) {
             i.blend = {DST_COLOR, ZERO};
         }),
         asset, true},
        {"per-pixel blend from a render texture",
         with([](DrawItem& i) {
             i.blend = {DST_COLOR, ZERO};
         }),
         {.applyTint = true},
         false},
        {"colour-masked", with([](DrawItem& i) { i.colorMask = mask::R | mask::A; }), asset, false},
        {"not a straight blend", with([](DrawItem& i) {
             // Tinted as well, so this row differs from "normal, tinted" only in the straight
             // flag.
             i.straightBlend = false;
             i.tint = kOrange;
         }),
         asset, false},
    };
    for (const auto& r : routes) {
        // A new builder per row keeps anything remembered from one image from affecting the next
        // route.
        software::FrameBuilder builder;
        builder.reset(kW, kH);
        builder.addImage(source, kWhole, r.item, r.traits);
        ASSERT_EQ(builder.items().size(), 1u) << r.name;
        EXPECT_EQ(builder.items()[0].sampling.use, r.sampled) << r.name;
    }
}

}  // namespace
}  // namespace engine::testing
