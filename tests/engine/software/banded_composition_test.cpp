// Composing a frame in bands on several threads gives exactly the pixels of one thread.
#include <gtest/gtest.h>

#include <random>

#include "engine/backends/software/software_renderer.h"
#include "renderer_test_support.h"

namespace engine::testing {
namespace {

// A busy frame: scaled, rotated, skewed, flipped, tinted, clipped and blended images,
// solids, text and a render texture, seeded so every run draws the same thing.
DrawList busyFrame(const Canvas& texture) {
    // Both helpers draw from this one generator by reference, so the order of calls decides the
    // frame: an extra draw anywhere shifts the random values of each later item. The tests compare
    // renderings of the same list and keep no stored picture.
    std::mt19937 rng(1234);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    const char* files[] = {"ball.png", "ring.png", "bg.png"};
    // Normal stands twice, so about two items in five use it and one in five each of the other
    // pairs.
    const BlendFunc blends[] = {BlendFunc::normal(),
                                BlendFunc::normal(),
                                BlendFunc::additive(),
                                BlendFunc::eraser(),
                                {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}};
    DrawList list;
    // This item must stay first and cover the whole 320 by 301 canvas: the region test treats it
    // as the covering background and drops it by skipping item 0.
    list.push_back(imageItem("bg.png", 97, 61, scale(320.0 / 97, 301.0 / 61)));
    for (int i = 0; i < 60; ++i) {
        DrawItem item;
        // Of each ten items, 0 to 5 are images, 6 a solid, 7 a text, and 8 and 9 the render
        // texture, so sixty items hold 36 images, 6 solids, 6 texts and 12 canvases.
        int kind = i % 10;
        if (kind < 6) {
            const char* file = files[i % 2];
            item = imageItem(file, 33, 27, Affine::identity());
            if (chance(0.3)) item.source = Rect(3, 2, 20, 15);
        } else if (kind == 6) {
            item.kind = DrawItem::Kind::Solid;
            item.source = Rect(0, 0, float(real(10, 80)), float(real(10, 80)));
        } else if (kind == 7) {
            item.kind = DrawItem::Kind::Text;
            item.text = "Salon " + std::to_string(i);
            item.style.fontSize = float(real(10, 30));
        } else {
            item.kind = DrawItem::Kind::Canvas;
            // The list keeps only a pointer, so the caller's texture has to outlive each draw of
            // the list.
            item.canvas = &texture;
            item.source = Rect(0, 0, float(texture.width), float(texture.height));
        }
        // A text item gets no source rectangle here, so a nominal 60 by 20 is used to centre it
        // roughly.
        double w = item.kind == DrawItem::Kind::Text ? 60 : item.source.size.width;
        double h = item.kind == DrawItem::Kind::Text ? 20 : item.source.size.height;
        // The product acts on points from right to left: the item is centred on the origin,
        // scaled, perhaps skewed, perhaps rotated, then moved. Positions run from -20 to past the
        // right and top edges of the 320 by 301 canvas, so some items hang over a border.
        Affine t = translate(real(-20, 330), real(-20, 320));
        if (chance(0.5)) t = t * rotate(real(0, 360));
        // An uneven scale applied after a rotation leaves the axes no longer at right angles,
        // which a plain rotate and scale cannot produce.
        if (chance(0.3)) t = t * scale(real(0.5, 2), real(0.5, 2)) * rotate(real(0, 90));  // skew
        t = t * scale(real(0.3, 3), real(0.3, 3)) * translate(-w / 2, -h / 2);
        item.transform = t;
        item.opacity = chance(0.5) ? 1.0f : float(real(0.1, 1));
        if (chance(0.4)) item.tint = {uint8_t(rng() % 256), uint8_t(rng() % 256), uint8_t(rng() % 256)};
        item.blend = blends[rng() % std::size(blends)];
        item.flipX = chance(0.2);
        item.flipY = chance(0.2);
        // The fractional size makes clip edges fall between pixels, where rounding has to agree in
        // each band.
        if (chance(0.2)) item.clip = Rect(float(real(0, 200)), float(real(0, 200)), 120.5f, 90.25f);
        if (chance(0.05)) item.colorMask = mask::R | mask::A;
        list.push_back(item);
    }
    return list;
}

// Writes the busy frame's images into `assets`.
void writeBusyAssets(const TempAssets& assets) {
    Canvas ball(33, 27);
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 33; ++x) {
            // Alpha drops 18 per whole pixel of distance from (16, 13): 255 in the centre, 255 -
            // 18 * 14 = 3 at distance 14, and 0 from 15 on, where the max keeps it from going
            // negative.
            uint8_t a = uint8_t(std::max(0, 255 - 18 * int(std::hypot(x - 16, y - 13))));
            // Colours are premultiplied, so none may exceed alpha; x / 33 and y / 27 stay below
            // one, which keeps green and blue under a.
            ball.at(x, y) = Canvas::argb(a, a, uint8_t(a * x / 33), uint8_t(a * y / 27));
        }
    assets.writePng("ball.png", ball);
    assets.writePng("ring.png", halvesImage(33, 27, Canvas::argb(128, 100, 0, 50), kGreen));
    // Each pixel is opaque, which the covered case of the region test needs. The gradients peak at
    // 96 * 2 = 192 and 60 * 4 = 240, so no channel wraps.
    Canvas bg(97, 61);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x) bg.at(x, y) = Canvas::argb(255, uint8_t(x * 2), uint8_t(y * 4), 90);
    assets.writePng("bg.png", bg);
}

