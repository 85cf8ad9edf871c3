// Labels through FreeType: measured and drawn pixels, alignment inside fixed dimensions, and
// the fallback font for a missing font file.
#include <gtest/gtest.h>

#include "engine/backends/software/software_renderer.h"
#include "renderer_test_support.h"

namespace engine::testing {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Sets only the kind, text, style and transform; the remaining fields keep the defaults of
// DrawItem. A test that needs a colour sets item.tint afterwards.
DrawItem textItem(const std::string& text, const TextStyle& style, Affine transform) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = text;
    item.style = style;
    item.transform = transform;
    return item;
}

// The style names its font relative to the temporary assets, and that font is a copy of
// DejaVuSans.ttf. The fallback is the same typeface, so a test can demand equal sizes and equal
// pixels from the two routes.
class Text : public ::testing::Test {
protected:
    // copy_file throws when the source is absent or the target already exists, so these tests need
    // the DejaVu fonts installed at the path above and a fresh asset directory for each test.
    void SetUp() override {
        std::filesystem::copy_file(kDejaVu, assets.path("Game Font.ttf"));
        style.fontFile = "Game Font.ttf";
        style.fontSize = 24;
    }
    TempAssets assets;
    TraceRecorder trace;
    SoftwareRenderer renderer{1};
    TextStyle style;
};

TEST_F(Text, a_label_is_measured_and_drawn_in_its_tint) {
    Size size = renderer.textSize(style, "Hello");
    EXPECT_GT(size.width, 40);
    EXPECT_LT(size.width, 100);
    EXPECT_GT(size.height, 20);
    EXPECT_LT(size.height, 40);
    // The factor is 1.8 rather than 2 because two lines need not measure exactly twice one line;
    // it still fails if the line break is ignored.
    EXPECT_GT(renderer.textSize(style, "Hello\nHello").height, size.height * 1.8f);
    EXPECT_EQ(renderer.textSize(style, ""), Size());

    Canvas canvas(128, 64);
    DrawItem item = textItem("Hello", style, translate(10, 10));
    item.tint = {255, 0, 0};
    renderer.draw({item}, canvas);
    int red = 0;
    for (uint32_t p : canvas.pixels) {
        // Pixels are premultiplied, so a pure red tint is stored with red equal to alpha and green
        // at 0: an edge pixel at alpha 128 has red 128. Untouched pixels carry no colour to check
        // and are skipped.
        if (Canvas::alphaOf(p) == 0) continue;
        EXPECT_EQ(Canvas::redOf(p), Canvas::alphaOf(p)) << "painted in the tint";
        EXPECT_EQ(Canvas::greenOf(p), 0);
        // Adds 1 for a fully covered pixel and 0 for a soft edge, so the later check on red shows
        // that the strokes have solid cores.
        red += Canvas::alphaOf(p) == 255;
    }
    EXPECT_GT(paintedPixels(canvas), 100);
    EXPECT_GT(red, 20);
    // Ink stays inside the label's box.
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 128; ++col) {
            if (Canvas::alphaOf(canvas.at(col, row)) == 0) continue;
            // Takes the centre of the pixel and turns the row over, because row 0 is the top of
            // the canvas while points count upwards: row 0 gives y = 63.5 and row 63 gives y =
            // 0.5.
            float x = col + 0.5f, y = 64 - row - 0.5f;
            EXPECT_TRUE(x >= 10 && x <= 10 + size.width && y >= 10 && y <= 10 + size.height) << x << "," << y;
        }
}

TEST_F(Text, a_missing_font_file_falls_back_to_dejavu_and_is_reported_once) {
    TextStyle missing = style;
    missing.fontFile = "fonts/No Such Font.ttf";
    // Equal sizes are expected because the fallback and the copied file hold the same font.
    EXPECT_EQ(renderer.textSize(missing, "Salon"), renderer.textSize(style, "Salon"));
    EXPECT_EQ(renderer.fontPathFor(missing.fontFile), kDejaVu);
    EXPECT_EQ(renderer.fontPathFor(style.fontFile), assets.path("Game Font.ttf"));

    Canvas withFallback(128, 48), withFile(128, 48);
    renderer.draw({textItem("Salon", missing, translate(4, 4))}, withFallback);
    renderer.draw({textItem("Salon", style, translate(4, 4))}, withFile);
    EXPECT_GT(paintedPixels(withFallback), 100);
    EXPECT_EQ(withFallback.pixels, withFile.pixels);
    // The missing file has been asked for by textSize, fontPathFor and draw by now, yet only one
    // trace entry may exist.
    EXPECT_EQ(trace.count("missing-asset", "file", "fonts/No Such Font.ttf"), 1);
}

