// How decoded images share one memory budget: the least recently used are dropped and decoded
// again when asked for, from their file or from the bytes they were registered with, while the
// images of the draw under way stay put.
#include "engine/backends/software/detail/texture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/software/png_io.h"
#include "renderer_test_support.h"

namespace engine::testing {
namespace {

using software::TextureCache;

constexpr int kSide = 64;
constexpr size_t kImageBytes = size_t(kSide) * kSide * 4;

// Five images of one size, each of its own colour: "0.png" ... "4.png".
uint32_t colourOf(int i) {
    return Canvas::argb(255, uint8_t(40 * i), 0, 0);
}
std::string nameOf(int i) {
    return std::to_string(i) + ".png";
}

class TextureBudget : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) assets.writePng(nameOf(i), solidImage(kSide, kSide, colourOf(i)));
    }
    TempAssets assets;
    TextureCache cache{3 * kImageBytes};  // room for three of them
};

TEST_F(TextureBudget, the_least_recently_used_images_go_first_and_come_back_the_same) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cache.get(nameOf(i)));
    ASSERT_TRUE(cache.get(nameOf(0)));  // 0 is now used more recently than 1 and 2
    for (int i = 3; i < 5; ++i) {
        ASSERT_TRUE(cache.get(nameOf(i)));
        EXPECT_LE(cache.heldBytes(), 3 * kImageBytes);
    }
    // 1 and 2 went; 0 stayed even though its file is gone now.
    std::filesystem::remove(assets.path(nameOf(0)));
    const Canvas* kept = cache.get(nameOf(0));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at(5, 5), colourOf(0));
    // A dropped image is decoded again, pixel for pixel.
    const Canvas* back = cache.get(nameOf(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(kSide - 1, kSide - 1), colourOf(1));
    EXPECT_LE(cache.heldBytes(), 3 * kImageBytes);
    // Its size is known without decoding it again.
    std::filesystem::remove(assets.path(nameOf(2)));
    EXPECT_EQ(cache.size(nameOf(2)), std::pair(kSide, kSide));
}

TEST_F(TextureBudget, the_images_of_a_draw_stay_until_it_ends_even_past_the_budget) {
    EXPECT_FALSE(cache.beginDraw());
    std::vector<const Canvas*> used;
    for (int i = 0; i < 5; ++i) used.push_back(cache.get(nameOf(i)));
    EXPECT_EQ(cache.heldBytes(), 5 * kImageBytes);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(used[size_t(i)]->at(1, 1), colourOf(i)) << "still valid";
    cache.endDraw();
    EXPECT_LE(cache.heldBytes(), 3 * kImageBytes);
    EXPECT_TRUE(cache.beginDraw())
        << "the next draw hears that images went, so brushes made from them go too";
    cache.endDraw();
    EXPECT_FALSE(cache.beginDraw());
    cache.endDraw();
}

TEST_F(TextureBudget, a_registered_image_is_decoded_again_from_its_bytes) {
    Canvas picture = solidImage(kSide, kSide, kBlue);
    ASSERT_TRUE(writePngCanvas(picture, assets.path("registered.png")));
    ASSERT_TRUE(cache.add("embedded texture", assets.readBytes("registered.png")));
    for (int i = 0; i < 5; ++i) cache.get(nameOf(i));  // pushes it out
    const Canvas* back = cache.get("embedded texture");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(3, 3), kBlue);
    EXPECT_LE(cache.heldBytes(), 3 * kImageBytes + assets.readBytes("registered.png").size());
}

}  // namespace
}  // namespace engine::testing