// Both canvases must have the same size, since the loop runs over a's pixels and indexes b with
// them.
size_t differingPixels(const Canvas& a, const Canvas& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

TEST(BandedComposition, several_threads_compose_exactly_the_pixels_of_one) {
    TempAssets assets;
    writeBusyAssets(assets);
    const Canvas texture = halvesImage(40, 30, kRed, Canvas::argb(100, 0, 0, 100), true);
    const DrawList frame = busyFrame(texture);

    // An odd height, so bands split unevenly.
    auto compose = [&](int threads) {
        // A new renderer for each thread count keeps one composition from reusing anything
        // prepared by another. The check shows that an explicit count is honoured, 7 included,
        // although the default stops at four.
        SoftwareRenderer renderer(threads);
        EXPECT_EQ(renderer.threadCount(), threads);
        Canvas canvas(320, 301, Canvas::argb(255, 30, 30, 30));
        renderer.draw(frame, canvas);
        return canvas;
    };
    const Canvas one = compose(1);
    EXPECT_GT(paintedPixels(one), 0);
    for (int threads : {2, 3, 4, 7}) {
        const Canvas many = compose(threads);
        EXPECT_EQ(differingPixels(one, many), 0u) << threads << " threads";
    }
}

TEST(BandedComposition, work_crowded_into_a_few_rows_composes_the_same_on_several_threads) {
    TempAssets assets;
    writeBusyAssets(assets);
    // An eraser stroke and turned sprites in a strip: the bands follow the work there.
    DrawList frame{imageItem("bg.png", 97, 61, scale(320.0 / 97, 301.0 / 61))};
    for (int i = 0; i < 300; ++i) {
        // The 27 point high stamps start between y 140 and 146, so they all lie within y 140 to
        // 173 of a 301 high canvas. Cutting the canvas into equal bands would leave most of this
        // work to few threads.
        DrawItem stamp = imageItem("ball.png", 33, 27, translate(i % 290, 140 + (i % 7)));
        stamp.blend = BlendFunc::eraser();
        frame.push_back(stamp);
        // Ten enlarged sprites, turned by 0 to 270 degrees, are mixed in among the stamps, so
        // later stamps erase parts of earlier sprites and the drawing order shows in the pixels.
        if (i % 30 == 0) {
            const Affine turned = translate(i % 290 + 20, 150) * rotate(i) * scale(2.5, 2);
            frame.push_back(imageItem("ring.png", 33, 27, turned));
        }
    }
    auto compose = [&](int threads) {
        SoftwareRenderer renderer(threads);
        Canvas canvas(320, 301);
        renderer.draw(frame, canvas);
        return canvas;
    };
    const Canvas one = compose(1);
    for (int threads : {2, 4, 7})
        EXPECT_EQ(differingPixels(one, compose(threads)), 0u) << threads << " threads";
}

TEST(BandedComposition, a_renderer_that_drew_other_frames_draws_a_frame_as_a_fresh_one_does) {
    TempAssets assets;
    writeBusyAssets(assets);
    const Canvas texture = halvesImage(40, 30, kRed, Canvas::argb(100, 0, 0, 100), true);
    // The busy frame, then the same images moved by whole pixels, which need no resampling.
    DrawList frame = busyFrame(texture);
    // The first three are opaque and the others have opacity 0.6; the last of those is an eraser,
    // so whole-pixel drawing is tried in each of these ways.
    for (int i = 0; i < 6; ++i) {
        DrawItem item =
            imageItem(i % 2 ? "ring.png" : "ball.png", 33, 27, translate(10 + 50 * i, 120 + 7 * i));
        item.opacity = i < 3 ? 1.0f : 0.6f;
        if (i == 5) item.blend = BlendFunc::eraser();
        frame.push_back(item);
    }
    DrawItem canvasItem;
    canvasItem.kind = DrawItem::Kind::Canvas;
    canvasItem.canvas = &texture;
    canvasItem.source = Rect(0, 0, float(texture.width), float(texture.height));
    canvasItem.transform = translate(150, 20);
    frame.push_back(canvasItem);

    // The same images placed, sampled and blended otherwise: in reverse order, each item turned
    // a little, faded and mirrored, or (every third) moved to a whole-pixel spot.
    DrawList other(frame.rbegin(), frame.rend());
    for (size_t i = 0; i < other.size(); ++i) {
        DrawItem& item = other[i];
        // The small turn happens in the item's own space, before its old transform, and the shift
        // after it. Each third item loses its scale and rotation altogether, so the same image is
        // needed both resampled and unresampled.
        item.transform = i % 3 ? translate(1, -1) * item.transform * rotate(3) : translate(double(i), 40);
        item.opacity *= 0.7f;
        item.flipX = !item.flipX;
        item.blend = BlendFunc::normal();
    }

    for (int threads : {1, 4}) {
        SoftwareRenderer fresh(threads);
        Canvas expected(320, 301, Canvas::argb(255, 30, 30, 30));
        fresh.draw(frame, expected);

        SoftwareRenderer used(threads);
        // The scratch canvas is 200, 201 and then 202 wide, so the used renderer meets changing
        // target sizes as well as the final size. Nothing it keeps from these draws may show in
        // the frame drawn afterwards.
        for (int round = 0; round < 3; ++round) {
            Canvas scratch(200 + round, 150, kWhite);
            used.draw(other, scratch);
            Canvas same(320, 301, Canvas::argb(255, 30, 30, 30));
            used.draw(other, same);
        }
        Canvas again(320, 301, Canvas::argb(255, 30, 30, 30));
        used.draw(frame, again);
        EXPECT_EQ(differingPixels(expected, again), 0u) << threads << " threads";
    }
}

// Composing a region: inside its rectangles the pixels of a whole composition over the
// background, outside them the target untouched; with and without an opaque first item that
// covers the target (no fill needed under it).
TEST(BandedComposition, a_region_composes_the_whole_frames_pixels_inside_and_nothing_outside) {
    TempAssets assets;
    writeBusyAssets(assets);
    const Canvas texture = halvesImage(40, 30, kRed, Canvas::argb(100, 0, 0, 100), true);
    const DrawList busy = busyFrame(texture);
    // Without the stretched background: an opaque image turned, its soft edges inside the frame,
    // then one at whole pixels over part of it.
    const DrawList uncovered = [&] {
        // Each insertion goes to the front, so the turned image, inserted last, is drawn first and
        // the whole-pixel one lies on top of it.
        DrawList list(busy.begin() + 1, busy.end());
        list.insert(list.begin(), imageItem("bg.png", 97, 61, translate(30, 40)));
        const Affine turned = translate(160, 150) * rotate(20) * scale(2.5, 3) * translate(-48.5, -30.5);
        list.insert(list.begin(), imageItem("bg.png", 97, 61, turned));
        return list;
    }();
    // The whole composition starts on a canvas of this colour, while drawRegion receives it as an
    // argument because its target holds other pixels.
    constexpr uint32_t kBackground = Canvas::argb(255, 10, 20, 30);
    // The generator lives outside the loops, so each of the four runs gets a different region.
    std::mt19937 rng(99);
    for (const DrawList* frame : {&busy, &uncovered}) {
        for (int threads : {1, 4}) {
            SCOPED_TRACE((frame == &busy ? "covered, " : "uncovered, ") + std::to_string(threads) +
                         " threads");
            SoftwareRenderer renderer(threads);
            Canvas expected(320, 301, kBackground);
            renderer.draw(*frame, expected);
            // Disjoint rectangles: random cells of an uneven grid.
            std::vector<PixelRect> region;
            // 301 is 7 * 43, but 320 is 8 * 37 + 24, so the ninth column is only 24 wide and min
            // trims it. About a third of the 63 cells are picked; their right and bottom bounds
            // are exclusive, so neighbours do not overlap.
            for (int y = 0; y < 301; y += 43)
                for (int x = 0; x < 320; x += 37)
                    if (rng() % 3 == 0)
                        region.push_back({x, y, std::min(320, x + 37), std::min(301, y + 43)});
            Canvas target(320, 301);
            // Multiplying by an odd constant modulo 2^32 gives each pixel its own value, so a
            // write outside the region, or an old pixel left inside it, stands out.
            for (size_t i = 0; i < target.pixels.size(); ++i) target.pixels[i] = uint32_t(i * 2654435761u);
            const Canvas before = target;
            renderer.drawRegion(*frame, target, region, kBackground);
            size_t wrongInside = 0, changedOutside = 0;
            for (int y = 0; y < 301; ++y)
                for (int x = 0; x < 320; ++x) {
                    const bool inside = std::any_of(region.begin(), region.end(), [&](const PixelRect& r) {
                        return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                    });
                    if (inside)
                        wrongInside += target.at(x, y) != expected.at(x, y);
                    else
                        changedOutside += target.at(x, y) != before.at(x, y);
                }
            EXPECT_EQ(wrongInside, 0u);
            EXPECT_EQ(changedOutside, 0u);
        }
    }
}

TEST(BandedComposition, the_default_uses_at_most_four_threads) {
    // The bounds hold whatever number of cores the machine has, so the test does not depend on
    // where it runs.
    SoftwareRenderer renderer;
    EXPECT_GE(renderer.threadCount(), 1);
    EXPECT_LE(renderer.threadCount(), 4);
}

}  // namespace
}  // namespace engine::testing