TEST_F(Text, an_unreadable_font_file_falls_back_too) {
    // The file exists but its four bytes are no font, so checking that the path exists is not
    // enough to choose the fallback.
    assets.writeBytes("broken.ttf", {'n', 'o', 'p', 'e'});
    TextStyle broken = style;
    broken.fontFile = "broken.ttf";
    EXPECT_EQ(renderer.fontPathFor("broken.ttf"), kDejaVu);
    EXPECT_GT(renderer.textSize(broken, "Salon").width, 0);
    EXPECT_EQ(trace.count("missing-asset", "file", "broken.ttf"), 1);
}

TEST_F(Text, renderers_made_one_after_another_each_draw_their_own_font) {
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", assets.path("serif.ttf"));
    TextStyle serif = style;
    serif.fontFile = "serif.ttf";
    // Each call builds its own renderer and destroys it on return, so consecutive calls exercise
    // the release of one renderer's fonts before the next loads its own. The pixels are returned
    // by value and outlive both canvas and renderer.
    auto drawn = [&](const TextStyle& s) {
        SoftwareRenderer own(2);
        Canvas canvas(128, 48);
        own.draw({textItem("Salon", s, translate(4, 4))}, canvas);
        return canvas.pixels;
    };
    // Fonts released with one renderer must not leak their glyphs into the next.
    const auto sans = drawn(style);
    const auto serifPixels = drawn(serif);
    EXPECT_NE(sans, serifPixels);
    // The second round draws each font after the other has been used; a glyph carried over would
    // change these pixels.
    EXPECT_EQ(drawn(style), sans);
    EXPECT_EQ(drawn(serif), serifPixels);
}

struct AlignCase {
    const char* name;
    TextAlignH h;
    TextAlignV v;
    // For the centred case all four are true, since the ink straddles column 120 and row 60.
    bool inkLeft, inkRight, inkTop, inkBottom;  // which halves of the box hold ink
};

// Takes the parameter through WithParamInterface because Text already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class Alignment : public Text, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, places_the_text_inside_its_dimensions) {
    const AlignCase& c = GetParam();
    style.alignH = c.h;
    style.alignV = c.v;
    style.dimensions = Size(240, 120);
    // With both dimensions fixed, the size reported is the box itself and not the extent of the
    // ink.
    EXPECT_EQ(renderer.textSize(style, "ab"), Size(240, 120));
    Canvas canvas(240, 120);
    renderer.draw({textItem("ab", style, Affine::identity())}, canvas);
    bool left = false, right = false, top = false, bottom = false;
    for (int row = 0; row < 120; ++row)
        for (int col = 0; col < 240; ++col) {
            // The box fills the canvas, so its halves meet at column 120 and row 60. A pixel with
            // any alpha counts as ink, however faint.
            if (Canvas::alphaOf(canvas.at(col, row)) == 0) continue;
            (col < 120 ? left : right) = true;
            (row < 60 ? top : bottom) = true;
        }
    EXPECT_EQ(left, c.inkLeft);
    EXPECT_EQ(right, c.inkRight);
    EXPECT_EQ(top, c.inkTop);
    EXPECT_EQ(bottom, c.inkBottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, Alignment,
                         ::testing::Values(AlignCase{"left_top", TextAlignH::Left, TextAlignV::Top, true,
                                                     false, true, false},
                                           AlignCase{"right_bottom", TextAlignH::Right, TextAlignV::Bottom,
                                                     false, true, false, true},
                                           AlignCase{"center_center", TextAlignH::Center, TextAlignV::Center,
                                                     true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Text, a_long_line_wraps_inside_a_fixed_width) {
    // A height of 0 leaves the height to the text: the width stays 120 while the height grows with
    // the wrapped lines.
    style.dimensions = Size(120, 0);
    Size wrapped = renderer.textSize(style, "lipstick blush mascara");
    EXPECT_EQ(wrapped.width, 120);
    EXPECT_GT(wrapped.height, renderer.textSize(style, "lipstick").height * 1.8f);
}

}  // namespace
}  // namespace engine::testing
