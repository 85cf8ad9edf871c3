// Scaled and sub-pixel eraser stamps: each is moved to the nearest whole pixel and erases what
// pixman's bilinear destination-out takes away there, with its brush resampled once and kept,
// and the kept brush follows its source when the source's pixels change.
#include <gtest/gtest.h>
#include <pixman.h>

#include <optional>

#include "engine/backends/software/software_renderer.h"
#include "renderer_test_support.h"

namespace engine::testing {
namespace {

constexpr int kCanvasW = 64, kCanvasH = 48;

// x and y place the bottom-left corner of the scaled part in canvas points, and sx and sy stretch
// it. Cases are filled in by position, so the field order matters.
struct Stamp {
    const char* name;
    Rect part;  // of the brush, y up
    double x, y, sx, sy;
    bool flipX = false;
    float opacity = 1;
    std::optional<Rect> clip;  // whole points
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const Stamp& s, std::ostream* os) {
    *os << s.name;
}

DrawItem stampItem(const std::string& file, const Stamp& s) {
    DrawItem item =
        imageItem(file, s.part.size.width, s.part.size.height, translate(s.x, s.y) * scale(s.sx, s.sy));
    item.source = s.part;
    item.flipX = s.flipX;
    item.opacity = s.opacity;
    item.clip = s.clip;
    item.blend = BlendFunc::eraser();
    return item;
}

// What pixman's bilinear destination-out takes away with stamp `s` whose top-left corner is
// moved to the nearest pixel corner: the brush part stretched over the pixels whose centres it
// covers there, clamped at its edges.
void eraseAsPixmanAtRoundedPosition(const Canvas& brush, const Stamp& s, Canvas& target) {
    // The top edge, not y, is what gets rounded. A 24 high stamp at y 20.7 has its top at 48 -
    // 44.7 = 3.3 and goes to row 3. Adding 0.5 and flooring sends halves up, so x 5.5 becomes 6.
    const double w = s.part.size.width * s.sx, h = s.part.size.height * s.sy;
    const double left = s.x, top = target.height - (s.y + h);
    const int x0 = int(std::floor(left + 0.5)), y0 = int(std::floor(top + 0.5));
    // Pixel k is covered when its centre k + 0.5 lies inside the size, which gives ceil(w - 0.5)
    // pixels: 21.6 wide covers 22. The small 1e-4 keeps a size such as 21.5 at 21 if
    // floating-point error lands it slightly above.
    int bx0 = x0, by0 = y0, bx1 = x0 + int(std::ceil(w - 0.5 - 1e-4)),
        by1 = y0 + int(std::ceil(h - 0.5 - 1e-4));
    if (s.clip) {
        const Rect& c = *s.clip;
        bx0 = std::max(bx0, int(c.minX())), bx1 = std::min(bx1, int(c.maxX()));
        // The clip is flipped to rows as well: y 16 to 28 on the 48 high canvas becomes rows 20 to
        // 32.
        by0 = std::max(by0, target.height - int(c.maxY())),
        by1 = std::min(by1, target.height - int(c.minY()));
    }
    bx0 = std::max(bx0, 0), by0 = std::max(by0, 0);
    bx1 = std::min(bx1, target.width), by1 = std::min(by1, target.height);
    if (bx1 <= bx0 || by1 <= by0) return;

    const int pw = int(s.part.size.width), ph = int(s.part.size.height);
    // The view starts at the part's top-left pixel but keeps the full brush stride. Pixman thus
    // sees the part as a whole image, and its edge clamping repeats the part's own border instead
    // of blending in neighbouring brush pixels.
    const uint32_t* view = brush.pixels.data() +
                           size_t(brush.height - int(s.part.maxY())) * size_t(brush.width) +
                           size_t(s.part.minX());
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, pw, ph, const_cast<uint32_t*>(view), brush.width * 4);
    pixman_f_transform f{};
    // Pixman's transform leads from target to source: pixel x reads (x - x0) / sx. Mirrored, it
    // reads pw - (x - x0) / sx, so the left edge x0 samples the right end of the part.
    f.m[0][0] = (s.flipX ? -1 : 1) / s.sx, f.m[0][2] = s.flipX ? pw + x0 / s.sx : -x0 / s.sx;
    f.m[1][1] = 1 / s.sy, f.m[1][2] = -y0 / s.sy;
    f.m[2][2] = 1;
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    const pixman_color_t alpha{0, 0, 0, uint16_t(std::lround(s.opacity * 65535.0))};
    pixman_image_t* mask = s.opacity < 1 ? pixman_image_create_solid_fill(&alpha) : nullptr;
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width, target.height,
                                                    target.pixels.data(), target.width * 4);
    // The source origin equals the target origin because the transform already expects canvas
    // coordinates. Cutting the box by the clip or the canvas therefore does not shift which brush
    // pixels are read.
    pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, mask, dest, bx0, by0, 0, 0, bx0, by0, bx1 - bx0,
                             by1 - by0);
    pixman_image_unref(dest);
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
}

class EraserStamps : public ::testing::Test {
protected:
    void SetUp() override {
        assets.writePng("brush.png", randomPremultiplied(8, 8, 5));
        // The pointer refers to the renderer's own image, so the reference erases with the same
        // decoded pixels. The fatal assertion after it keeps the test body from running with a
        // null brush.
        brush = renderer.image("brush.png");  // as decoded, which is what is drawn
        ASSERT_NE(brush, nullptr);
    }
    TempAssets assets;
    SoftwareRenderer renderer{1};
    const Canvas* brush = nullptr;
};

class ScaledEraserStamp : public EraserStamps, public ::testing::WithParamInterface<Stamp> {};

