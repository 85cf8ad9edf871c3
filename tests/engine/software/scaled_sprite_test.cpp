// Decoded images scaled along the axes (a screen squeezed under the banner): from the second
// draw on they are copy-blended from their samples resampled once, and the pixels are exactly
// those pixman's bilinear transform draws for the same item, as on the first draw.
#include <gtest/gtest.h>
#include <pixman.h>

#include <random>

#include "engine/backends/software/detail/band_images.h"
#include "engine/backends/software/detail/compositor.h"
#include "engine/backends/software/detail/scaled_image_cache.h"
#include "renderer_test_support.h"
#include "sprite_test_support.h"

namespace engine::testing {
namespace {

using software::PixelBox;
using software::PreparedItem;

constexpr int kW = 96, kH = 80;

struct Case {
    const char* name;
    Rect part;  // of the source, y up
    Affine transform;
    float opacity = 1;
    bool flipX = false, flipY = false;
    bool opaque = false;
    BlendFunc blend = BlendFunc::normal();
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Rect kWhole(0, 0, 40, 30);
const Rect kPart(7, 5, 21, 13);

// The part's lower-left corner at (x, y), scaled.
Affine at(double x, double y, double sx, double sy) {
    return translate(x, y) * scale(sx, sy);
}

const Case kCases[] = {
    {"squeezed_by_the_banner", kWhole, at(20, 30.37, 1, 0.92)},
    {"squeezed_and_faded", kWhole, at(11.5, 22.81, 1, 0.92), 0.6f},
    {"squeezed_opaque_source", kWhole, at(30, 40.13, 1, 0.92), 1, false, false, true},
    {"grown_at_a_sub_pixel_spot", kPart, at(17.3, 12.7, 2.3, 1.7)},
    {"shrunk", kWhole, at(40.6, 10.2, 0.45, 0.6)},
    {"mirrored_and_upside_down", kPart, at(30.25, 20.5, 1.5, 0.92), 0.85f, true, true},
    {"partly_off_the_target", kWhole, at(-7.4, 60.6, 1.2, 0.92)},
    {"additive", kWhole, at(25.5, 25.5, 1.1, 0.92), 1, false, false, false, BlendFunc::additive()},
};

class ScaledSprite : public ::testing::TestWithParam<Case> {
protected:
    ScaledSprite() : source_(noise(40, 30, 3, GetParam().opaque)), background_(noise(kW, kH, 4, false)) {}

    DrawItem item() const {
        const Case& c = GetParam();
        DrawItem item = imageItem("", c.part.size.width, c.part.size.height, c.transform);
        item.source = c.part;
        item.opacity = c.opacity;
        item.flipX = c.flipX;
        item.flipY = c.flipY;
        item.blend = c.blend;
        return item;
    }

    // One draw of the item over the background, in the given boxes.
    Canvas draw(const std::vector<PixelBox>& boxes, bool lasting = true) {
        builder_.reset(kW, kH);
        builder_.addImage(source_, GetParam().part, item(),
                          {.applyTint = true, .opaque = GetParam().opaque, .lasting = lasting});
        Canvas out = background_;
        for (const PixelBox& box : boxes) software::composeBox(builder_.items(), out, box, images_);
        return out;
    }

    // The prepared item composed by pixman's bilinear transform, as the renderer draws it directly.
    Canvas byPixman(const PreparedItem& p) const {
        Canvas out = background_;
        pixmanDraw(p, itemSource(p), p.op, p.opacity, out);
        return out;
    }

