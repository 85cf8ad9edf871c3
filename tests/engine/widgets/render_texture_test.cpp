/*
 * Draws nodes into an off-screen canvas and checks the resulting pixels, from single visits with
 * colour masks to textures shown in a scene, erased with a brush or saved as PNG. The texture
 * queues its visits between begin and end and hands them to the renderer together, so several
 * tests change the sprite, the mask or the canvas midway to prove that the queue keeps its order
 * and state. Pixels are compared exactly where nothing is resampled or blended softly, and within
 * 2 levels elsewhere.
 */
#include "engine/widgets/render_texture.h"

#include <cairo.h>

#include <filesystem>

#include "engine/backends/software/png_io.h"
#include "engine/core/sprite.h"
#include "tests/engine/software/renderer_test_support.h"
#include "tests/engine/widgets/widget_test_support.h"

namespace engine::testing {
namespace {

// Forwards to another renderer, counting the draws.
class CountingRenderer : public Renderer {
public:
    // Keeps a reference only, so `inner` must outlive this object.
    explicit CountingRenderer(Renderer& inner) : inner_(inner) {}
    std::optional<Size> imageSize(const std::string& file) override { return inner_.imageSize(file); }
    bool addImageFromPng(const std::string& name, const std::vector<uint8_t>& png) override {
        return inner_.addImageFromPng(name, png);
    }
    Size textSize(const TextStyle& style, const std::string& text) override {
        return inner_.textSize(style, text);
    }
    void draw(const DrawList& items, Canvas& target) override {
        // Counts calls, not items: a list holding three visits still adds one.
        ++draws;
        inner_.draw(items, target);
    }
    bool savePng(const Canvas& canvas, const std::string& path) override {
        return inner_.savePng(canvas, path);
    }
    int draws = 0;

private:
    Renderer& inner_;
};

class RenderTextureTest : public WidgetTest {
protected:
    // The base SetUp has to come first, because it creates the asset directory these images are
    // written to.
    void SetUp() override {
        WidgetTest::SetUp();
        writePng("red.png", 4, 2, 1, 0, 0, 1);
        writePng("glass.png", 4, 2, 0, 0, 1, 0.5);
    }
    void writeImage(const std::string& name, const Canvas& image) {
        ASSERT_TRUE(writePngCanvas(image, root() + "/assets/" + name)) << name;
    }
};

TEST_F(RenderTextureTest, OutsideASceneVisitDrawsNodesAsPlacedInTheWindowLeavingHiddenOnesOut) {
    auto scene = Scene::create();
    Sprite* red = scene->addChild(Sprite::create("red.png"));
    red->setPosition(4, 3);  // covers (2..6, 2..4)
    Sprite* hidden = scene->addChild(Sprite::create("red.png"));
    // Would cover (2..6, 0..2) if it were drawn, which is why pixel (3, 0) is checked below.
    hidden->setPosition(4, 1);
    hidden->setVisible(false);
    auto rt = RenderTexture::create(8, 6, gl::DEPTH24_STENCIL8);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(scene.get());
    rt->end();
    // A reference to the texture's own canvas, so the same `c` also shows the result of the clear
    // further down.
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
    // Opaque blue below an opaque red sprite: a mask that was ignored would give red, and a sprite
    // that was not drawn would leave blue. Only the masked draw gives black.
    rt->beginWithClear(0, 0, 1, 1);
    rt->setColorMask(mask::G | mask::B | mask::A);
    rt->visit(sprite.get());
    rt->setColorMask(mask::ALL);
    rt->end();
    // Red is not written; green and blue take the sprite's (0, 0).
    EXPECT_EQ(pixelAt(rt->getCanvas(), 3, 3), Canvas::argb(255, 0, 0, 0));
}

TEST_F(RenderTextureTest, VisitsBetweenBeginAndEndAreDrawnInOneGoEachAsTheNodeWasAtItsCall) {
    CountingRenderer counting(renderer);
    // The texture draws through the Director's renderer, so this has to be set before the first
    // visit for the count to be complete.
    Director::getInstance().setRenderer(&counting);
    auto sprite = Sprite::create("red.png");  // 4 x 2
    auto rt = RenderTexture::create(16, 8);
    rt->beginWithClear(0, 0, 1, 1);
    // Three spots, the last with red left out.
    for (int i = 0; i < 3; ++i) {
        // One sprite is moved between the visits, so a queue that kept only the node would draw it
        // three times at its last spot, x = 12. The spots cover x 0..4, 5..9 and 10..14.
        sprite->setPosition(2.0f + 5 * i, 4);  // covers (5i..5i+4, 3..5)
        rt->setColorMask(i == 2 ? mask::G | mask::B | mask::A : mask::ALL);
        rt->visit(sprite.get());
        rt->setColorMask(mask::ALL);
    }
    EXPECT_EQ(counting.draws, 0) << "nothing is drawn before end()";
    rt->end();
    EXPECT_EQ(counting.draws, 1);
    const Canvas& c = rt->getCanvas();
    EXPECT_EQ(pixelAt(c, 1, 3), kRed);
    EXPECT_EQ(pixelAt(c, 6, 3), kRed);
    EXPECT_EQ(pixelAt(c, 11, 3), kBlack) << "the last visit kept its own mask";
    // Column 4 is the gap between the first two spots, where the clear colour has to survive.
    EXPECT_EQ(pixelAt(c, 4, 3), kBlue);

    sprite->setPosition(2, 1);
    rt->visit(sprite.get());
    EXPECT_EQ(counting.draws, 2) << "outside begin()/end() a visit draws at once";
    EXPECT_EQ(pixelAt(rt->getCanvas(), 1, 0), kRed);
}

// Each block uses a fresh texture but shares the sprite, so a block that moves the sprite must put
// it back for the next one.
TEST_F(RenderTextureTest, WhatReadsOrReplacesThePixelsMidwaySeesEveryEarlierVisit) {
    auto sprite = Sprite::create("red.png");
    sprite->setPosition(2, 1);  // covers (0..4, 0..2)
    {
        SCOPED_TRACE("the pixels read");
        auto rt = RenderTexture::create(8, 6);
        rt->begin();
        rt->visit(sprite.get());
        // Still before end(): asking for the canvas has to draw the waiting visit first, or this
        // pixel would be empty.
        EXPECT_EQ(pixelAt(rt->getCanvas(), 1, 1), kRed);
        rt->end();
    }
    {
        SCOPED_TRACE("saved");
        auto rt = RenderTexture::create(8, 6);
        rt->begin();
        rt->visit(sprite.get());
        ASSERT_TRUE(rt->saveToFile("midway.png"));
        std::optional<Canvas> saved = loadPngCanvas(files::getWritablePath() + "midway.png");
        ASSERT_TRUE(saved);
        EXPECT_EQ(pixelAt(*saved, 1, 1), kRed);
        rt->end();
    }
    {
        SCOPED_TRACE("cleared: the clear covers what came before, later visits draw over it");
        auto rt = RenderTexture::create(8, 6);
        rt->begin();
        rt->visit(sprite.get());
        // The order is visit, clear, visit. If the first visit were still waiting when the clear
        // ran, it would be drawn on top later and pixel (1, 1) would be red instead of green.
        rt->clear(0, 1, 0, 1);
        sprite->setPosition(6, 1);
        rt->visit(sprite.get());
        rt->end();
        EXPECT_EQ(pixelAt(rt->getCanvas(), 1, 1), kGreen);
        EXPECT_EQ(pixelAt(rt->getCanvas(), 5, 1), kRed);
        sprite->setPosition(2, 1);
    }
    {
        SCOPED_TRACE("shown on screen");
        auto* rt = show(RenderTexture::create(8, 6));
        rt->setPosition(4, 3);  // its node space is the window's
        rt->begin();
        rt->visit(sprite.get());
        // Rendering the stage while the texture is still between begin() and end() must show the
        // visit already made.
        Canvas screen(8, 6);
        Director::getInstance().render(screen);
        EXPECT_EQ(pixelAt(screen, 1, 1), kRed);
        rt->end();
    }
}

// The game's case: a layer scaled every frame holds a face and, beside it, a texture showing a
// snapshot of the face. Drawn through the same layer, the snapshot covers the face exactly.
TEST_F(RenderTextureTest, InASceneANodeIsDrawnWhereTheTextureShowsItThroughScaledParents) {
    Canvas face(12, 10);  // a 2-pixel clear margin around a gradient
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 10; ++x) face.at(x, y) = Canvas::argb(255, uint8_t(30 * x), uint8_t(40 * y), 90);
    writeImage("face.png", face);

