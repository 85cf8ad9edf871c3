// How the software renderer loads and saves images: sizes from asset files and PNG bytes,
// missing or damaged files reported and drawn as nothing, PNG output that keeps alpha.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/backends/software/software_renderer.h"
#include "renderer_test_support.h"

namespace engine::testing {
namespace {

TEST(ImageAssets, an_image_size_comes_from_its_file) {
    TempAssets assets;
    std::filesystem::create_directories(assets.path("sizes"));
    assets.writePng("sizes/button one.png", solidImage(37, 19, kRed));
    SoftwareRenderer renderer(1);
    auto size = renderer.imageSize("sizes/button one.png");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, Size(37, 19));
    // Cached: the file may go away once decoded.
    std::filesystem::remove(assets.path("sizes/button one.png"));
    EXPECT_EQ(renderer.imageSize("sizes/button one.png"), Size(37, 19));
}

struct BadImage {
    const char* name;
    enum { Missing, Garbage, Truncated, Empty, Fifo, Oversized } kind;
};

class UnreadableImage : public ::testing::TestWithParam<BadImage> {};

TEST_P(UnreadableImage, is_reported_once_and_draws_nothing) {
    TempAssets assets;
    TraceRecorder trace;
    const std::string file = std::string("bad-") + GetParam().name + ".png";
    assets.writePng("good.png", solidImage(64, 64, kGreen));
    std::vector<uint8_t> good = assets.readBytes("good.png");
    switch (GetParam().kind) {
        case BadImage::Missing:
            break;
        case BadImage::Garbage:
            assets.writeBytes(file, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
            break;
        case BadImage::Truncated:
            assets.writeBytes(file, {good.begin(), good.begin() + long(good.size() / 2)});
            break;
        case BadImage::Empty:
            assets.writeBytes(file, {});
            break;
        case BadImage::Fifo:
            // Opening it for reading would wait for a writer for ever.
            ASSERT_EQ(mkfifo(assets.path(file).c_str(), 0644), 0);
            break;
        case BadImage::Oversized: {
            // A well-formed header (its checksum fixed) declaring 8193 x 20000 pixels.
            std::vector<uint8_t> png = good;
            const uint8_t size[8] = {0, 0, 0x20, 0x01, 0, 0, 0x4e, 0x20};
            std::copy(size, size + 8, png.begin() + 16);
            uLong crc = crc32(0, png.data() + 12, 17);
            for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
            assets.writeBytes(file, png);
            break;
        }
    }

    SoftwareRenderer renderer(1);
    EXPECT_FALSE(renderer.imageSize(file).has_value());
    Canvas canvas(32, 32, kBlue);
    renderer.draw({imageItem(file, 64, 64, Affine::identity())}, canvas);
    renderer.draw({imageItem(file, 64, 64, Affine::identity())}, canvas);
    EXPECT_EQ(canvas.pixels, Canvas(32, 32, kBlue).pixels);
    EXPECT_EQ(trace.count("missing-asset", "file", file), 1);
    const bool missing = GetParam().kind == BadImage::Missing;
    EXPECT_EQ(trace.count("log", "text", "missing asset: \"" + file), missing ? 1 : 0);
    EXPECT_EQ(trace.count("log", "text", "unreadable asset: \"" + file), missing ? 0 : 1);
    EXPECT_EQ(trace.count("log", "text", "declares 8193 x 20000 pixels; refused"),
              GetParam().kind == BadImage::Oversized ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableImage,
                         ::testing::Values(BadImage{"missing", BadImage::Missing},
                                           BadImage{"garbage", BadImage::Garbage},
                                           BadImage{"truncated", BadImage::Truncated},
                                           BadImage{"empty", BadImage::Empty},
                                           BadImage{"fifo", BadImage::Fifo},
                                           BadImage{"oversized", BadImage::Oversized}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageAssets, png_bytes_register_an_image_under_a_name_and_bad_bytes_do_not) {
    TempAssets assets;
    TraceRecorder trace;
    assets.writePng("embedded-source.png", solidImage(5, 7, kRed));
    SoftwareRenderer renderer(1);
    EXPECT_FALSE(renderer.addImageFromPng("bad-embedded.png", {1, 2, 3, 4}));
    ASSERT_TRUE(renderer.addImageFromPng("particle-texture.png", assets.readBytes("embedded-source.png")));
    EXPECT_EQ(renderer.imageSize("particle-texture.png"), Size(5, 7));
    Canvas canvas(8, 8);
    renderer.draw({imageItem("particle-texture.png", 5, 7, Affine::identity())}, canvas);
    EXPECT_EQ(pixelAt(canvas, 2, 2), kRed);
    EXPECT_EQ(trace.count("missing-asset", "file", "particle-texture.png"), 0);
}

TEST(ImageAssets, a_saved_canvas_reads_back_with_its_alpha) {
    TempAssets assets;
    Canvas canvas(4, 3);
    const uint32_t samples[] = {kRed,
                                kWhite,
                                0,
                                Canvas::argb(128, 128, 0, 64),
                                Canvas::argb(200, 10, 100, 200),
                                Canvas::argb(1, 1, 0, 0),
                                Canvas::argb(64, 0, 64, 0),
                                kBlack};
    for (size_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = samples[i % std::size(samples)];
    SoftwareRenderer renderer(1);
    ASSERT_TRUE(renderer.savePng(canvas, assets.path("shot.png")));
    std::optional<Canvas> back = loadPngCanvas(assets.path("shot.png"));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->width, 4);
    ASSERT_EQ(back->height, 3);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        EXPECT_LE(channelDistance(back->pixels[i], canvas.pixels[i]), 2)
            << i << ": " << argbString(back->pixels[i]) << " vs " << argbString(canvas.pixels[i]);
        EXPECT_EQ(Canvas::alphaOf(back->pixels[i]), Canvas::alphaOf(canvas.pixels[i]));
    }
}

TEST(ImageAssets, an_opaque_picture_is_still_saved_with_an_alpha_channel) {
    TempAssets assets;
    Canvas canvas(5, 5, kBlue);
    SoftwareRenderer renderer(1);
    ASSERT_TRUE(renderer.savePng(canvas, assets.path("opaque.png")));
    std::vector<uint8_t> png = assets.readBytes("opaque.png");
    ASSERT_GT(png.size(), 26u);
    // IHDR: bit depth at byte 24, colour type at byte 25 (6 = RGB with alpha).
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);
}

TEST(ImageAssets, saving_replaces_a_link_at_the_target_and_a_failed_save_keeps_what_was_there) {
    TempAssets assets;
    TraceRecorder trace;
    SoftwareRenderer renderer(1);
    assets.writeBytes("victim.png", {'o', 'l', 'd'});
    std::filesystem::create_symlink(assets.path("victim.png"), assets.path("shot.png"));
    std::filesystem::create_symlink("/dev/full", assets.path("full.png"));
    ASSERT_TRUE(renderer.savePng(Canvas(4, 4, kRed), assets.path("shot.png")));
    ASSERT_TRUE(renderer.savePng(Canvas(4, 4, kRed), assets.path("full.png")));
    EXPECT_EQ(assets.readBytes("victim.png"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    for (const char* name : {"shot.png", "full.png"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(assets.path(name)))) << name;
        EXPECT_TRUE(loadPngCanvas(assets.path(name)).has_value()) << name;
    }
    // A target that cannot be replaced is left whole.
    std::filesystem::create_directories(assets.path("busy.png/inside"));
    EXPECT_FALSE(renderer.savePng(Canvas(4, 4, kRed), assets.path("busy.png")));
    EXPECT_TRUE(std::filesystem::is_directory(assets.path("busy.png/inside")));
}

TEST(ImageAssets, saving_where_it_cannot_write_returns_false_and_logs_the_path) {
    TempAssets assets;
    TraceRecorder trace;
    SoftwareRenderer renderer(1);
    const std::string path = assets.path("no-such-dir/shot.png");
    EXPECT_FALSE(renderer.savePng(Canvas(4, 4, kRed), path));
    EXPECT_FALSE(renderer.savePng(Canvas(), assets.path("empty.png")));
    EXPECT_EQ(trace.count("log", "text", path), 1);
}

}  // namespace
}  // namespace engine::testing
