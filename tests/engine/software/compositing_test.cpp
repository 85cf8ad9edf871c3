// What the software renderer puts on a canvas: where transformed images land, how opacity,
// tint and the blend functions mix colours, and what clip, flips, source rects and colour
// masks change.
#include <gtest/gtest.h>
#include <pixman.h>

#include <random>

#include "engine/backends/software/software_renderer.h"
#include "renderer_test_support.h"

namespace engine::testing {
namespace {

// Each test gets its own fixture with these three images written anew. The assets are declared
// before the renderer, so they are constructed first and destroyed after it. One thread keeps
// banding out of these tests.
class Compositing : public ::testing::Test {
protected:
    void SetUp() override {
        assets.writePng("red.png", solidImage(40, 20, kRed));
        assets.writePng("halves.png", halvesImage(40, 20, kRed, kBlue));
        assets.writePng("topbottom.png", halvesImage(20, 40, kRed, kBlue, true));
    }
    TempAssets assets;
    SoftwareRenderer renderer{1};
};

struct Placement {
    const char* name;
    Affine transform;
};

// The second base supplies GetParam, so each Placement below becomes one test run on a fresh
// fixture.
class TransformedImage : public Compositing, public ::testing::WithParamInterface<Placement> {};

TEST_P(TransformedImage, lands_inside_its_transformed_bounding_box_and_fills_it) {
    const Affine t = GetParam().transform;
    Canvas canvas(256, 256);
    renderer.draw({imageItem("halves.png", 40, 20, t)}, canvas);

    const Rect box = t.applyToRect(Rect(0, 0, 40, 20));
    // The bounds start inverted. If nothing is painted they stay at plus and minus 1e9, and the
    // checks that the image reaches its box fail instead of passing unnoticed.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int row = 0; row < canvas.height; ++row) {
        for (int col = 0; col < canvas.width; ++col) {
            if (Canvas::alphaOf(canvas.at(col, row)) == 0) continue;
            // Canvas rows count from the top but points count from the bottom: on this 256 high
            // canvas row 255 has its centre at y 0.5 and row 0 at 255.5.
            float cx = col + 0.5f, cy = canvas.height - row - 0.5f;  // pixel centre in points
            x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
        }
    }
    // Soft (bilinear) edges reach at most about a pixel past the box; the corners reach it.
    const float slack = 1.5f;
    // These four checks keep the paint from leaving the box, and the four after them require it to
    // reach each side. Either set alone would accept a wrong size, the first an image too small
    // and the second one too large.
    EXPECT_GE(x0, box.minX() - slack);
    EXPECT_LE(x1, box.maxX() + slack);
    EXPECT_GE(y0, box.minY() - slack);
    EXPECT_LE(y1, box.maxY() + slack);
    EXPECT_LE(x0, box.minX() + slack);
    EXPECT_GE(x1, box.maxX() - slack);
    EXPECT_LE(y0, box.minY() + slack);
    EXPECT_GE(y1, box.maxY() - slack);