    auto scene = Scene::create();
    Node* layer = scene->addChild(std::make_unique<Node>());
    layer->setContentSize(Size(48, 40));
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setPosition(30, 44);
    // Unequal factors, so a visit that mixed up the axes or kept the parent's scale would put the
    // face in the wrong place or at the wrong size.
    layer->setScale(0.8f, 0.9f);
    Sprite* faceSprite = layer->addChild(Sprite::create("face.png"));
    faceSprite->setPosition(20, 15);
    RenderTexture* rt = layer->addChild(RenderTexture::create(48, 40), 1);
    rt->setPosition(26, 21);  // its node space is the layer's moved by (-2, -1)
    rt->beginWithClear(0, 0, 0, 0);
    // Must be drawn without the layer's scale, since the texture gets that scale when it is shown.
    // The face's centre (20, 15) in the layer becomes (18, 14) in the texture, which puts its 12 x
    // 10 pixels on whole pixels, so this copy needs no resampling.
    rt->visit(faceSprite);
    rt->end();
    Director::getInstance().runWithScene(std::move(scene));

    // Two pictures of one scene, first with the face alone and then with the texture alone.
    Canvas direct(64, 64), throughTexture(64, 64);
    rt->setVisible(false);
    Director::getInstance().render(direct);
    rt->setVisible(true);
    faceSprite->setVisible(false);
    Director::getInstance().render(throughTexture);
    EXPECT_GT(paintedPixels(direct), 0);
    // Guards against two empty pictures passing as equal. The face has 8 x 6 = 48 opaque pixels,
    // which the scale of 0.8 x 0.9 shrinks to about 35.
    int facePixels = 0;
    for (uint32_t p : direct.pixels) facePixels += p != kBlack;
    EXPECT_GT(facePixels, 20);
    EXPECT_LE(largestDifference(direct, throughTexture), 2);
}

// Erasing a snapshot with a soft brush through an alpha-only mask, as the spa's masks do: the
// canvas stays validly premultiplied, so the erased edge shows the snapshot's colour fading into
// what lies behind, with no bright or coloured fringe.
TEST_F(RenderTextureTest, AnAlphaOnlySoftBrushEraseKeepsTheSnapshotsColourAndShowsNoFringe) {
    Canvas skin(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            skin.at(x, y) = Canvas::argb(255, uint8_t(120 + 2 * x), uint8_t(200 - 3 * y), 60);
    writeImage("skin.png", skin);
    Canvas dot(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const double d = std::hypot(x + 0.5 - 4, y + 0.5 - 4);
            // Opaque up to 1.5 pixels from the centre, then fading in a straight line to nothing
            // at 4. At d = 2.75 the factor is 1.25 / 2.5 = 0.5, which gives 128.
            const uint8_t a = uint8_t(std::lround(255 * std::clamp((4 - d) / 2.5, 0.0, 1.0)));
            // Premultiplied white, so the colour channels equal the alpha.
            dot.at(x, y) = Canvas::argb(a, a, a, a);
        }
    writeImage("dot.png", dot);

    auto snapshot = Sprite::create("skin.png");
    snapshot->setPosition(24, 20);
    auto brush = Sprite::create("dot.png");
    brush->setScale(3);
    // The source adds nothing and what is there is multiplied by 1 - brush alpha, so overlapping
    // dabs erase further.
    brush->setBlendFunc({gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});
    auto rt = RenderTexture::create(48, 40);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(snapshot.get());
    rt->end();
    // A copy, not a reference: the erase below changes the texture's canvas, and the checks need
    // the pixels from before it.
    const Canvas before = rt->getCanvas();

    rt->begin();
    for (int i = 0; i < 12; ++i) {
        // Fractional steps place each dab differently on the pixel grid, so the soft edge is
        // resampled in many ways.
        brush->setPosition(12.3f + 1.37f * i, 14.6f + 0.81f * i);
        rt->setColorMask(mask::A);
        rt->visit(brush.get());
        rt->setColorMask(mask::ALL);
    }
    rt->end();

    // Far from the skin's colours, so that a wrong share of either one shows up in the mix.
    const uint32_t bg = Canvas::argb(255, 20, 60, 220);
    Canvas shown(48, 40, bg);
    DrawItem texture;
    texture.kind = DrawItem::Kind::Canvas;
    texture.canvas = &rt->getCanvas();
    texture.source = Rect(0, 0, 48, 40);
    renderer.draw({texture}, shown);

    // The first three are counts; the `worst` ones hold the largest error found over the pixels
    // and colour channels they look at.
    int partly = 0, cleared = 0, overAlpha = 0, worstPremultiplied = 0, worstStraight = 0, worstMix = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) {
        const uint32_t p = rt->getCanvas().pixels[i], s = before.pixels[i];
        const int a = Canvas::alphaOf(p);
        partly += a > 0 && a < 255;
        cleared += p == 0;
        // Red, green and blue in turn; alpha sits above them at bit 24.
        for (int shift : {16, 8, 0}) {
            const int c = int(p >> shift & 0xff), sc = int(s >> shift & 0xff), b = int(bg >> shift & 0xff);
            // A premultiplied channel is colour times alpha, so it can never exceed the alpha.
            overAlpha += c > a;
            // The erased pixel should be the old colour scaled by what alpha is left: 200 at alpha
            // 128 becomes 200 * 128 / 255, rounded to 100.
            worstPremultiplied = std::max(worstPremultiplied, std::abs(c - int(std::lround(sc * a / 255.0))));
            // Dividing by a small alpha magnifies rounding: one level of `c` is worth 25.5 levels
            // at alpha 10 but just under 2 at 128. Fainter pixels are therefore left out here.
            if (a >= 128)
                worstStraight = std::max(worstStraight, std::abs(int(std::lround(c * 255.0 / a)) - sc));
            // The snapshot was opaque, so `a` is exactly its remaining share. With snapshot 200,
            // background 20 and alpha 128 this is (200 * 128 + 20 * 127) / 255, about 110.4.
            const double mix = (sc * a + b * (255 - a)) / 255.0;
            worstMix =
                std::max(worstMix, int(std::ceil(std::fabs(int(shown.pixels[i] >> shift & 0xff) - mix))));
        }
        // Colour left under zero alpha would still be added to the background when the canvas is
        // composited.
        if (a == 0) {
            EXPECT_EQ(p, 0u) << "pixel " << i;
        }
    }
    // These two counts prove that the brush did erase; without them an untouched canvas would pass
    // the error limits below.
    EXPECT_GT(partly, 100) << "the brush's soft edge";
    EXPECT_GT(cleared, 50) << "the brush's middle";
    EXPECT_EQ(overAlpha, 0) << "channels above alpha";
    EXPECT_LE(worstPremultiplied, 2);
    EXPECT_LE(worstStraight, 2);
    EXPECT_LE(worstMix, 2) << "a fringe where the snapshot meets what is behind";
}

TEST_F(RenderTextureTest, ASavedTextureIsAPngWithAlphaThatReadsBackTheSamePixels) {
    auto sprite = Sprite::create("glass.png");
    sprite->setPosition(4, 3);
    auto rt = RenderTexture::create(8, 6);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(sprite.get());
    rt->end();
    // Half-transparent pixels are what makes the round trip worth checking: PNG stores straight
    // colour, so saving divides by alpha and loading multiplies by it again.
    ASSERT_EQ(Canvas::alphaOf(pixelAt(rt->getCanvas(), 3, 3)), 128);

    EXPECT_TRUE(rt->saveToFile("ScreenShot.png"));
    std::string path = files::getWritablePath() + "ScreenShot.png";
    EXPECT_EQ(countEvents("file", "path", path), 1);
    // A missing field counts as false here, so the event has to report success itself.
    EXPECT_TRUE(events.back().value("ok", false));

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns an error surface rather than null when loading fails, so the status has to be
    // checked before the pixels are used.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_format(png), CAIRO_FORMAT_ARGB32) << "the file keeps its alpha";
    ASSERT_EQ(cairo_image_surface_get_width(png), 8);
    ASSERT_EQ(cairo_image_surface_get_height(png), 6);
    // Cairo requires a flush before its pixel memory is read directly. Rows are then found by the
    // stride, which may be wider than the image.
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
        // Drops the events of the previous round, so that each name has to produce its own log
        // line and file event.
        events.clear();
        EXPECT_FALSE(rt->saveToFile(name));
        EXPECT_GE(countEvents("log", "text", "cannot"), 1);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().value("type", ""), "file");
        // The default is true, so an event without the field fails the check as well.
        EXPECT_FALSE(events.back().value("ok", true));
    }
}

TEST_F(RenderTextureTest, OnStageItShowsItsPicturesCentredOnItsPosition) {
    auto* rt = show(RenderTexture::create(8, 6));
    rt->setPosition(100, 100);
    DrawList items = drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Canvas);
    // The item points at the live canvas, so what is drawn into the texture later shows without a
    // new item.
    EXPECT_EQ(items[0].canvas, &rt->getCanvas());
    // Half of 8 x 6 is taken off the position: 100 - 4 = 96 and 100 - 3 = 97.
    EXPECT_EQ(items[0].transform.applyToRect(Rect(0, 0, 8, 6)), Rect(96, 97, 8, 6));
}

}  // namespace
}  // namespace engine::testing
