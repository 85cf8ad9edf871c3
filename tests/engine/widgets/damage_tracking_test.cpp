// The Director composes only what changed between two frames onto the same target, and the
// result is exactly the whole frame: checked frame by frame on seeded random scenes where
// sprites move, turn, fade, change tint, image, order and visibility, come and go, a label
// changes its text, a render texture is drawn into and a scroll view's content is clipped.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/damage.h"
#include "engine/core/sprite.h"
#include "engine/widgets/label.h"
#include "engine/widgets/render_texture.h"
#include "engine/widgets/scroll_view.h"
#include "widget_test_support.h"

namespace engine::testing {
namespace {

// The size of the canvas and of bg.png alike, so a background centred at (kW / 2, kH / 2) covers
// every pixel.
constexpr int kW = 200, kH = 150;

class DamageTrackingTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePng("bg.png", kW, kH, 0.4, 0.5, 0.6);
        writePng("a.png", 20, 14, 1, 0, 0);
        writePng("b.png", 9, 23, 0, 1, 0, 0.5);
        writePng("c.png", 31, 31, 0, 0, 1, 0.7);
    }

    // The whole frame the Director composed last, over black.
    Canvas wholeFrame() {
        Canvas whole(kW, kH, Canvas::argb(255, 0, 0, 0));
        // Draws the same list onto a fresh canvas without any damage limits, which makes it the
        // reference for the partly composed screen.
        renderer.draw(Director::getInstance().getLastDrawList(), whole);
        return whole;
    }

    // Adds up the areas of the half-open rectangles composed last. The sum equals the number of
    // pixels only because the rectangles are disjoint, which the JoinDamage test checks; kW * kH
    // means a whole frame and 0 means nothing was composed.
    static int composedPixels() {
        int n = 0;
        for (const PixelRect& r : Director::getInstance().getLastDamage()) n += (r.x1 - r.x0) * (r.y1 - r.y0);
        return n;
    }
};

// Each seed builds one scene and runs 150 frames of up to three random changes. After each frame
// the screen, updated only where the Director saw damage, must equal a full redraw of the same
// draw list.
TEST_F(DamageTrackingTest, random_changes_compose_exactly_the_whole_frame_every_frame) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto real = [&](double lo, double hi) {
            return float(std::uniform_real_distribution<double>(lo, hi)(rng));
        };
        // Gives 0 to n - 1. n must not be 0, as the remainder would be undefined; the loop over
        // changes therefore checks that sprites is not empty.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        const char* images[] = {"a.png", "b.png", "c.png"};

        Node* root = show(std::make_unique<Node>());
        // Order -10 keeps the background below the sprites, whose order is picked from 0 to 4.
        Sprite* bg = root->addChild(Sprite::create("bg.png"), -10);
        bg->setPosition(kW / 2.0f, kH / 2.0f);
        std::vector<Sprite*> sprites;
        auto addSprite = [&] {
            Sprite* s = root->addChild(Sprite::create(images[pick(3)]), pick(5));
            // Centres may lie up to 10 points beyond the canvas, so some sprites are cut by its
            // edges.
            s->setPosition(real(-10, kW + 10), real(-10, kH + 10));
            sprites.push_back(s);
        };
        for (int i = 0; i < 12; ++i) addSprite();
        Label* label = root->addChild(Label::createWithTTF("Salon", "missing.ttf", 14), 3);
        label->setPosition(60, 40);
        RenderTexture* texture = root->addChild(RenderTexture::create(50, 40), 2);
        texture->setPosition(140, 100);
        ScrollView* scroll = root->addChild(ScrollView::create(), 4);
        scroll->setPosition(20, 70);
        scroll->setContentSize(Size(60, 50));
        // The content is 200 high in a view of 50, so it is clipped, and it can scroll by 50 - 200
        // = -150 at most; the random scroll below stays within -150 to 0.
        scroll->setInnerContainerSize(Size(60, 200));
        Sprite* scrolled = scroll->addChild(Sprite::create("c.png"));
        scrolled->setPosition(30, 150);

        // Kept for all frames of a seed. Each partial frame is drawn over the previous pixels, so
        // an area the Director forgets keeps its old content and shows up in the comparison.
        Canvas screen(kW, kH);
        int partial = 0;
        for (int frame = 0; frame < 150; ++frame) {
            const int changes = pick(4);  // 0: a still frame
            for (int c = 0; c < changes && !sprites.empty(); ++c) {
                Sprite* s = sprites[size_t(pick(int(sprites.size())))];
                switch (pick(12)) {
                    case 0:
                        s->setPosition(s->getPosition() + Vec2(real(-5, 5), real(-5, 5)));
                        break;
                    case 1:
                        s->setRotation(real(0, 360));
                        break;
                    case 2:
                        s->setScale(real(0.3f, 2.5f));
                        break;
                    case 3:
                        s->setOpacity(uint8_t(pick(256)));
                        break;
                    case 4:
                        s->setColor({uint8_t(pick(256)), uint8_t(pick(256)), uint8_t(pick(256))});
                        break;
                    case 5:
                        s->setTexture(images[pick(3)]);
                        break;
                    case 6:
                        s->setLocalZOrder(pick(5));
                        break;
                    case 7:
                        s->setVisible(!s->isVisible());
                        break;
                    case 8:
                        // The list holds bare pointers, so the entry goes before the sprite leaves
                        // its parent; a stale pointer could be picked later. A new sprite follows,
                        // which keeps the list at 12.
                        sprites.erase(std::find(sprites.begin(), sprites.end(), s));
                        s->removeFromParent();
                        addSprite();
                        break;
                    case 9:
                        label->setString(std::string("Salon ") + std::to_string(pick(1000)));
                        break;
                    case 10:
                        // The sprite is moved and then drawn into the texture between begin and
                        // end. One change therefore alters both the sprite's place on screen and
                        // the texture's content, although the texture node itself does not move.
                        texture->begin();
                        s->setPosition(real(0, kW), real(0, kH));
                        texture->visit(s);
                        texture->end();
                        break;
                    case 11:
                        scroll->getInnerContainer()->setPosition(0, real(-150, 0));
                        break;
                }
            }
            frames(1);
            const bool composed = Director::getInstance().render(screen);
            // Frame 0 is left out because the first render has no earlier frame to build on. The
            // reverse is not demanded: a change may have no visible effect, such as a new tint on
            // a hidden sprite.
            if (changes == 0 && frame > 0) {
                EXPECT_FALSE(composed) << "frame " << frame;
            }
            // Counts frames composed over less than the whole canvas. Without the check on it
            // after the loop, a Director that redrew everything each time would pass.
            if (composed && composedPixels() < kW * kH) ++partial;
            const Canvas whole = wholeFrame();
            // Stops at the first difference, since later frames build on these pixels and would
            // repeat the same error.
            ASSERT_EQ(screen.pixels, whole.pixels) << "frame " << frame;
        }
        EXPECT_GT(partial, 10);
        // Resets the shared Director so the next seed does not start from this scene.
        Director::getInstance().reset();
    }
}

