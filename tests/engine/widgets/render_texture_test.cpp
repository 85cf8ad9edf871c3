#include "engine/widgets/render_texture.h"

#include <cairo.h>

#include <filesystem>

#include "engine/core/sprite.h"
#include "tests/engine/widgets/widget_test_support.h"

namespace engine::testing {
namespace {

// The pixel whose bottom-left corner is at point (x, y).
uint32_t pixelAt(const Canvas& c, int x, int y) {
    return c.at(x, c.height - 1 - y);
}

class RenderTextureTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePng("red.png", 4, 2, 1, 0, 0, 1);
        writePng("glass.png", 4, 2, 0, 0, 1, 0.5);
    }
};

TEST_F(RenderTextureTest, VisitDrawsNodesAsPlacedInTheWindowLeavingHiddenOnesOut) {
    auto scene = Scene::create();
    Sprite* red = scene->addChild(Sprite::create("red.png"));
    red->setPosition(4, 3);  // covers (2..6, 2..4)
    Sprite* hidden = scene->addChild(Sprite::create("red.png"));
    hidden->setPosition(4, 1);
    hidden->setVisible(false);
    auto rt = RenderTexture::create(8, 6, gl::DEPTH24_STENCIL8);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(scene.get());
    rt->end();
    const Canvas& c = rt->getCanvas();
    EXPECT_EQ(pixelAt(c, 3, 3), Canvas::argb(255, 255, 0, 0));
    EXPECT_EQ(pixelAt(c, 3, 0), 0u) << "the hidden sprite is not drawn";
    EXPECT_EQ(pixelAt(c, 7, 5), 0u);

    rt->clear(0, 1, 0, 1);
    EXPECT_EQ(pixelAt(c, 3, 3), Canvas::argb(255, 0, 255, 0));
}

TEST_F(RenderTextureTest, TheColourMaskKeepsTheChannelsItLeavesOut) {
    auto sprite = Sprite::create("red.png");
    sprite->setPosition(4, 3);
    auto rt = RenderTexture::create(8, 6);
    rt->beginWithClear(0, 0, 1, 1);
    rt->setColorMask(mask::G | mask::B | mask::A);
    rt->visit(sprite.get());
    rt->setColorMask(mask::ALL);
    rt->end();
    // Red is not written; green and blue take the sprite's (0, 0).
    EXPECT_EQ(pixelAt(rt->getCanvas(), 3, 3), Canvas::argb(255, 0, 0, 0));
}

TEST_F(RenderTextureTest, ASavedTextureIsAPngWithAlphaThatReadsBackTheSamePixels) {
    auto sprite = Sprite::create("glass.png");
    sprite->setPosition(4, 3);
    auto rt = RenderTexture::create(8, 6);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(sprite.get());
    rt->end();
    ASSERT_EQ(Canvas::alphaOf(pixelAt(rt->getCanvas(), 3, 3)), 128);

    EXPECT_TRUE(rt->saveToFile("ScreenShot.png"));
    std::string path = files::getWritablePath() + "ScreenShot.png";
    EXPECT_EQ(countEvents("file", "path", path), 1);
    EXPECT_TRUE(events.back().value("ok", false));

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_format(png), CAIRO_FORMAT_ARGB32) << "the file keeps its alpha";
    ASSERT_EQ(cairo_image_surface_get_width(png), 8);
    ASSERT_EQ(cairo_image_surface_get_height(png), 6);
    cairo_surface_flush(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    int stride = cairo_image_surface_get_stride(png);
    const Canvas& c = rt->getCanvas();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(reinterpret_cast<const uint32_t*>(data + y * stride)[x], c.at(x, y)) << x << "," << y;
    cairo_surface_destroy(png);
}

TEST_F(RenderTextureTest, ASaveThatCannotBeWrittenReturnsFalseAndSaysWhy) {
    auto rt = RenderTexture::create(8, 6);
    for (std::string name : {"no/such/folder/ScreenShot.png", ""}) {
        SCOPED_TRACE(name);
        events.clear();
        EXPECT_FALSE(rt->saveToFile(name));
        EXPECT_GE(countEvents("log", "text", "cannot"), 1);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().value("type", ""), "file");
        EXPECT_FALSE(events.back().value("ok", true));
    }
}

TEST_F(RenderTextureTest, OnStageItShowsItsPicturesCentredOnItsPosition) {
    auto* rt = show(RenderTexture::create(8, 6));
    rt->setPosition(100, 100);
    DrawList items = drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Canvas);
    EXPECT_EQ(items[0].canvas, &rt->getCanvas());
    EXPECT_EQ(items[0].transform.applyToRect(Rect(0, 0, 8, 6)), Rect(96, 97, 8, 6));
}

}  // namespace
}  // namespace engine::testing
