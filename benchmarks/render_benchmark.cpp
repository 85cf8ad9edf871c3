// What a frame costs the software renderer: a 768 x 1024 frame of 60 alpha sprites (20 of
// them rotated) over a background, on 1 and 4 threads; an eraser stroke of 500 stamps; and a
// frame of cached labels. Assets are generated into a temporary directory at start-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/backends/software/png_io.h"
#include "engine/backends/software/software_renderer.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace {

using namespace engine;

constexpr int kWidth = 768, kHeight = 1024;

// Writes the benchmark's images once per process and points the asset directory at them.
void prepareAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string dir = (std::filesystem::temp_directory_path() / "salon-render-bench").string();
    std::filesystem::create_directories(dir);
    files::setAssetDirectory(dir);

    Canvas bg(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) bg.at(x, y) = Canvas::argb(255, uint8_t(x / 3), uint8_t(y / 4), 180);
    writePngCanvas(bg, dir + "/bg.png");

    // Round, soft-edged sprites with alpha, in a few sizes.
    for (int size : {64, 128, 200}) {
        Canvas s(size, size);
        const double r = size / 2.0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
                double a = std::clamp((r - d) / 4.0, 0.0, 1.0);
                auto c = [&](double v) { return uint8_t(std::lround(v * a * 255)); };
                s.at(x, y) = Canvas::argb(c(1), c(0.9), c(double(x) / size), c(double(y) / size));
            }
        writePngCanvas(s, dir + "/sprite" + std::to_string(size) + ".png");
    }
    writePngCanvas(Canvas(24, 24, Canvas::argb(255, 255, 255, 255)), dir + "/brush.png");
}

Affine rotation(double degrees) {
    double r = degrees * 3.14159265358979323846 / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

DrawList spriteFrame() {
    std::mt19937 rng(7);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    DrawList list;
    DrawItem bg;
    bg.image = "bg.png";
    bg.source = Rect(0, 0, kWidth, kHeight);
    list.push_back(bg);
    const int sizes[] = {64, 128, 200};
    for (int i = 0; i < 60; ++i) {
        DrawItem item;
        int size = sizes[i % 3];
        item.image = "sprite" + std::to_string(size) + ".png";
        item.source = Rect(0, 0, float(size), float(size));
        double s = real(0.5, 1.0);  // sprites are laid out shrunk, as the game's art is
        Affine t = Affine::translation(real(0, kWidth), real(0, kHeight));
        if (i % 3 == 0) t = t * rotation(real(5, 355));  // 20 rotated
        item.transform = t * Affine{s, 0, 0, s, 0, 0} * Affine::translation(-size / 2.0, -size / 2.0);
        item.opacity = i % 4 == 0 ? 0.8f : 1.0f;
        list.push_back(item);
    }
    return list;
}

void BM_SpriteFrame(benchmark::State& state) {
    prepareAssets();
    SoftwareRenderer renderer(int(state.range(0)));
    const DrawList frame = spriteFrame();
    Canvas canvas(kWidth, kHeight);
    renderer.draw(frame, canvas);  // decode outside the timing
    for (auto _ : state) {
        renderer.draw(frame, canvas);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EraserStroke(benchmark::State& state) {
    prepareAssets();
    SoftwareRenderer renderer(1);
    const bool subPixel = state.range(0) != 0;
    DrawList stroke;
    for (int i = 0; i < 500; ++i) {
        DrawItem stamp;
        stamp.image = "brush.png";
        stamp.source = Rect(0, 0, 24, 24);
        stamp.blend = BlendFunc::eraser();
        double x = 100 + i, y = 300 + 200 * std::sin(i * 0.02);
        if (!subPixel) x = std::round(x), y = std::round(y);
        stamp.transform = Affine::translation(x, y);
        stroke.push_back(stamp);
    }
    Canvas canvas(kWidth, kHeight, Canvas::argb(255, 200, 150, 100));
    renderer.draw(stroke, canvas);
    for (auto _ : state) {
        renderer.draw(stroke, canvas);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_EraserStroke)->ArgName("subpixel")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Labels(benchmark::State& state) {
    prepareAssets();
    setLogToStderr(false);  // the labels use the fallback font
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

}  // namespace
