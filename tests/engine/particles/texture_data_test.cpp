/*
 * Tests the decoding of texture data embedded as base64 text, from valid layouts to damaged input.
 * The inputs are made at run time: makePng draws an image, compress wraps it and base64 encodes
 * it, so the original PNG bytes serve as the expected result. Decoding must return those bytes
 * exactly, or no value and a non-empty error. The size limit is tested on inflateAuto directly,
 * without the base64 step.
 */
#include "engine/particles/detail/texture_data.h"

#include <gtest/gtest.h>

#include "tests/engine/particles/particle_test_support.h"

namespace engine::particles {
namespace {

using namespace engine::testing;

// Editors wrap long base64 values over lines and some drop the padding.
std::string wrapLines(const std::string& text, size_t width) {
    // With width 4, "abcdef" becomes "\n\t\tabcd\n\t\tef\n". The width must not be 0, or the loop
    // would never advance.
    std::string out;
    for (size_t i = 0; i < text.size(); i += width) out += "\n\t\t" + text.substr(i, width);
    return out + "\n";
}

TEST(TextureImageData, decodesToThePngBytesWhateverTheWrapperAndLayout) {
    const Bytes png = makePng(5, 3, 0, 0, 1);
    std::string gzip = base64(compress(png, Wrapper::Gzip));
    std::string zlib = base64(compress(png, Wrapper::Zlib));
    std::string unpadded = zlib;
    while (unpadded.back() == '=') unpadded.pop_back();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"gzip", gzip},
        {"zlib", zlib},
        {"gzip over indented lines", wrapLines(gzip, 64)},
        {"zlib without padding", unpadded},
        {"an uncompressed PNG", base64(png)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto out = decodeTextureImageData(c.text, error);
        // Must be ASSERT, not EXPECT, because the next line dereferences out.
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(*out, png);
    }
}

TEST(TextureImageData, rejectsDamagedDataWithAReason) {
    const Bytes png = makePng(5, 3);
    Bytes gzip = compress(png, Wrapper::Gzip);
    // Keeps the first half, so the gzip header is intact and the stream simply ends too early.
    Bytes truncated(gzip.begin(), gzip.begin() + long(gzip.size() / 2));
    Bytes corrupted = gzip;
    // Starts after the 10-byte gzip header, so the data still looks like gzip and the failure has
    // to come from inflating it.
    for (size_t i = 10; i < corrupted.size(); i += 3) corrupted[i] ^= 0x5a;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not base64", "H4sI*AAA"},
        {"data after the padding", "QQ==QQ=="},
        {"truncated gzip", base64(truncated)},
        {"corrupted gzip", base64(corrupted)},
        {"neither gzip, zlib nor PNG", base64(Bytes{'h', 'e', 'l', 'l', 'o'})},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decodeTextureImageData(c.text, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(TextureImageData, refusesToInflatePastTheSizeLimit) {
    // Expands to 1048576 bytes: far over the limit of 1000, yet within the default limit used by
    // the second call.
    Bytes zeros(1 << 20, 0);
    EXPECT_FALSE(inflateAuto(compress(zeros, Wrapper::Gzip), 1000));
    EXPECT_TRUE(inflateAuto(compress(zeros, Wrapper::Gzip)));
}

}  // namespace
}  // namespace engine::particles
