// What a frame costs the software renderer, next to the same work done by bare pixman calls
// (the floor no renderer built on pixman can beat on one thread):
//  - a 768 x 1024 frame: an opaque background, then 60 alpha sprites of 64..200 px (20 rotated,
//    15 at opacity 150, the rest scaled and moved), by the renderer on 1 and 4 threads and by
//    a plain loop of pixman_image_composite32 calls;
//  - a 500-stamp eraser stroke (24 x 24 brush, destination-out, whole-pixel positions), by the
//    renderer and by bare pixman; the same stroke at sub-pixel positions; a frame of labels;
//  - a large sprite turning a little each frame (890 x 890 at opacity 0.6, like the carousel's
//    light; 500 x 500 opaque, like the title's rays), by the renderer's own sampler and by
//    pixman's bilinear transform.
// Runs 10 repetitions by default, interleaved, and ends with the medians and their ratios to
// the targets.
// Assets are generated into a temporary directory at start-up.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/backends/software/png_io.h"
#include "engine/backends/software/software_renderer.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "summary.h"

namespace {

using namespace engine;

constexpr int kWidth = 768, kHeight = 1024;
constexpr int kSpriteSizes[] = {64, 96, 128, 160, 200};
constexpr uint8_t kTranslucent = 150;  // opacity of the translucent sprites, out of 255
constexpr int kBrush = 24;

// The turning sprites: file, size a side, opacity.
struct Turning {
    const char* file;
    int size;
    float opacity;
};
constexpr Turning kTurning[] = {{"light890.png", 890, 0.6f}, {"rays500.png", 500, 1.0f}};

std::string spriteFile(int size) {
    return "sprite" + std::to_string(size) + ".png";
}

// Writes the benchmark's images once per process and points the asset directory at them.
void prepareAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    setLogToStderr(false);  // the labels use the fallback font
    std::string dir = (std::filesystem::temp_directory_path() / "salon-render-bench").string();
    std::filesystem::create_directories(dir);
    files::setAssetDirectory(dir);

    Canvas bg(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) bg.at(x, y) = Canvas::argb(255, uint8_t(x / 3), uint8_t(y / 4), 180);
    writePngCanvas(bg, dir + "/bg.png");

    // Round sprites with soft edges and a translucent ring, like cut-out art.
    for (int size : kSpriteSizes) {
        Canvas s(size, size);
        const double r = size / 2.0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
                double a = std::clamp((r - d) / 4.0, 0.0, 1.0) * (d > 0.6 * r && d < 0.7 * r ? 0.5 : 1.0);
                auto c = [&](double v) { return uint8_t(std::lround(v * a * 255)); };
                s.at(x, y) = Canvas::argb(c(1), c(0.9), c(double(x) / size), c(double(y) / size));
            }
        writePngCanvas(s, dir + "/" + spriteFile(size));
    }

    Canvas brush(kBrush, kBrush);
    for (int y = 0; y < kBrush; ++y)
        for (int x = 0; x < kBrush; ++x) {
            double d = std::hypot(x + 0.5 - kBrush / 2.0, y + 0.5 - kBrush / 2.0);
            uint8_t a = uint8_t(std::lround(255 * std::clamp(kBrush / 2.0 - d, 0.0, 1.0)));
            brush.at(x, y) = Canvas::argb(a, a, a, a);
        }
    writePngCanvas(brush, dir + "/brush.png");

    // A soft light of twelve faint beams, and sixteen hard-edged rays with gaps between.
    for (const Turning& t : kTurning) {
        const bool light = t.size == 890;
        Canvas c(t.size, t.size);
        const double r = t.size / 2.0;
        for (int y = 0; y < t.size; ++y)
            for (int x = 0; x < t.size; ++x) {
                const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
                const double angle = std::atan2(y + 0.5 - r, x + 0.5 - r);
                const double a = light
                                     ? std::clamp(1 - d / r, 0.0, 1.0) * (0.55 + 0.45 * std::cos(12 * angle))
                                     : std::clamp(2.5 * std::cos(16 * angle) + 0.5, 0.0, 1.0) *
                                           std::clamp((r - d) / 6, 0.0, 1.0);
                auto c8 = [&](double v) { return uint8_t(std::lround(v * a * 255)); };
                c.at(x, y) = Canvas::argb(c8(1), c8(1), c8(light ? 0.95 : 0.85), c8(light ? 0.8 : 0.3));
            }
        writePngCanvas(c, dir + "/" + t.file);
    }
}