TEST_F(DamageTrackingTest, a_still_frame_composes_nothing_and_a_moved_sprite_only_around_it) {
    Node* root = show(std::make_unique<Node>());
    root->addChild(Sprite::create("bg.png"))->setPosition(kW / 2.0f, kH / 2.0f);
    Sprite* sprite = root->addChild(Sprite::create("a.png"));
    sprite->setPosition(50, 50);
    Canvas screen(kW, kH);
    EXPECT_TRUE(Director::getInstance().render(screen));
    // The first frame onto a canvas is whole: 200 x 150 = 30000 pixels.
    EXPECT_EQ(composedPixels(), kW * kH);

    frames(1);
    EXPECT_FALSE(Director::getInstance().render(screen));
    // The damage describes the latest render, so a still frame must leave it empty rather than
    // keep the previous rectangles.
    EXPECT_EQ(composedPixels(), 0);

    // The half point puts the vertical edges between pixels: the sprite covered x 40..60 and now
    // covers 43.5..63.5, so pixel column 63 is touched only in part and still has to be composed.
    sprite->setPosition(53.5f, 51);
    frames(1);
    EXPECT_TRUE(Director::getInstance().render(screen));
    // Both places of the 20 x 14 sprite, within whole tiles.
    EXPECT_GT(composedPixels(), 0);
    // The limit is a block of 3 x 3 tiles.
    EXPECT_LE(composedPixels(), 3 * kDamageTile * 3 * kDamageTile);
    EXPECT_EQ(screen.pixels, wholeFrame().pixels);

    // Another canvas, or the same one holding other pixels, is composed whole.
    Canvas other(kW, kH);
    EXPECT_TRUE(Director::getInstance().render(other));
    EXPECT_EQ(composedPixels(), kW * kH);
    // The assignment keeps the object and replaces its pixels, so recognising the target by its
    // address alone would wrongly leave most of it blank.
    screen = Canvas(kW, kH);
    EXPECT_TRUE(Director::getInstance().render(screen));
    EXPECT_EQ(composedPixels(), kW * kH);
}