    // Local points well inside each half show that half's colour (orientation, y up).
    for (auto [u, v, colour] : {std::tuple{8.0f, 10.0f, kRed}, std::tuple{32.0f, 10.0f, kBlue},
                                std::tuple{5.0f, 4.0f, kRed}, std::tuple{35.0f, 16.0f, kBlue}}) {
        // The probe goes through the same transform as the image, so one table serves each
        // placement. Moved by (30, 40), local (8, 10) is read at (38, 50) and must be red, because
        // it lies left of the colour change at 20. A transform that put the box right but swapped
        // the halves would fail here.
        Vec2 p = t.apply({u, v});
        uint32_t got = pixelAt(canvas, int(std::floor(p.x)), int(std::floor(p.y)));
        EXPECT_LE(channelDistance(got, colour), 2) << "local (" << u << ", " << v << "): " << argbString(got);
    }
}

// The lambda makes each name the suffix of its test, so names must be unique and hold only
// letters, digits and underscores. As an example of the boxes, "scaled" turns 40 by 20 into 100 by
// 30 and fills x 20 to 120, y 30 to 60; "mirrored_by_negative_scale" runs left from 200 to 140.
INSTANTIATE_TEST_SUITE_P(
    Placements, TransformedImage,
    ::testing::Values(Placement{"moved", translate(30, 40)},
                      Placement{"scaled", translate(20, 30) * scale(2.5, 1.5)},
                      Placement{"shrunk", translate(100, 100) * scale(0.6, 0.7)},
                      Placement{"rotated_and_scaled", translate(128, 100) * rotate(30) * scale(1.5, 0.8)},
                      Placement{"quarter_turn", translate(140, 60) * rotate(90)},
                      Placement{"skewed_by_parent_scale", translate(120, 110) * scale(2, 0.7) * rotate(40)},
                      Placement{"mirrored_by_negative_scale", translate(200, 120) * scale(-1.5, 1.2)}),
    [](const auto& info) { return std::string(info.param.name); });

// Cases are filled in by position, so the order of the fields matters. The mask comes last and has
// a default, which lets cases that write all channels leave it out.
struct BlendCase {
    const char* name;
    uint32_t image;  // premultiplied source pixel
    float opacity;
    Color3B tint;
    BlendFunc blend;
    uint32_t before;    // target pixel
    uint32_t expected;  // within +-2 per channel
    uint8_t colorMask = mask::ALL;
};

class Blending : public Compositing, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blending, mixes_premultiplied_colours_as_the_blend_function_says) {
    const BlendCase& c = GetParam();
    // The case name also names the image file, so each case draws its own picture.
    const std::string file = std::string(c.name) + ".png";
    assets.writePng(file, solidImage(8, 8, c.image));
    Canvas canvas(32, 32, c.before);
    // The 8 by 8 image covers pixels 10 to 17 on both axes. The probe at (14, 14) is therefore
    // well inside it, while (2, 2) and (20, 14) lie outside.
    DrawItem item = imageItem(file, 8, 8, translate(10, 10));
    item.opacity = c.opacity;
    item.tint = c.tint;
    item.blend = c.blend;
    item.colorMask = c.colorMask;
    renderer.draw({item}, canvas);

    uint32_t inside = pixelAt(canvas, 14, 14);
    // Two steps per channel allow for rounding in the 8-bit products. The uncovered pixels are
    // compared exactly, since no arithmetic should reach them.
    EXPECT_LE(channelDistance(inside, c.expected), 2)
        << argbString(inside) << " expected " << argbString(c.expected);
    EXPECT_EQ(pixelAt(canvas, 2, 2), c.before) << "a pixel the image does not cover is untouched";
    EXPECT_EQ(pixelAt(canvas, 20, 14), c.before);
}

