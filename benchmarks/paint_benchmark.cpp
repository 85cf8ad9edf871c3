// What one painting move of the spa's masks costs, through the engine's own API, next to the
// bare pixman floor for the same stamps. The move: 500 stamps of an 8 x 8 soft dot scaled 3
// times, destination-out with only alpha written, at sub-pixel spots one layer point apart
// along a curve, into a window-sized render texture holding an opaque snapshot, in one
// begin()/end(); then 47 rectangle intersection tests. The texture sits in a layer squeezed
// toward the top (a banner's 0.9), as in the game. Single thread; the floor is one
// PIXMAN_OP_OUT_REVERSE composite per stamp of a brush scaled once up front, at whole pixels.
// Runs 10 repetitions by default, interleaved, and ends with the medians and the ratio.
// Assets are generated into a temporary directory at start-up.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/backends/software/png_io.h"
#include "engine/backends/software/software_renderer.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/widgets/render_texture.h"
#include "summary.h"

namespace {

using namespace engine;

constexpr int kWidth = 768, kHeight = 1024;
constexpr int kStamps = 500;
constexpr int kDot = 8, kBrushScale = 3, kBrush = kDot * kBrushScale;
constexpr int kRects = 47;
constexpr float kBannerSqueeze = 0.9f;

// Writes the benchmark's images once per process and points the asset directory at them.
void prepareAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    setLogToStderr(false);
    std::string dir = (std::filesystem::temp_directory_path() / "salon-paint-bench").string();
    std::filesystem::create_directories(dir);
    files::setAssetDirectory(dir);

    Canvas face(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            face.at(x, y) =
                Canvas::argb(255, uint8_t(150 + x / 8), uint8_t(90 + y / 10), uint8_t(70 + (x + y) / 30));
    writePngCanvas(face, dir + "/snapshot.png");

    // Opaque in the middle, fading out over the outer 2.5 pixels.
    Canvas dot(kDot, kDot);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const double fade = (kDot / 2.0 - std::hypot(x + 0.5 - kDot / 2.0, y + 0.5 - kDot / 2.0)) / 2.5;
            const uint8_t a = uint8_t(std::lround(255 * std::clamp(fade, 0.0, 1.0)));
            dot.at(x, y) = Canvas::argb(a, a, a, a);
        }
    writePngCanvas(dot, dir + "/dummy_dot.png");
}

// The finger's path in layer points: an arc of radius 300, one point between stamps.
std::vector<Vec2> movePath() {
    std::vector<Vec2> points;
    for (int i = 0; i < kStamps; ++i) {
        const double angle = 3.9 + i / 300.0;
        points.push_back({float(520.37 + 300 * std::cos(angle)), float(640.61 + 300 * std::sin(angle))});
    }
    return points;
}

// Rectangles the game tests each move against (spots, tool areas), spread over the face.
std::vector<Rect> testedRects() {
    std::vector<Rect> rects;
    for (int i = 0; i < kRects; ++i)
        rects.push_back(Rect(float(40 + 97 * (i % 7)), float(60 + 131 * (i / 7)), 56, 48));
    return rects;
}

// The spa's painting nodes: a squeezed window-sized layer holding the face, the erase texture
// over it and the brush, with an opaque snapshot of the face in the texture.
class PaintScene {
public:
    PaintScene() {
        Director& director = Director::getInstance();
        director.reset();
        director.setRenderer(&renderer_);
        scene_ = Scene::create();
        Node* layer = scene_->addChild(std::make_unique<Node>());
        layer->setContentSize(Size(kWidth, kHeight));
        layer->setAnchorPoint({0.5f, 1.0f});
        layer->setPosition(kWidth / 2.0f, kHeight);
        layer->setScaleY(kBannerSqueeze);
        Sprite* face = layer->addChild(Sprite::create("snapshot.png"));
        face->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        erase_ = layer->addChild(RenderTexture::create(kWidth, kHeight), 1);
        erase_->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        brush_ = layer->addChild(Sprite::create("dummy_dot.png"), -1);
        brush_->setScale(kBrushScale, kBrushScale);
        brush_->setBlendFunc({gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});
        erase_->begin();
        erase_->visit(face);
        erase_->end();
    }
    ~PaintScene() {
        Director::getInstance().reset();
        Director::getInstance().setRenderer(nullptr);
    }
    PaintScene(const PaintScene&) = delete;
    PaintScene& operator=(const PaintScene&) = delete;

    // One move: the stamps, then the rectangle tests; returns how many rectangles the brush met.
    int move(const std::vector<Vec2>& path, const std::vector<Rect>& rects) {
        erase_->begin();
        for (Vec2 q : path) {
            brush_->setPosition(q);
            erase_->setColorMask(mask::A);
            erase_->visit(brush_);
            erase_->setColorMask(mask::ALL);
        }
        erase_->end();
        const Rect box = brush_->getBoundingBox();
        int met = 0;
        for (const Rect& r : rects) met += box.intersectsRect(r);
        return met;
    }

