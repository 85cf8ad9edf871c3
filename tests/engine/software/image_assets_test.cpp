// How the software renderer loads and saves images: sizes from asset files and PNG or TIFF bytes,
// missing or damaged files reported and drawn as nothing, PNG output that keeps alpha.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/backends/software/software_renderer.h"
#include "engine/backends/software/tiff_io.h"
#include "renderer_test_support.h"
#include "tests/support/tiff_bytes.h"

namespace engine::testing {
namespace {

// Drives a SoftwareRenderer against files in a temporary asset directory and checks the sizes,
// pixels, return values and trace events that come back. A test writes its fixture through
// TempAssets first, then names it to the renderer by its path relative to that directory, while
// savePng and loadPngCanvas take full paths. Where log or missing-asset events matter, a
// TraceRecorder is created before the renderer calls, because it counts only what reaches its sink
// during its own life. Canvas pixels are premultiplied ARGB, so tests that pass through
// straight-alpha formats compare channels with a small tolerance.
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

// One way for a file to be unusable. The name goes into both the file name and the generated test
// name, so it must be unique and limited to letters, digits and underscores, which is what gtest
// accepts.
struct BadImage {
    const char* name;
    enum { Missing, Garbage, Truncated, Empty, Fifo, Oversized } kind;
};

class UnreadableImage : public ::testing::TestWithParam<BadImage> {};

TEST_P(UnreadableImage, is_reported_once_and_draws_nothing) {
    TempAssets assets;
    TraceRecorder trace;
    const std::string file = std::string("bad-") + GetParam().name + ".png";
    // A valid file that the truncated and oversized cases start from, so each differs from a
    // readable PNG only in the damage under test.
    assets.writePng("good.png", solidImage(64, 64, kGreen));
    std::vector<uint8_t> good = assets.readBytes("good.png");
    switch (GetParam().kind) {
        case BadImage::Missing:
            break;
        case BadImage::Garbage:
            assets.writeBytes(file, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
            break;
        case BadImage::Truncated:
            // Half of a valid file keeps the PNG signature but loses the closing IEND chunk, so a
            // check of the first bytes alone would accept it.
            assets.writeBytes(file, {good.begin(), good.begin() + long(good.size() / 2)});
            break;
        case BadImage::Empty:
            // The file exists with no bytes, so it counts as unreadable and not as missing.
            assets.writeBytes(file, {});
            break;
        case BadImage::Fifo:
            // Opening it for reading would wait for a writer for ever.
            ASSERT_EQ(mkfifo(assets.path(file).c_str(), 0644), 0);
            break;
        case BadImage::Oversized: {
            // A well-formed header (its checksum fixed) declaring 8193 x 20000 pixels.
            std::vector<uint8_t> png = good;
            // Width and height as big-endian 32-bit numbers: 0x2001 is 8193 and 0x4e20 is 20000.
            // They start at byte 16, after the 8-byte signature and the 4-byte length and 4-byte
            // type of the IHDR chunk.
            const uint8_t size[8] = {0, 0, 0x20, 0x01, 0, 0, 0x4e, 0x20};
            std::copy(size, size + 8, png.begin() + 16);
            // A PNG chunk checksum covers the type and data but not the length: 4 + 13 = 17 bytes
            // from offset 12. It is stored right after them at 12 + 17 = 29, highest byte first.
            // With the old checksum left in place, the file could be refused for that instead of
            // for its size.
            uLong crc = crc32(0, png.data() + 12, 17);
            for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
            assets.writeBytes(file, png);
            break;
        }
    }

    SoftwareRenderer renderer(1);
    EXPECT_FALSE(renderer.imageSize(file).has_value());
    Canvas canvas(32, 32, kBlue);
    // Together with the size query this makes three requests for one bad file, so the single event
    // expected below shows that the failure is remembered and not reported on each use.
    renderer.draw({imageItem(file, 64, 64, Affine::identity())}, canvas);
    renderer.draw({imageItem(file, 64, 64, Affine::identity())}, canvas);
    EXPECT_EQ(canvas.pixels, Canvas(32, 32, kBlue).pixels);
    EXPECT_EQ(trace.count("missing-asset", "file", file), 1);
    // Only a file that does not exist is logged as missing; the other five kinds must be logged as
    // unreadable. The recorder matches substrings, so the expected text can stop after the file
    // name.
    const bool missing = GetParam().kind == BadImage::Missing;
    EXPECT_EQ(trace.count("log", "text", "missing asset: \"" + file), missing ? 1 : 0);
    EXPECT_EQ(trace.count("log", "text", "unreadable asset: \"" + file), missing ? 0 : 1);
    EXPECT_EQ(trace.count("log", "text", "declares 8193 x 20000 pixels; refused"),
              GetParam().kind == BadImage::Oversized ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableImage,
    ::testing::Values(BadImage{"missing", BadImage::Missing}, BadImage{"garbage", BadImage::Garbage},
                      BadImage{"truncated", BadImage::Truncated}, BadImage{"empty", BadImage::Empty},
                      BadImage{"fifo", BadImage::Fifo}, BadImage{"oversized", BadImage::Oversized}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageAssets, png_bytes_register_an_image_under_a_name_and_bad_bytes_do_not) {
    TempAssets assets;
    TraceRecorder trace;
    assets.writePng("embedded-source.png", solidImage(5, 7, kRed));
    SoftwareRenderer renderer(1);
    EXPECT_FALSE(renderer.addImageFromPng("bad-embedded.png", {1, 2, 3, 4}));
    // No file called particle-texture.png is ever written, so the size and pixels checked below
    // can only come from the registered bytes.
    ASSERT_TRUE(renderer.addImageFromPng("particle-texture.png", assets.readBytes("embedded-source.png")));
    EXPECT_EQ(renderer.imageSize("particle-texture.png"), Size(5, 7));
    Canvas canvas(8, 8);
    renderer.draw({imageItem("particle-texture.png", 5, 7, Affine::identity())}, canvas);
    // Points count from the bottom left, so (2, 2) is row 8 - 1 - 2 = 5 from the top, inside the 5
    // x 7 image drawn at the origin.
    EXPECT_EQ(pixelAt(canvas, 2, 2), kRed);
    EXPECT_EQ(trace.count("missing-asset", "file", "particle-texture.png"), 0);
}

// A 3 x 2 picture, top row first: opaque red, half-transparent green, clear; opaque blue,
// a quarter-opaque white, opaque black.
const std::vector<uint32_t> kStraight = {0xffff0000, 0x8000ff00, 0x00000000,
                                         0xff0000ff, 0x40ffffff, 0xff000000};

// Computes the expected canvas pixel from a straight-alpha one, apart from the decoder under test.
// Adding 127 before dividing by 255 rounds to nearest: 0x8000ff00 has alpha 128, its green becomes
// (255 * 128 + 127) / 255 = 128, and the result is 0x80008000.
uint32_t premultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    auto c = [&](int shift) { return uint8_t((((p >> shift) & 0xff) * a + 127) / 255); };
    return Canvas::argb(uint8_t(a), c(16), c(8), c(0));
}

TEST(ImageAssets, tiff_files_and_bytes_of_every_common_layout_decode_to_the_same_picture) {
    using Alpha = TiffLayout::Alpha;
    // Each name labels failures, names the .tif file and, after "embedded ", names the registered
    // copy, so the names must differ from one another.
    const struct {
        const char* name;
        TiffLayout layout;
    } cases[] = {
        {"straight alpha", {Alpha::Straight, COMPRESSION_NONE, false}},
        {"premultiplied alpha", {Alpha::Premultiplied, COMPRESSION_NONE, false}},
        {"lzw", {Alpha::Straight, COMPRESSION_LZW, false}},
        {"deflate, bottom row first", {Alpha::Straight, COMPRESSION_ADOBE_DEFLATE, true}},
        {"no alpha", {Alpha::None, COMPRESSION_PACKBITS, false}},
    };
    TempAssets assets;
    TraceRecorder trace;
    SoftwareRenderer renderer(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> tiff = makeTiff(3, 2, kStraight, c.layout);
        const std::string file = std::string(c.name) + ".tif";
        assets.writeBytes(file, tiff);
        std::string error;
        ASSERT_TRUE(renderer.addImageFromTiff(std::string("embedded ") + c.name, tiff, &error)) << error;
        // The same bytes take two routes: loaded from the asset directory on request, and
        // registered from memory above.
        for (const std::string& name : {file, std::string("embedded ") + c.name}) {
            const Canvas* image = renderer.image(name);
            ASSERT_NE(image, nullptr) << name;
            ASSERT_EQ(image->width, 3);
            ASSERT_EQ(image->height, 2);
            for (size_t i = 0; i < kStraight.size(); ++i) {
                // Without an alpha channel the file keeps only colour, so every pixel must come
                // back opaque: half-transparent green turns into 0xff00ff00 and the clear pixel
                // into opaque black.
                uint32_t want = c.layout.alpha == Alpha::None ? premultiplied(kStraight[i] | 0xff000000u)
                                                              : premultiplied(kStraight[i]);
                EXPECT_LE(channelDistance(image->pixels[i], want), 1)
                    << name << " pixel " << i << ": " << argbString(image->pixels[i]);
            }
        }
    }
    // Matching is by substring, so ".tif" covers the files of all the cases at once.
    EXPECT_EQ(trace.count("missing-asset", "file", ".tif"), 0);
}

TEST(ImageAssets, damaged_tiff_bytes_are_refused_with_libtiffs_reason_and_print_nothing) {
    const std::vector<uint8_t> good =
        makeTiff(3, 2, kStraight, {TiffLayout::Alpha::Straight, COMPRESSION_LZW});
    // Twelve bytes hold the 8-byte TIFF header and 4 more, too few for a directory with even one
    // 12-byte entry.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 12);
    std::vector<uint8_t> badHeader = good;
    // Four equal bytes give the same huge offset whichever byte order the header declares.
    badHeader[4] = badHeader[5] = badHeader[6] = badHeader[7] = 0xff;  // first directory far past the end
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated", truncated}, {"bad directory offset", badHeader}, {"a png", {0x89, 'P', 'N', 'G'}}};
    SoftwareRenderer renderer(1);
    ::testing::internal::CaptureStderr();
    // libtiff's default handlers print to stderr, so the capture has to span every decode. The
    // error string is new for each case, so an earlier reason cannot satisfy the check, and the
    // null pointer covers callers that do not want one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decodeTiffCanvas(c.bytes.data(), c.bytes.size(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(renderer.addImageFromTiff(c.name, c.bytes, nullptr));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(ImageAssets, a_saved_canvas_reads_back_with_its_alpha) {
    TempAssets assets;
    Canvas canvas(4, 3);
    // Premultiplied samples, so no colour channel exceeds its alpha. Eight values repeat over the
    // 12 pixels, from clear through alpha 1 to opaque.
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
        // PNG stores straight colour, so saving divides by alpha and loading multiplies again,
        // rounding on the way: 10 at alpha 200 is 12.75 straight. Alpha itself is stored as it is
        // and must match exactly.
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
    // Stops the test before the reads below could run past the end. Byte 24 follows the signature
    // (8), the chunk length and type (8) and the width and height (8).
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
    // Writes to /dev/full fail for lack of space, so a save that followed this link could not
    // succeed.
    std::filesystem::create_symlink("/dev/full", assets.path("full.png"));
    ASSERT_TRUE(renderer.savePng(Canvas(4, 4, kRed), assets.path("shot.png")));
    ASSERT_TRUE(renderer.savePng(Canvas(4, 4, kRed), assets.path("full.png")));
    EXPECT_EQ(assets.readBytes("victim.png"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    for (const char* name : {"shot.png", "full.png"}) {
        // symlink_status looks at the entry itself; plain status would follow a surviving link and
        // could report its target as a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(assets.path(name))))
            << name;
        EXPECT_TRUE(loadPngCanvas(assets.path(name)).has_value()) << name;
    }
    // A target that cannot be replaced is left whole.
    std::filesystem::create_directories(assets.path("busy.png/inside"));
    // A directory with something in it cannot be replaced by renaming a file over it, so the save
    // has to fail and leave the contents alone.
    EXPECT_FALSE(renderer.savePng(Canvas(4, 4, kRed), assets.path("busy.png")));
    EXPECT_TRUE(std::filesystem::is_directory(assets.path("busy.png/inside")));
}

TEST(ImageAssets, saving_where_it_cannot_write_returns_false_and_logs_the_path) {
    TempAssets assets;
    TraceRecorder trace;
    SoftwareRenderer renderer(1);
    const std::string path = assets.path("no-such-dir/shot.png");
    EXPECT_FALSE(renderer.savePng(Canvas(4, 4, kRed), path));
    // An empty canvas fails for another reason than the missing directory. Its path does not
    // contain the first one, so the count below sees only the first failure.
    EXPECT_FALSE(renderer.savePng(Canvas(), assets.path("empty.png")));
    EXPECT_EQ(trace.count("log", "text", path), 1);
}

}  // namespace
}  // namespace engine::testing