TEST_P(ScaledEraserStamp, erases_what_pixman_bilinear_destination_out_does_at_the_rounded_position) {
    const Stamp& s = GetParam();
    const Canvas before = randomPremultiplied(kCanvasW, kCanvasH, 11);
    Canvas canvas = before, expected = before;
    renderer.draw({stampItem("brush.png", s)}, canvas);
    eraseAsPixmanAtRoundedPosition(*brush, s, expected);
    EXPECT_NE(expected.pixels, before.pixels) << "the stamp erases something";
    // One step per channel is allowed for resampling and rounding, unlike the whole-pixel stamps,
    // which must match pixman exactly.
    EXPECT_LE(largestDifference(canvas, expected), 1);
}

// This has to be defined above the case table, which copies it during static initialisation in the
// order of the file.
const Rect kWhole(0, 0, 8, 8);

// "hanging_over_the_edges" goes to column -6 and row -15 with 24 pixels each way, so only columns
// 0 to 17 and rows 0 to 8 are left on the canvas.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledEraserStamp,
    ::testing::Values(Stamp{"three_times_at_sub_pixel_spots", kWhole, 10.3, 20.7, 3, 3, false, 1, {}},
                      Stamp{"uneven_scale_and_halves", kWhole, 5.5, 7.49, 2.7, 2.2, false, 1, {}},
                      Stamp{"shrunk", kWhole, 30.25, 12.8, 0.6, 0.7, false, 1, {}},
                      Stamp{"mirrored", kWhole, 20.6, 5.1, 3, 3, true, 1, {}},
                      Stamp{"faded", kWhole, 40.4, 30.45, 2, 2, false, 0.6f, {}},
                      Stamp{"part_of_the_brush", Rect(2, 1, 5, 6), 12.2, 9.9, 3, 3, false, 1, {}},
                      Stamp{"hanging_over_the_edges", kWhole, -6.3, 38.6, 3, 3, false, 1, {}},
                      Stamp{"clipped", kWhole, 22.4, 14.6, 3, 3, false, 1, Rect(26, 16, 10, 12)}),
    [](const auto& info) { return std::string(info.param.name); });

// More brush sizes in one draw than the renderer keeps between draws: each stamp still erases
// with its own, in the draw that drops them and in the next.
TEST_F(EraserStamps, a_stroke_of_many_brush_sizes_erases_each_at_its_own_size) {
    std::vector<Stamp> stamps;
    DrawList stroke;
    for (int i = 0; i < 40; ++i) {
        // The scales run from 1.2 to 3.15, so no two of the 40 stamps share a size.
        const double k = 1.2 + 0.05 * i;
        stamps.push_back({"", kWhole, 2.3 + 1.4 * i, 4.6 + 0.7 * i, k, k, false, 1, {}});
        stroke.push_back(stampItem("brush.png", stamps.back()));
    }
    Canvas expected = randomPremultiplied(kCanvasW, kCanvasH, 3);
    for (const Stamp& s : stamps) eraseAsPixmanAtRoundedPosition(*brush, s, expected);
    // The second draw starts from the same seeded pixels but with whatever the first left in the
    // renderer, so a brush kept under the wrong size would show up here.
    for (int round = 0; round < 2; ++round) {
        Canvas canvas = randomPremultiplied(kCanvasW, kCanvasH, 3);
        renderer.draw(stroke, canvas);
        EXPECT_LE(largestDifference(canvas, expected), 1) << "draw " << round;
    }
}

TEST_F(EraserStamps, a_resampled_brush_follows_its_source_when_the_pixels_change) {
    const Stamp s{"", kWhole, 10.3, 8.6, 3, 3, false, 1, {}};
    // Each call starts on a new white canvas, so the result depends only on the renderer and the
    // item.
    auto erased = [&](SoftwareRenderer& r, const DrawItem& item) {
        Canvas c(kCanvasW, kCanvasH, kWhite);
        r.draw({item}, c);
        return c;
    };

    // An image registered again under its name.
    std::vector<std::vector<uint8_t>> brushes;
    // Both versions are read into memory at once, because the second PNG overwrites the first
    // under the same file name.
    for (uint32_t seed : {21u, 22u}) {
        assets.writePng("next.png", randomPremultiplied(8, 8, seed));
        brushes.push_back(assets.readBytes("next.png"));
    }
    // Going back to the first brush also catches a resampled copy that survives from an earlier
    // registration. The fresh renderer has seen no other brush, so it gives the right answer each
    // time.
    for (int i : {0, 1, 0}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(renderer.addImageFromPng("brush", brushes[size_t(i)]));
        SoftwareRenderer fresh(1);
        ASSERT_TRUE(fresh.addImageFromPng("brush", brushes[size_t(i)]));
        EXPECT_EQ(erased(renderer, stampItem("brush", s)).pixels,
                  erased(fresh, stampItem("brush", s)).pixels);
    }

    // A canvas (a render texture) whose pixels change between draws.
    Canvas texture = randomPremultiplied(8, 8, 31);
    DrawItem item = stampItem("", s);
    item.kind = DrawItem::Kind::Canvas;
    item.canvas = &texture;
    const Canvas first = erased(renderer, item);
    // The assignment changes the pixels inside the same Canvas object, so the pointer in the item
    // stays equal and cannot by itself reveal the change.
    texture = randomPremultiplied(8, 8, 32);
    SoftwareRenderer fresh(1);
    const Canvas second = erased(renderer, item);
    EXPECT_EQ(second.pixels, erased(fresh, item).pixels);
    // The two textures must erase differently, or a stale brush would have passed the comparison
    // above.
    EXPECT_NE(second.pixels, first.pixels);
}

}  // namespace
}  // namespace engine::testing