// The default tint has to leave colours unchanged; "opaque_over" relies on it by expecting pure
// red back.
constexpr Color3B kNoTint{};
// For premultiplied pixels this pair is expected to act as plain over. Multiplying the source by
// its alpha once more would darken it.
constexpr BlendFunc kSrcAlphaOver{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kOneOne{gl::ONE, gl::ONE};

// In "half_opacity_over" red gives 255 * 0.5 = 128 and blue keeps 127. In "src_alpha_pair_is_over"
// opacity turns alpha and green 128 into 64, so white keeps 191 and green returns to 255. In
// "alpha_only_over_keeps_the_straight_colour" alpha becomes 128 + 128 * 127 / 255 = 192; the old
// blue was 128 under alpha 128, fully saturated, so it becomes 192 too. With R and A in the mask,
// red is erased from 200 to 100 while green and blue keep their old 100 and 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blending,
    ::testing::Values(
        BlendCase{"opaque_over", kRed, 1, kNoTint, BlendFunc::normal(), kBlue, kRed},
        BlendCase{"half_opacity_over", kRed, 0.5f, kNoTint, BlendFunc::normal(), kBlue,
                  Canvas::argb(255, 128, 0, 127)},
        BlendCase{"half_alpha_over_white", Canvas::argb(128, 0, 128, 0), 1, kNoTint, BlendFunc::normal(),
                  kWhite, Canvas::argb(255, 127, 255, 127)},
        BlendCase{"half_alpha_over_transparent", Canvas::argb(128, 0, 128, 0), 1, kNoTint,
                  BlendFunc::normal(), 0, Canvas::argb(128, 0, 128, 0)},
        BlendCase{"src_alpha_pair_is_over", Canvas::argb(128, 0, 128, 0), 0.5f, kNoTint, kSrcAlphaOver,
                  kWhite, Canvas::argb(255, 191, 255, 191)},
        BlendCase{"unknown_pair_is_over", kRed, 1, kNoTint, {gl::DST_ALPHA, gl::ZERO}, kBlue, kRed},
        BlendCase{"tint_multiplies_colour",
                  kWhite,
                  1,
                  {255, 128, 0},
                  BlendFunc::normal(),
                  kBlue,
                  Canvas::argb(255, 255, 128, 0)},
        BlendCase{"tint_and_opacity",
                  Canvas::argb(255, 200, 200, 200),
                  0.5f,
                  {0, 255, 255},
                  BlendFunc::normal(),
                  kBlack,
                  Canvas::argb(255, 0, 100, 100)},
        BlendCase{"additive_adds", Canvas::argb(255, 100, 0, 30), 1, kNoTint, BlendFunc::additive(),
                  Canvas::argb(255, 100, 50, 30), Canvas::argb(255, 200, 50, 60)},
        BlendCase{"additive_saturates", Canvas::argb(255, 200, 0, 0), 1, kNoTint, kOneOne,
                  Canvas::argb(255, 100, 50, 0), Canvas::argb(255, 255, 50, 0)},
        BlendCase{"additive_on_transparent", Canvas::argb(128, 128, 64, 0), 1, kNoTint, BlendFunc::additive(),
                  0, Canvas::argb(128, 128, 64, 0)},
        BlendCase{"eraser_clears_where_opaque", kWhite, 1, kNoTint, BlendFunc::eraser(), kBlue, 0},
        BlendCase{"eraser_by_brush_alpha", Canvas::argb(128, 0, 0, 0), 1, kNoTint, BlendFunc::eraser(),
                  Canvas::argb(255, 200, 100, 0), Canvas::argb(127, 100, 50, 0)},
        BlendCase{"eraser_by_opacity", kBlack, 0.25f, kNoTint, BlendFunc::eraser(), kWhite,
                  Canvas::argb(191, 191, 191, 191)},
        // Alpha alone written: the colour keeps its straight value under the new alpha, so the
        // pixel stays validly premultiplied.
        BlendCase{"alpha_only_eraser_scales_the_colour_with_the_alpha", Canvas::argb(128, 0, 0, 0), 1,
                  kNoTint, BlendFunc::eraser(), Canvas::argb(255, 200, 100, 50),
                  Canvas::argb(127, 100, 50, 25), mask::A},
        BlendCase{"alpha_only_over_keeps_the_straight_colour", Canvas::argb(128, 128, 0, 0), 1, kNoTint,
                  BlendFunc::normal(), Canvas::argb(128, 0, 0, 128), Canvas::argb(192, 0, 0, 192), mask::A},
        BlendCase{"alpha_only_additive_keeps_the_straight_colour", Canvas::argb(100, 100, 0, 0), 1, kNoTint,
                  BlendFunc::additive(), Canvas::argb(100, 0, 50, 100), Canvas::argb(200, 0, 100, 200),
                  mask::A},
        BlendCase{"alpha_only_over_transparent_is_black", Canvas::argb(128, 128, 0, 0), 1, kNoTint,
                  BlendFunc::normal(), 0, Canvas::argb(128, 0, 0, 0), mask::A},
        BlendCase{"colour_and_alpha_mask_keeps_the_old_bits", Canvas::argb(128, 0, 0, 0), 1, kNoTint,
                  BlendFunc::eraser(), Canvas::argb(255, 200, 100, 50), Canvas::argb(127, 100, 100, 50),
                  mask::R | mask::A}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compositing, a_clip_rect_limits_drawing_to_it) {
    assets.writePng("big.png", solidImage(64, 64, kGreen));
    Canvas canvas(64, 64, kBlack);
    // The image fills the whole canvas, so the clip alone decides which pixels turn green.
    DrawItem item = imageItem("big.png", 64, 64, Affine::identity());
    item.clip = Rect(10, 20, 16, 8);
    renderer.draw({item}, canvas);
    int green = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The clip is half-open and counts y from the bottom: a width of 16 from x 10 takes in
            // pixels 10 to 25, and a height of 8 from y 20 takes in 20 to 27. Its edges are whole
            // points, so the comparison can be exact.
            bool inClip = x >= 10 && x < 26 && y >= 20 && y < 28;
            EXPECT_EQ(pixelAt(canvas, x, y), inClip ? kGreen : kBlack) << x << "," << y;
            green += pixelAt(canvas, x, y) == kGreen;
        }
    }
    EXPECT_EQ(green, 16 * 8);
}