// The decoded pixels of a benchmark asset, exactly as the renderer sees them.
const Canvas& decoded(const std::string& file) {
    static std::map<std::string, Canvas> images;
    auto it = images.find(file);
    if (it == images.end()) it = images.emplace(file, *loadPngCanvas(files::fullPathForFilename(file))).first;
    return it->second;
}

Affine rotation(double degrees) {
    double r = degrees * 3.14159265358979323846 / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// Composites the square `size` px image `src` by pixman, OVER, bilinear, through `t` (local
// units, y up, to points, y up), with `mask` (or none) over the pixels of the sprite's bounds
// grown by `grow` px.
void compositeTransformed(pixman_image_t* src, pixman_image_t* mask, pixman_image_t* dest, const Affine& t,
                          int size, double grow) {
    // Target pixel (x, y from the top) -> point (x, H - y) -> local (u, v) -> source pixel
    // (u, size - v).
    const double H = kHeight;
    const Affine inv = t.inverted();
    pixman_f_transform f{};
    f.m[0][0] = inv.a, f.m[0][1] = -inv.c, f.m[0][2] = inv.c * H + inv.tx;
    f.m[1][0] = -inv.b, f.m[1][1] = inv.d, f.m[1][2] = size - (inv.d * H + inv.ty);
    f.m[2][2] = 1;
    pixman_transform_t xf;
    pixman_transform_from_pixman_f_transform(&xf, &f);

    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (double u : {-grow, size + grow})
        for (double v : {-grow, size + grow}) {
            double x = t.a * u + t.c * v + t.tx, y = H - (t.b * u + t.d * v + t.ty);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    const int bx0 = std::max(0, int(std::floor(x0))), by0 = std::max(0, int(std::floor(y0)));
    const int bx1 = std::min(kWidth, int(std::ceil(x1))), by1 = std::min(kHeight, int(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return;

    pixman_image_set_transform(src, &xf);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dest, bx0, by0, 0, 0, bx0, by0, bx1 - bx0, by1 - by0);
}

// ---------------------------------------------------------------------------------------------
// The sprite frame

struct Sprite {
    int size;
    Affine transform;  // local units (y up) to points (y up), as in a DrawItem
    uint8_t opacity;
};

std::vector<Sprite> spriteScene() {
    std::mt19937 rng(7);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<Sprite> sprites;
    for (int i = 0; i < 60; ++i) {
        const int size = kSpriteSizes[i % 5];
        Affine t = Affine::translation(real(0, kWidth), real(0, kHeight));
        if (i % 3 == 0) {
            t = t * rotation(real(5, 355)) * Affine{real(0.6, 1.2), 0, 0, real(0.6, 1.2), 0, 0};
        } else {
            t = t * Affine{real(0.5, 1.5), 0, 0, real(0.5, 1.5), 0, 0};
        }
        t = t * Affine::translation(-size / 2.0, -size / 2.0);
        sprites.push_back({size, t, uint8_t(i % 4 == 1 ? kTranslucent : 255)});
    }
    return sprites;
}

DrawList spriteFrame() {
    DrawList list;
    DrawItem bg;
    bg.image = "bg.png";
    bg.source = Rect(0, 0, kWidth, kHeight);
    list.push_back(bg);
    for (const Sprite& s : spriteScene()) {
        DrawItem item;
        item.image = spriteFile(s.size);
        item.source = Rect(0, 0, float(s.size), float(s.size));
        item.transform = s.transform;
        item.opacity = float(s.opacity) / 255.0f;
        list.push_back(item);
    }
    return list;
}

void renderFrame(int threads, Canvas& canvas) {
    SoftwareRenderer renderer(threads);
    renderer.draw(spriteFrame(), canvas);
}

// The floor: the same frame by a single-threaded loop of pixman calls, one composite per
// sprite, with source images made once up front.
class BarePixmanFrame {
public:
    BarePixmanFrame() : sprites_(spriteScene()) {
        const pixman_color_t alpha{0, 0, 0, uint16_t(kTranslucent * 257)};
        opacity_ = pixman_image_create_solid_fill(&alpha);
        background_ = wrap(decoded("bg.png"));
        for (int size : kSpriteSizes) images_[size] = wrap(decoded(spriteFile(size)));
    }
    ~BarePixmanFrame() {
        pixman_image_unref(opacity_);
        pixman_image_unref(background_);
        for (auto& [size, image] : images_) pixman_image_unref(image);
    }
    BarePixmanFrame(const BarePixmanFrame&) = delete;
    BarePixmanFrame& operator=(const BarePixmanFrame&) = delete;

    void draw(pixman_image_t* dest) const {
        pixman_image_composite32(PIXMAN_OP_OVER, background_, nullptr, dest, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        for (const Sprite& s : sprites_)
            compositeTransformed(images_.at(s.size), s.opacity == 255 ? nullptr : opacity_, dest, s.transform,
                                 s.size, 0);
    }

private:
    static pixman_image_t* wrap(const Canvas& c) {
        return pixman_image_create_bits(PIXMAN_a8r8g8b8, c.width, c.height,
                                        const_cast<uint32_t*>(c.pixels.data()), c.width * 4);
    }

    std::vector<Sprite> sprites_;
    pixman_image_t* opacity_ = nullptr;
    pixman_image_t* background_ = nullptr;
    std::map<int, pixman_image_t*> images_;
};

pixman_image_t* wrapTarget(Canvas& c) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, c.width, c.height, c.pixels.data(), c.width * 4);
}

// Pixels of two frames of one size whose channels differ by more than `tolerance`.
int pixelsDiffering(const Canvas& a, const Canvas& b, int tolerance) {
    int differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(int((a.pixels[i] >> shift) & 0xff) - int((b.pixels[i] >> shift) & 0xff)) >
                tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// How far the floor's frame is from the renderer's: pixels whose channels differ by more than
// 2 (soft edges are placed slightly differently), so the two are seen to do the same work.
int floorDifference() {
    Canvas engineFrame(kWidth, kHeight), floorFrame(kWidth, kHeight);
    renderFrame(1, engineFrame);
    BarePixmanFrame floor;
    pixman_image_t* dest = wrapTarget(floorFrame);
    floor.draw(dest);
    pixman_image_unref(dest);
    return pixelsDiffering(engineFrame, floorFrame, 2);
}

void BM_SpriteFrameEngine(benchmark::State& state) {
    prepareAssets();
    SoftwareRenderer renderer(int(state.range(0)));
    const DrawList frame = spriteFrame();
    Canvas canvas(kWidth, kHeight);
    renderer.draw(frame, canvas);  // decode outside the timing
    for (auto _ : state) {
        renderer.draw(frame, canvas);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteFrameEngine)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SpriteFrameFloor(benchmark::State& state) {
    prepareAssets();
    static const int differing = floorDifference();
    BarePixmanFrame floor;
    Canvas canvas(kWidth, kHeight);
    pixman_image_t* dest = wrapTarget(canvas);
    floor.draw(dest);
    for (auto _ : state) {
        floor.draw(dest);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(dest);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["px_unlike_engine"] = differing;
}
BENCHMARK(BM_SpriteFrameFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// The eraser stroke

std::vector<Vec2> strokePath(bool subPixel) {
    std::vector<Vec2> stamps;
    for (int i = 0; i < 500; ++i) {
        double x = 100 + i, y = 300 + 200 * std::sin(i * 0.02);
        if (!subPixel) x = std::round(x), y = std::round(y);
        stamps.push_back({float(x), float(y)});
    }
    return stamps;
}

DrawList eraserStroke(bool subPixel) {
    DrawList stroke;
    for (Vec2 p : strokePath(subPixel)) {
        DrawItem stamp;
        stamp.image = "brush.png";
        stamp.source = Rect(0, 0, kBrush, kBrush);
        stamp.blend = BlendFunc::eraser();
        stamp.transform = Affine::translation(p.x, p.y);
        stroke.push_back(stamp);
    }
    return stroke;
}

void eraseWithEngine(benchmark::State& state, int threads, bool subPixel) {
    prepareAssets();
    SoftwareRenderer renderer(threads);
    const DrawList stroke = eraserStroke(subPixel);
    Canvas canvas(kWidth, kHeight, Canvas::argb(255, 200, 150, 100));
    renderer.draw(stroke, canvas);
    for (auto _ : state) {
        renderer.draw(stroke, canvas);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_EraserStrokeEngine(benchmark::State& state) {
    eraseWithEngine(state, int(state.range(0)), false);
}
BENCHMARK(BM_EraserStrokeEngine)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_EraserStrokeSubPixelEngine(benchmark::State& state) {
    eraseWithEngine(state, 1, true);
}
BENCHMARK(BM_EraserStrokeSubPixelEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: one destination-out composite per stamp, the brush image made once.
void BM_EraserStrokeFloor(benchmark::State& state) {
    prepareAssets();
    const Canvas& brushPixels = decoded("brush.png");
    pixman_image_t* brush = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, kBrush, kBrush, const_cast<uint32_t*>(brushPixels.pixels.data()), kBrush * 4);
    Canvas canvas(kWidth, kHeight, Canvas::argb(255, 200, 150, 100));
    pixman_image_t* dest = wrapTarget(canvas);
    // Stamp (x, y) in points, y up: its top-left pixel is (x, H - y - brush) from the top.
    std::vector<std::pair<int, int>> corners;
    for (Vec2 p : strokePath(false)) corners.push_back({int(p.x), kHeight - int(p.y) - kBrush});
    for (auto _ : state) {
        for (auto [x, y] : corners)
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, brush, nullptr, dest, 0, 0, 0, 0, x, y, kBrush,
                                     kBrush);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(dest);
    pixman_image_unref(brush);
}
BENCHMARK(BM_EraserStrokeFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// Labels

void BM_Labels(benchmark::State& state) {
    prepareAssets();
    SoftwareRenderer renderer(1);
    DrawList labels;
    for (int i = 0; i < 20; ++i) {
        DrawItem label;
        label.kind = DrawItem::Kind::Text;
        label.text = "Level " + std::to_string(i + 1);
        label.style.fontFile = "missing-font.ttf";
        label.style.fontSize = 32;
        label.transform = Affine::translation(40 + 30 * (i % 5), 80 + 45 * i);
        labels.push_back(label);
    }
    Canvas canvas(kWidth, kHeight);
    renderer.draw(labels, canvas);
    for (auto _ : state) {
        renderer.draw(labels, canvas);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_Labels)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// A large turning sprite: centred on the frame, 3 degrees further each frame, drawn over an
// opaque canvas (nothing else), by the renderer on one thread and by bare pixman.

const Turning& turning(int size) {
    return *std::find_if(std::begin(kTurning), std::end(kTurning),
                         [&](const Turning& t) { return t.size == size; });
}

Affine turnedAt(int size, int frame) {
    return Affine::translation(kWidth / 2.0, kHeight / 2.0) * rotation(1.3 + 3.0 * (frame % 120)) *
           Affine::translation(-size / 2.0, -size / 2.0);
}

DrawList turningFrame(const Turning& t, int frame) {
    DrawItem item;
    item.image = t.file;
    item.source = Rect(0, 0, float(t.size), float(t.size));
    item.transform = turnedAt(t.size, frame);
    item.opacity = t.opacity;
    return {item};
}

class PixmanTurning {
public:
    explicit PixmanTurning(const Turning& t) : turning_(t) {
        const Canvas& c = decoded(t.file);
        image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.width, c.height,
                                          const_cast<uint32_t*>(c.pixels.data()), c.width * 4);
        const pixman_color_t alpha{0, 0, 0, uint16_t(std::lround(t.opacity * 65535.0))};
        if (t.opacity < 1) mask_ = pixman_image_create_solid_fill(&alpha);
    }
    ~PixmanTurning() {
        pixman_image_unref(image_);
        if (mask_) pixman_image_unref(mask_);
    }
    PixmanTurning(const PixmanTurning&) = delete;
    PixmanTurning& operator=(const PixmanTurning&) = delete;

    // The rotated sprite's bounds grown by half a pixel: where bilinear samples reach.
    void draw(pixman_image_t* dest, int frame) const {
        compositeTransformed(image_, mask_, dest, turnedAt(turning_.size, frame), turning_.size, 0.5);
    }

private:
    Turning turning_;
    pixman_image_t* image_ = nullptr;
    pixman_image_t* mask_ = nullptr;
};

constexpr uint32_t kTurningBackground = Canvas::argb(255, 40, 60, 120);

// Pixels of one turned frame whose channels differ between the renderer and bare pixman by
// more than 1 (the two build their fixed-point transforms slightly differently).
int turningDifference(const Turning& t) {
    Canvas engineFrame(kWidth, kHeight, kTurningBackground), pixmanFrame(kWidth, kHeight, kTurningBackground);
    SoftwareRenderer(1).draw(turningFrame(t, 7), engineFrame);
    pixman_image_t* dest = wrapTarget(pixmanFrame);
    PixmanTurning(t).draw(dest, 7);
    pixman_image_unref(dest);
    return pixelsDiffering(engineFrame, pixmanFrame, 1);
}

// Each turning sprite by its size, in milliseconds of real time.
void turningSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("size")->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const Turning& t : kTurning) b->Arg(t.size);
}

void BM_TurningSpriteEngine(benchmark::State& state) {
    prepareAssets();
    const Turning& t = turning(int(state.range(0)));
    SoftwareRenderer renderer(1);
    Canvas canvas(kWidth, kHeight, kTurningBackground);
    renderer.draw(turningFrame(t, 0), canvas);  // decode outside the timing
    int frame = 0;
    for (auto _ : state) {
        renderer.draw(turningFrame(t, frame++), canvas);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TurningSpriteEngine)->Apply(turningSizes);

void BM_TurningSpritePixman(benchmark::State& state) {
    prepareAssets();
    const Turning& t = turning(int(state.range(0)));
    const int differing = turningDifference(t);
    PixmanTurning sprite(t);
    Canvas canvas(kWidth, kHeight, kTurningBackground);
    pixman_image_t* dest = wrapTarget(canvas);
    int frame = 0;
    for (auto _ : state) {
        sprite.draw(dest, frame++);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(dest);
    state.counters["px_unlike_engine"] = differing;
}
BENCHMARK(BM_TurningSpritePixman)->Apply(turningSizes);

// ---------------------------------------------------------------------------------------------
// The summary: medians of the runs above and their ratios to the targets.

void printSummary(const salon_bench::SummaryReporter& reporter) {
    using salon_bench::verdict;
    const auto one = reporter.median("BM_SpriteFrameEngine/threads:1");
    const auto four = reporter.median("BM_SpriteFrameEngine/threads:4");
    const auto floor = reporter.median("BM_SpriteFrameFloor");
    const auto erase = reporter.median("BM_EraserStrokeEngine/threads:1");
    const auto erase4 = reporter.median("BM_EraserStrokeEngine/threads:4");
    const auto eraseFloor = reporter.median("BM_EraserStrokeFloor");
    for (auto [label, value] : {std::pair{"sprite frame, engine, 1 thread", one},
                                std::pair{"sprite frame, engine, 4 threads", four},
                                std::pair{"sprite frame, bare pixman (floor)", floor},
                                std::pair{"eraser stroke, engine, 1 thread", erase},
                                std::pair{"eraser stroke, engine, 4 threads", erase4},
                                std::pair{"eraser stroke, bare pixman", eraseFloor}}) {
        if (value) std::printf("  %-36s %8.3f ms\n", label, *value);
    }
    if (one && floor)
        std::printf("  engine 1 thread / floor           %5.2f  (target <= 1.15: %s)\n", *one / *floor,
                    verdict(*one <= 1.15 * *floor));
    if (four && floor)
        std::printf("  engine 4 threads / floor          %5.2f  (target <= 0.50: %s)\n", *four / *floor,
                    verdict(*four <= 0.5 * *floor));
    if (erase)
        std::printf("  eraser stroke, engine, 1 thread   %6.3f ms (target <= 0.60 ms: %s)\n", *erase,
                    verdict(*erase <= 0.6));
    if (erase4)
        std::printf("  eraser stroke, engine, 4 threads  %6.3f ms (target <= 0.60 ms: %s)\n", *erase4,
                    verdict(*erase4 <= 0.6));
    if (erase && eraseFloor) std::printf("  eraser, engine 1 thread / pixman  %5.2f\n", *erase / *eraseFloor);
    for (const Turning& t : kTurning) {
        const std::string arg = "/size:" + std::to_string(t.size);
        const auto ours = reporter.median("BM_TurningSpriteEngine" + arg);
        const auto theirs = reporter.median("BM_TurningSpritePixman" + arg);
        if (ours && theirs)
            std::printf("  turning %d px at %.1f: engine %6.3f ms, pixman %6.3f ms, ratio %5.2f\n", t.size,
                        double(t.opacity), *ours, *theirs, *ours / *theirs);
    }
}

}  // namespace

// Ten repetitions, interleaved, aggregates only; the command line may say otherwise.
int main(int argc, char** argv) {
    return salon_bench::runWithSummary(argc, argv, 10, printSummary);
}