    const Canvas& pixels() const { return erase_->getCanvas(); }

private:
    SoftwareRenderer renderer_{1};
    std::unique_ptr<Scene> scene_;
    RenderTexture* erase_ = nullptr;
    Sprite* brush_ = nullptr;
};

// The floor: the same stamps by bare pixman, the brush scaled once up front (bilinear, edges
// clamped) and each stamp placed at the whole pixel nearest its corner.
class BarePixmanMove {
public:
    BarePixmanMove()
        : canvas_(*loadPngCanvas(files::fullPathForFilename("snapshot.png"))), brush_(kBrush, kBrush) {
        const Canvas dot = *loadPngCanvas(files::fullPathForFilename("dummy_dot.png"));
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kDot, kDot,
                                                       const_cast<uint32_t*>(dot.pixels.data()), kDot * 4);
        pixman_transform_t shrink;
        pixman_transform_init_scale(&shrink, pixman_double_to_fixed(1.0 / kBrushScale),
                                    pixman_double_to_fixed(1.0 / kBrushScale));
        pixman_image_set_transform(src, &shrink);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        brushImage_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kBrush, kBrush, brush_.pixels.data(), kBrush * 4);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, brushImage_, 0, 0, 0, 0, 0, 0, kBrush, kBrush);
        pixman_image_unref(src);
        dest_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, canvas_.pixels.data(), kWidth * 4);
        // The texture's space is the layer's: a point (x, y) is pixel (x, H - y) from the top.
        for (Vec2 q : movePath())
            corners_.push_back({int(std::floor(q.x - kBrush / 2.0 + 0.5)),
                                int(std::floor(kHeight - (q.y + kBrush / 2.0) + 0.5))});
    }
    ~BarePixmanMove() {
        pixman_image_unref(dest_);
        pixman_image_unref(brushImage_);
    }
    BarePixmanMove(const BarePixmanMove&) = delete;
    BarePixmanMove& operator=(const BarePixmanMove&) = delete;

    void move() {
        for (auto [x, y] : corners_)
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, brushImage_, nullptr, dest_, 0, 0, 0, 0, x, y,
                                     kBrush, kBrush);
    }
    const Canvas& pixels() const { return canvas_; }

private:
    Canvas canvas_, brush_;
    pixman_image_t* brushImage_ = nullptr;
    pixman_image_t* dest_ = nullptr;
    std::vector<std::pair<int, int>> corners_;
};

// How one move of the floor compares with one move of the engine, to show the two do the same
// work: pixels that differ by more than 2 in a channel, and pixels the engine erased.
struct Comparison {
    int differing = 0, erased = 0;
};

Comparison compareWithFloor() {
    PaintScene engine;
    engine.move(movePath(), testedRects());
    BarePixmanMove floor;
    floor.move();
    Comparison result;
    const Canvas &a = engine.pixels(), &b = floor.pixels();
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        result.erased += Canvas::alphaOf(a.pixels[i]) < 255;
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a.pixels[i] >> shift) & 0xff) - int((b.pixels[i] >> shift) & 0xff)) > 2) {
                ++result.differing;
                break;
            }
    }
    return result;
}

// The erased pixels need no restoring between moves: erasing costs the same whatever it erases.
void BM_PaintMoveEngine(benchmark::State& state) {
    prepareAssets();
    PaintScene paint;
    const std::vector<Vec2> path = movePath();
    const std::vector<Rect> rects = testedRects();
    paint.move(path, rects);  // the brush resampled outside the timing
    for (auto _ : state) {
        benchmark::DoNotOptimize(paint.move(path, rects));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintMoveEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PaintMoveFloor(benchmark::State& state) {
    prepareAssets();
    static const Comparison comparison = compareWithFloor();
    BarePixmanMove floor;
    for (auto _ : state) {
        floor.move();
        benchmark::DoNotOptimize(floor.pixels().pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["px_unlike_engine"] = comparison.differing;
    state.counters["px_erased"] = comparison.erased;
}
BENCHMARK(BM_PaintMoveFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

void printSummary(const salon_bench::SummaryReporter& reporter) {
    const auto move = reporter.median("BM_PaintMoveEngine");
    const auto floor = reporter.median("BM_PaintMoveFloor");
    if (move)
        std::printf("  painting move, engine, 1 thread   %6.3f ms (target <= 1.00 ms: %s)\n", *move,
                    salon_bench::verdict(*move <= 1.0));
    if (floor) std::printf("  the same stamps, bare pixman      %6.3f ms\n", *floor);
    if (move && floor) std::printf("  engine / floor                    %5.2f\n", *move / *floor);
}

}  // namespace

// Ten repetitions, interleaved, aggregates only; the command line may say otherwise.
int main(int argc, char** argv) {
    return salon_bench::runWithSummary(argc, argv, 10, printSummary);
}