// The probes are points measured from the bottom-left of the image's place, and that place does
// not move with the flip; only the colours found there change.
struct FlipCase {
    const char* name;
    const char* file;
    bool flipX, flipY;
    Vec2 probeA, probeB;  // local points
    uint32_t atA, atB;
};

class Flipping : public Compositing, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(Flipping, mirrors_the_image_inside_its_place) {
    const FlipCase& c = GetParam();
    Canvas canvas(64, 64);
    // The size has to match the file, 40 by 20 for halves.png and 20 by 40 for the other. Wrapping
    // one side in std::string compares the text, where two char pointers would compare addresses.
    DrawItem item = imageItem(c.file, c.file == std::string("halves.png") ? 40 : 20,
                              c.file == std::string("halves.png") ? 20 : 40, translate(10, 10));
    item.flipX = c.flipX;
    item.flipY = c.flipY;
    renderer.draw({item}, canvas);
    // Adding 10 undoes the translation: local (2, 5) is read at canvas pixel (12, 15).
    EXPECT_EQ(pixelAt(canvas, 10 + int(c.probeA.x), 10 + int(c.probeA.y)), c.atA);
    EXPECT_EQ(pixelAt(canvas, 10 + int(c.probeB.x), 10 + int(c.probeB.y)), c.atB);
    EXPECT_EQ(pixelAt(canvas, 9, 9), 0u) << "the flipped image stays in its place";
}

