// Rotated and skewed images drawn OVER by the renderer's own sampler: the pixels pixman's
// bilinear transform (edges fading out) draws for the same prepared item, whatever the split of
// the frame into boxes.
#include "engine/backends/software/detail/rotated_sprite.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <random>

#include "engine/backends/software/detail/band_images.h"
#include "engine/backends/software/detail/compositor.h"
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
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Centred on (x, y), turned, scaled, then the part's centre moved to the origin.
Affine placed(double x, double y, double degrees, double sx, double sy, const Rect& part) {
    return translate(x, y) * rotate(degrees) * scale(sx, sy) *
           translate(-part.size.width / 2, -part.size.height / 2);
}

const Rect kWhole(0, 0, 40, 30);
const Rect kPart(7, 5, 21, 13);
const Rect kTiny(11, 9, 3, 2);

const Case kCases[] = {
    {"turned_30_degrees", kWhole, placed(48, 40, 30, 1, 1, kWhole)},
    {"turned_130_degrees_grown_at_opacity_0_6", kPart, placed(47.3, 41.8, 130, 2.3, 2.3, kPart), 0.6f},
    {"mirrored_and_turned_200_degrees", kWhole, placed(50.5, 38.25, 200, 1.1, 0.9, kWhole), 1, true},
    {"upside_down_turned_minus_60_degrees", kPart, placed(45, 44, -60, 1.6, 1.2, kPart), 0.85f, false, true},
    {"shrunk_at_a_sub_pixel_spot", kWhole, placed(20.3, 17.71, 75, 0.35, 0.4, kWhole)},
    {"skewed", kWhole, translate(40, 20) * rotate(20) * scale(1.4, 0.6) * rotate(35)},
    {"a_hair_off_the_axes", kWhole, placed(48.5, 40.5, 0.3, 2, 2, kWhole), 0.5f},
    {"partly_off_the_target", kWhole, placed(-3.4, 72.6, 310, 1.8, 1.8, kWhole)},
    {"tiny", kTiny, placed(30.6, 30.2, 45, 1.7, 1.7, kTiny)},
    {"tiny_and_shrunk", kTiny, placed(60.1, 20.9, 100, 0.6, 0.6, kTiny), 0.7f},
    {"opaque_source", kWhole, placed(48, 40, 250, 1.3, 1.3, kWhole), 1, false, false, true},
    {"opaque_source_faded", kPart, placed(50, 36, 15, 2.5, 2.5, kPart), 0.6f, false, false, true},
    {"faint", kWhole, placed(48, 40, 60, 1.5, 1.5, kWhole), 0.02f},
};

class RotatedSprite : public ::testing::TestWithParam<Case> {
protected:
    RotatedSprite() : source_(noise(40, 30, 3, GetParam().opaque)), background_(noise(kW, kH, 4, false)) {
        const Case& c = GetParam();
        DrawItem item = imageItem("", c.part.size.width, c.part.size.height, c.transform);
        item.source = c.part;
        item.opacity = c.opacity;
        item.flipX = c.flipX;
        item.flipY = c.flipY;
        builder_.reset(kW, kH);
        builder_.addImage(source_, c.part, item, {.applyTint = true, .opaque = c.opaque});
    }

    // The prepared item composed over the background by the renderer, in the given boxes.
    Canvas composed(const std::vector<PixelBox>& boxes) {
        Canvas out = background_;
        for (const PixelBox& box : boxes) software::composeBox(builder_.items(), out, box, images_);
        return out;
    }

    // The same item composed by pixman's bilinear transform, as the renderer draws other images.
    Canvas byPixman() const {
        const PreparedItem& p = builder_.items()[0];
        PixmanSource source = itemSource(p);
        source.repeat = PIXMAN_REPEAT_NONE;
        Canvas out = background_;
        pixmanDraw(p, source, PIXMAN_OP_OVER, p.opacity, out);
        return out;
    }

    // Where the bilinear footprint of target pixel (x, y) (the 2 x 2 source pixels around its
    // centre's source point) lies: wholly inside the source, wholly outside, or across its border
    // (an edge pixel). Points within 1e-3 of a border count as across it.
    enum class Footprint { Inside, Outside, Edge };
    Footprint footprint(int x, int y) const {
        const PreparedItem& p = builder_.items()[0];
        auto coordinate = [&](int row) {
            const auto& m = p.transform.matrix[row];
            return pixman_fixed_to_double(m[0]) * (x + 0.5) + pixman_fixed_to_double(m[1]) * (y + 0.5) +
                   pixman_fixed_to_double(m[2]) - 0.5;
        };
        const double u = coordinate(0), v = coordinate(1), e = 1e-3;
        if (u < -1 - e || v < -1 - e || u >= p.width + e || v >= p.height + e) return Footprint::Outside;
        if (u >= e && v >= e && u < p.width - 1 - e && v < p.height - 1 - e) return Footprint::Inside;
        return Footprint::Edge;
    }