// A render texture reports where its pixels changed: a frame that stamps a small sprite into a
// large texture composes the part around the stamp, wherever the texture is shown squeezed,
// grown or turned, and the frame is still the whole composition; a clear composes all of it.
TEST_F(DamageTrackingTest, a_stamp_into_a_render_texture_composes_only_around_the_stamp) {
    const struct {
        const char* name;
        float scaleX, scaleY, rotation;
    } shows[] = {
        {"as it is", 1, 1, 0}, {"squeezed", 1, 0.92f, 0}, {"grown", 2.3f, 1.7f, 0}, {"turned", 1, 1, 30}};
    for (const auto& show_ : shows) {
        SCOPED_TRACE(show_.name);
        Node* root = show(std::make_unique<Node>());
        root->addChild(Sprite::create("bg.png"))->setPosition(kW / 2.0f, kH / 2.0f);
        RenderTexture* texture = root->addChild(RenderTexture::create(kW, kH));
        texture->setPosition(kW / 2.0f, kH / 2.0f + 0.37f);
        texture->setScaleX(show_.scaleX);
        texture->setScaleY(show_.scaleY);
        texture->setRotation(show_.rotation);
        auto brush = Sprite::create("a.png");
        Canvas screen(kW, kH);
        ASSERT_TRUE(Director::getInstance().render(screen));
        for (int frame = 0; frame < 12; ++frame) {
            texture->begin();
            brush->setPosition(20.3f + 13.1f * float(frame), 30.6f + 7.7f * float(frame % 5));
            texture->visit(brush.get());
            texture->end();
            frames(1);
            ASSERT_TRUE(Director::getInstance().render(screen)) << "frame " << frame;
            EXPECT_LT(composedPixels(), kW * kH / 4) << "frame " << frame;
            ASSERT_EQ(screen.pixels, wholeFrame().pixels) << "frame " << frame;
        }
        // More draws between two frames than the texture remembers (each visit outside
        // begin()/end() is one), and a clear: the texture counts as changed all over.
        for (int visit = 0; visit < 40; ++visit) {
            brush->setPosition(30, 30);
            texture->visit(brush.get());
        }
        frames(1);
        ASSERT_TRUE(Director::getInstance().render(screen));
        EXPECT_GT(composedPixels(), kW * kH / 2);
        ASSERT_EQ(screen.pixels, wholeFrame().pixels);
        texture->clear(0, 0, 1, 0.5f);
        frames(1);
        ASSERT_TRUE(Director::getInstance().render(screen));
        EXPECT_GT(composedPixels(), kW * kH / 2);
        ASSERT_EQ(screen.pixels, wholeFrame().pixels);
        Director::getInstance().reset();
    }
}

TEST(JoinDamage, covers_exactly_the_tiles_either_side_touches_with_disjoint_rectangles) {
    // A target whose edges cut the last tiles; rectangles overlapping, off the grid, past the
    // edges, empty.
    constexpr int w = 100, h = 70;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-10, w + 10), y(-10, h + 10);
    for (int round = 0; round < 50; ++round) {
        std::vector<PixelRect> sides[2];
        // Each side gets 0 to 3 rectangles, so one side or both can be empty.
        for (auto& side : sides)
            for (int i = int(random() % 4); i > 0; --i) {
                // Widths run from 0 to 39 and heights from 0 to 29; a 0 gives an empty rectangle,
                // which must not mark a tile.
                int x0 = x(random), y0 = y(random);
                side.push_back({x0, y0, x0 + int(random() % 40), y0 + int(random() % 30)});
            }
        // Wanted: every pixel of each tile that holds a pixel of either side, once.
        auto tileOf = [](int px, int py) { return py / kDamageTile * 100 + px / kDamageTile; };
        // Keys step by 100 per tile row. Pixel coordinates stay below 100 after clipping, so tile
        // columns do too: no two tiles share a key and 100 * 100 entries are enough.
        std::vector<bool> touched(100 * 100, false);
        for (auto& side : sides)
            for (const PixelRect& r : side)
                for (int py = std::max(0, r.y0); py < std::min(h, r.y1); ++py)
                    for (int px = std::max(0, r.x0); px < std::min(w, r.x1); ++px)
                        touched[size_t(tileOf(px, py))] = true;
        // want holds 1 for each pixel of a touched tile and 0 elsewhere, cut off at the target's
        // edges; got counts how often the result covers each pixel, so an overlap shows as 2.
        std::vector<int> want(size_t(w) * h, 0), got(size_t(w) * h, 0);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                want[size_t(py) * w + size_t(px)] = touched[size_t(tileOf(px, py))];
        for (const PixelRect& r : joinDamage(sides[0], sides[1], w, h)) {
            ASSERT_FALSE(r.empty());
            // Asserted before the loops below, because a rectangle outside the target would index
            // beyond got.
            ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h);
            for (int py = r.y0; py < r.y1; ++py)
                for (int px = r.x0; px < r.x1; ++px) ++got[size_t(py) * w + size_t(px)];
        }
        EXPECT_EQ(got, want) << "round " << round << ": a pixel missed, covered twice or needlessly";
    }
}

}  // namespace
}  // namespace engine::testing