// Each picture changes colour along one axis only. A vertical flip of halves.png must therefore
// leave both probes as they were, while flip_x swaps them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flipping,
    ::testing::Values(FlipCase{"unflipped", "halves.png", false, false, {2, 5}, {37, 5}, kRed, kBlue},
                      FlipCase{"flip_x", "halves.png", true, false, {2, 5}, {37, 5}, kBlue, kRed},
                      FlipCase{
                          "flip_y_keeps_left_right", "halves.png", false, true, {2, 5}, {37, 5}, kRed, kBlue},
                      // The image's top rows are red: with y up, they show at the top.
                      FlipCase{"top_is_up", "topbottom.png", false, false, {5, 37}, {5, 2}, kRed, kBlue},
                      FlipCase{"flip_y", "topbottom.png", false, true, {5, 37}, {5, 2}, kBlue, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compositing, a_source_rect_picks_its_part_counting_from_the_bottom_left) {
    // Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
    Canvas sheet(20, 20);
    // Here y is a sheet row counted from the top, whereas a source rectangle counts from the
    // bottom: Rect(0, 0, 10, 10) picks rows 10 to 19, which are blue on the left.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            sheet.at(x, y) = y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite);
    assets.writePng("sheet.png", sheet);
    for (auto [source, colour] :
         {std::pair{Rect(0, 0, 10, 10), kBlue}, std::pair{Rect(10, 0, 10, 10), kWhite},
          std::pair{Rect(0, 10, 10, 10), kRed}, std::pair{Rect(10, 10, 10, 10), kGreen}}) {
        Canvas canvas(32, 32);
        // The 10 by 10 part doubled from (4, 4) fills pixels 4 to 23 on both axes, the range the
        // loops check.
        DrawItem item = imageItem("sheet.png", 10, 10, translate(4, 4) * scale(2, 2));
        item.source = source;
        renderer.draw({item}, canvas);
        // Scaled up, the part's edges do not pick up its neighbours in the sheet.
        for (int y = 4; y < 24; ++y)
            for (int x = 4; x < 24; ++x) ASSERT_EQ(pixelAt(canvas, x, y), colour) << x << "," << y;
        // 20 * 20 = 400 pixels also means that no soft edge spills outside the square.
        EXPECT_EQ(paintedPixels(canvas), 400);
    }
}

TEST_F(Compositing, a_canvas_draws_like_an_image_with_its_top_row_up) {
    Canvas texture = halvesImage(16, 16, kRed, kGreen, true);
    Canvas canvas(32, 32);
    DrawItem item;
    item.kind = DrawItem::Kind::Canvas;
    item.canvas = &texture;
    item.source = Rect(0, 0, 16, 16);
    item.transform = translate(8, 8);
    renderer.draw({item}, canvas);
    // The 16 high texture stands at y 8 to 23, so y 21 falls in its upper half, red, and y 10 in
    // its lower half, green.
    EXPECT_EQ(pixelAt(canvas, 10, 21), kRed);
    EXPECT_EQ(pixelAt(canvas, 10, 10), kGreen);
    EXPECT_EQ(paintedPixels(canvas), 256);
}

TEST_F(Compositing, a_solid_fills_its_rect_and_a_rotated_solid_its_turned_rect) {
    Canvas canvas(64, 64, kWhite);
    DrawItem fade;
    fade.kind = DrawItem::Kind::Solid;
    fade.source = Rect(0, 0, 64, 32);
    fade.tint = {0, 0, 0};
    fade.opacity = 0.5f;
    renderer.draw({fade}, canvas);
    // Black at half opacity leaves white with 255 * 0.5, about 127, and the target stays opaque.
    // The solid is 32 high, so the pixel at y 40 next is above it.
    EXPECT_LE(channelDistance(pixelAt(canvas, 5, 5), Canvas::argb(255, 127, 127, 127)), 2);
    EXPECT_EQ(pixelAt(canvas, 5, 40), kWhite);

    Canvas turned(64, 64);
    DrawItem square;
    square.kind = DrawItem::Kind::Solid;
    // For a solid the source is the local rectangle itself. Starting it at -10 puts its centre on
    // the origin, so the rotation turns the square in place around (32, 32).
    square.source = Rect(-10, -10, 20, 20);
    square.tint = {255, 0, 0};
    square.transform = translate(32, 32) * rotate(45);
    renderer.draw({square}, turned);
    EXPECT_EQ(pixelAt(turned, 32, 32), kRed);
    // The corner reaches 10 * sqrt(2), about 14.1, above the centre. The farthest point of this
    // pixel is offset by (1, 13), whose sum 14 is still within the diamond, so it is covered fully
    // and can be compared exactly.
    EXPECT_EQ(pixelAt(turned, 32, 44), kRed) << "a corner points up";
    EXPECT_EQ(pixelAt(turned, 43, 43), 0u) << "the unrotated corner is empty";
    double covered = 0;  // anti-aliased edges count by their coverage
    for (uint32_t p : turned.pixels) covered += Canvas::alphaOf(p) / 255.0;
    // Turning keeps the area of 20 * 20 = 400, so the alphas must add up to it within one percent,
    // even though no single edge pixel is predictable here.
    EXPECT_NEAR(covered, 400, 4);
}

TEST_F(Compositing, a_colour_mask_writes_only_its_channels) {
    Canvas canvas(16, 16, Canvas::argb(255, 10, 20, 30));
    DrawItem item = imageItem("red.png", 40, 20, Affine::identity());
    // Red has no green, so the green channel falls from 20 to 0 and alpha stays 255; red 10 and
    // blue 30 are outside the mask and keep their values.
    item.colorMask = mask::G | mask::A;
    renderer.draw({item}, canvas);
    EXPECT_EQ(pixelAt(canvas, 3, 3), Canvas::argb(255, 10, 0, 30));
}

TEST_F(Compositing, degenerate_or_far_off_transforms_draw_nothing_and_do_not_crash) {
    const double nan = std::nan("");
    // In order: a flattened x axis, a matrix with determinant 1 * 4 - 2 * 2 = 0, a NaN, a place
    // far away, a size near zero, and an enormous image that does overlap the canvas.
    const Affine cases[] = {scale(0, 1),          {1, 2, 2, 4, 0, 0},
                            {nan, 0, 0, 1, 0, 0}, translate(1e12, -1e12),
                            scale(1e-9, 1e-9),    translate(-5e8, 3) * scale(1e9, 1e9)};
    for (const Affine& t : cases) {
        Canvas canvas(16, 16, kBlack);
        DrawItem image = imageItem("red.png", 40, 20, t);
        DrawItem solid = image;
        solid.kind = DrawItem::Kind::Solid;
        DrawItem nanSource = image;
        nanSource.source = Rect(float(nan), 0, 4, 4);
        renderer.draw({image, solid, nanSource}, canvas);
        // The pixels are compared for the zero, NaN, far-off and tiny cases; the other two only
        // have to get through the draw. NaN needs its own test because each ordered comparison
        // with it is false.
        if (t.a == 0 || std::isnan(t.a) || t.tx > 1e6 || t.a < 1e-6) {
            EXPECT_EQ(canvas.pixels, Canvas(16, 16, kBlack).pixels);
        }
    }
}

// Whole-pixel eraser stamps are not drawn through pixman; what they take away is checked
// against pixman's own destination-out, pixel for pixel, for brushes of every alpha,
// opacities, parts of the brush and stamps hanging over the canvas edges.
TEST_F(Compositing, a_whole_pixel_eraser_stamp_takes_away_exactly_what_pixman_destination_out_does) {
    std::mt19937 rng(99);
    assets.writePng("brush.png", randomPremultiplied(13, 11, 98));
    const Canvas& brush = *renderer.image("brush.png");  // as decoded, which is what is drawn

    Canvas canvas = randomPremultiplied(61, 47, 97);
    const Canvas before = canvas;
    Canvas expected = canvas;
    // Pixman works directly in the memory it is given, so the composites below change
    // expected.pixels itself, and that vector must not be resized while the image exists. The last
    // argument is the row stride in bytes, four per pixel.
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, expected.width, expected.height,
                                                    expected.pixels.data(), expected.width * 4);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, brush.width, brush.height,
                                 const_cast<uint32_t*>(brush.pixels.data()), brush.width * 4);
    DrawList stamps;
    // The last part reaches past the brush's right and top edges, where nothing is erased.
    const Rect parts[] = {Rect(0, 0, 13, 11), Rect(2, 1, 8, 7), Rect(0, 3, 5, 8), Rect(8, 5, 10, 9)};
    const float opacities[] = {1.0f, 0.6f, 0.25f, 0.93f};
    for (int i = 0; i < 40; ++i) {
        const Rect part = parts[i % 4];
        // x runs from -10 to 64 and y from -10 to 50 on a 61 by 47 canvas, so stamps hang over
        // each edge and a few may miss the canvas entirely.
        const int x = int(rng() % 75) - 10, y = int(rng() % 61) - 10;
        DrawItem stamp = imageItem("brush.png", part.size.width, part.size.height, translate(x, y));
        stamp.source = part;
        stamp.blend = BlendFunc::eraser();
        // The part changes with each stamp and the opacity with every fourth, so 16 stamps go
        // through all 16 pairs and 40 stamps meet each pair at least twice.
        stamp.opacity = opacities[i / 4 % 4];
        stamps.push_back(stamp);

        // The same stamp by pixman: rows from the top, the part's top row first.
        const uint16_t alpha = uint16_t(std::lround(stamp.opacity * 65535.0));
        // The mask carries opacity as a 16-bit alpha; 0.6 becomes 39321. Full opacity needs no
        // mask, and the null pointer is then skipped at the unref.
        const pixman_color_t opacity{0, 0, 0, alpha};
        pixman_image_t* mask = alpha == 0xffff ? nullptr : pixman_image_create_solid_fill(&opacity);
        const int w = int(part.size.width), h = int(part.size.height);
        // Both y values are turned from bottom-up to top-down: a stamp at y 5 with height 11
        // starts at row 47 - 5 - 11 = 31. For the part that overhangs the brush the source row is
        // 11 - 14 = -3, and pixman reads transparent pixels outside an image that does not repeat.
        pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, mask, dest, int(part.minX()),
                                 brush.height - int(part.maxY()), 0, 0, x, expected.height - y - h, w, h);
        if (mask) pixman_image_unref(mask);
    }
    pixman_image_unref(src);
    pixman_image_unref(dest);

    // The stamps overlap, so the 8-bit result of one is the input of the next. The order must
    // match the pixman loop, and a single rounding difference could be carried on by later stamps.
    renderer.draw(stamps, canvas);
    size_t differing = 0;
    for (size_t i = 0; i < canvas.pixels.size(); ++i) differing += canvas.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0u);
    // Without this, a draw and a reference that both erased nothing would pass.
    EXPECT_NE(canvas.pixels, before.pixels);
}

}  // namespace
}  // namespace engine::testing