    Canvas source_, background_;
    software::FrameBuilder builder_;
    software::BandImages images_;
};

TEST_P(ScaledSprite, later_draws_copy_the_resampled_image_with_exactly_pixmans_pixels) {
    const PixelBox whole{0, 0, kW, kH};
    const Canvas first = draw({whole});
    ASSERT_EQ(builder_.items().size(), 1u);
    ASSERT_TRUE(builder_.items()[0].transformed) << "the first draw samples directly";
    const Canvas theirs = byPixman(builder_.items()[0]);
    EXPECT_EQ(first.pixels, theirs.pixels);
    EXPECT_NE(first.pixels, background_.pixels);

    for (int round = 0; round < 2; ++round) {
        const Canvas later = draw({whole});
        ASSERT_EQ(builder_.items().size(), 1u);
        EXPECT_FALSE(builder_.items()[0].transformed) << "round " << round << ": resampled once";
        EXPECT_EQ(later.pixels, theirs.pixels) << "round " << round;
    }
    EXPECT_GT(builder_.scaledImageBytes(), 0u);
    builder_.forgetStamps();
    EXPECT_EQ(builder_.scaledImageBytes(), 0u);
}

TEST_P(ScaledSprite, any_split_into_boxes_composes_the_same_pixels) {
    const PixelBox whole{0, 0, kW, kH};
    draw({whole});
    const Canvas want = draw({whole});
    ASSERT_FALSE(builder_.items()[0].transformed);
    std::mt19937 rng(11);
    for (int round = 0; round < 4; ++round) {
        const std::vector<PixelBox> boxes = randomBoxes(rng, kW, kH);
        EXPECT_EQ(draw(boxes).pixels, want.pixels) << "round " << round;
    }
}

TEST_P(ScaledSprite, pixels_that_may_change_between_draws_are_always_sampled_directly) {
    for (int round = 0; round < 3; ++round) {
        draw({{0, 0, kW, kH}}, false);
        ASSERT_EQ(builder_.items().size(), 1u);
        EXPECT_TRUE(builder_.items()[0].transformed) << "round " << round;
    }
    EXPECT_EQ(builder_.scaledImageBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledSprite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaledSpriteCache, a_sprite_moving_every_frame_keeps_the_direct_path_and_nothing_is_kept) {
    const Canvas source = noise(40, 30, 3, false);
    software::FrameBuilder builder;
    for (int frame = 0; frame < 20; ++frame) {
        builder.reset(kW, kH);
        builder.addImage(source, kWhole, imageItem("", 40, 30, at(10 + 0.37 * frame, 20, 1, 0.92)),
                         {.lasting = true});
        ASSERT_EQ(builder.items().size(), 1u);
        EXPECT_TRUE(builder.items()[0].transformed) << "frame " << frame;
    }
    EXPECT_EQ(builder.scaledImageBytes(), 0u);
}

TEST(ScaledSpriteCache, keeps_at_most_its_bound_dropping_the_least_recently_used) {
    software::ScaledImageCache cache;
    const uint32_t pixel = 0;
    // Each image a quarter of the bound: four fit.
    const int side = 1448;  // 1448 * 1448 * 4 bytes, just under 8 MiB
    auto key = [&](int i) {
        return software::ScaledImageCache::Key{
            &pixel,         1, 1,    1,   PIXMAN_a8r8g8b8, PIXMAN_REPEAT_PAD, pixman_fixed_1 / (i + 2), 0,
            pixman_fixed_1, 0, side, side};
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cache.get(key(i)), nullptr) << "first sight of " << i;
    cache.endDraw();
    for (int i = 0; i < 6; ++i) {
        const Canvas* made = cache.get(key(i));
        // In one draw every kept image is in use, so the fifth and sixth find no room.
        EXPECT_EQ(made != nullptr, i < 4) << i;
        EXPECT_LE(cache.bytes(), software::ScaledImageCache::kMaxBytes);
    }
    cache.endDraw();
    // A later draw: images 4 and 5 displace the least recently used ones (0 and 1).
    for (int i : {2, 3, 4, 5}) {
        EXPECT_NE(cache.get(key(i)), nullptr) << i;
        EXPECT_LE(cache.bytes(), software::ScaledImageCache::kMaxBytes);
    }
    cache.endDraw();
    EXPECT_EQ(cache.get(key(0)), nullptr) << "dropped, asked for afresh";
}

}  // namespace
}  // namespace engine::testing