    Canvas source_, background_;
    software::FrameBuilder builder_;
    software::BandImages images_;
};

// The sampler reads outside the source as clear, exactly as pixman's REPEAT_NONE does, so edge
// pixels are held to the same bound as the rest.
TEST_P(RotatedSprite, matches_pixman_within_one_inside_and_on_the_edge_pixels) {
    ASSERT_EQ(builder_.items().size(), 1u);
    ASSERT_TRUE(software::drawsRotated(builder_.items()[0]));
    const Canvas ours = composed({{0, 0, kW, kH}}), theirs = byPixman();
    int changed = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint32_t mine = ours.at(x, y);
            changed += mine != background_.at(x, y);
            if (footprint(x, y) == Footprint::Outside) {
                EXPECT_EQ(mine, background_.at(x, y)) << x << "," << y;
            } else {
                EXPECT_LE(channelDistance(mine, theirs.at(x, y)), 1)
                    << x << "," << y << (footprint(x, y) == Footprint::Edge ? " (edge)" : "");
            }
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_P(RotatedSprite, any_split_into_boxes_composes_the_same_pixels) {
    const Canvas whole = composed({{0, 0, kW, kH}});
    std::mt19937 rng(11);
    for (int round = 0; round < 8; ++round) {
        // Cuts at random columns and rows, single-pixel strips included.
        std::vector<int> xs{0, kW}, ys{0, kH};
        for (int i = 0; i < 3; ++i) xs.push_back(int(rng() % kW)), ys.push_back(int(rng() % kH));
        ys.push_back(ys.back() + 1);
        std::sort(xs.begin(), xs.end()), std::sort(ys.begin(), ys.end());
        std::vector<PixelBox> boxes;
        for (size_t i = 0; i + 1 < xs.size(); ++i)
            for (size_t j = 0; j + 1 < ys.size(); ++j)
                boxes.push_back({xs[i], ys[j], xs[i + 1], std::min(kH, ys[j + 1])});
        EXPECT_EQ(composed(boxes).pixels, whole.pixels) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RotatedSprite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the sampler leaves to pixman: other operators, colour masks, the per-pixel blend, and
// axis-aligned scaling (pixman's fast path).
TEST(RotatedSpriteRouting, only_rotated_or_skewed_over_items_without_a_colour_mask_take_the_sampler) {
    const Canvas source = noise(40, 30, 3, false);
    const DrawItem turned = imageItem("", 40, 30, placed(48, 40, 30, 1, 1, kWhole));
    auto with = [&](auto change) {
        DrawItem item = turned;
        change(item);
        return item;
    };
    const struct {
        const char* name;
        DrawItem item;
        bool sampled;
    } routes[] = {
        {"turned", turned, true},
        {"turned, straight colour over", with([](DrawItem& i) {
             i.straightBlend = true;
             i.blend = {gl::ONE, gl::ONE_MINUS_SRC_ALPHA};
         }),
         true},
        {"additive", with([](DrawItem& i) { i.blend = BlendFunc::additive(); }), false},
        {"eraser", with([](DrawItem& i) { i.blend = BlendFunc::eraser(); }), false},
        {"colour-masked", with([](DrawItem& i) { i.colorMask = mask::R | mask::A; }), false},
        {"per-pixel blend", with([](DrawItem& i) {
             i.straightBlend = true;
             i.blend = {gl::DST_COLOR, gl::ZERO};
         }),
         false},
        {"scaled on the axes",
         with([](DrawItem& i) { i.transform = translate(10.5, 7.25) * scale(1.7, 1.3); }), false},
    };
    for (const auto& r : routes) {
        software::FrameBuilder builder;
        builder.reset(kW, kH);
        builder.addImage(source, kWhole, r.item, {});
        ASSERT_EQ(builder.items().size(), 1u) << r.name;
        EXPECT_EQ(software::drawsRotated(builder.items()[0]), r.sampled) << r.name;
    }
}

}  // namespace
}  // namespace engine::testing
