// Particle bursts at their costliest frame, composed by the renderer on one thread, against a
// floor of bare pixman composites of the same particles. Each kind is a particle file of the
// shape editors write (made here) or the game's own burst; its emitter plays on the Director's
// frame step until the frame whose particles cover the most pixels, whose draw list is then
// composed over an opaque window-sized picture again and again (only that call timed).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/software/detail/compositor.h"
#include "engine/backends/software/png_io.h"
#include "engine/backends/software/software_renderer.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/particles/particle_system.h"
#include "summary.h"

namespace {

using namespace engine;

constexpr int kWidth = 768, kHeight = 1024;

using Keys = std::vector<std::pair<std::string, double>>;

struct Kind {
    const char* name;
    const char* file;
    Keys keys;  // empty: the game's own file, copied from the asset pack
    // For a made kind this goes into the plist as its textureFileName; for the kind with no keys
    // it names the second file copied from the asset pack.
    const char* texture = "";
};

// Keys every made file shares: still emitters at the window's middle, no variances unless set.
const Keys kCommon = {{"sourcePositionx", 384}, {"sourcePositiony", 512}, {"angle", 90}, {"emitterType", 0}};

// The position in this table is the benchmark argument, so the_games_burst runs as kind:4.
// Registration and the summary both take their range from the table's size, so a new entry is run
// and reported without further changes, while reordering entries changes the run names.
const Kind kKinds[] = {
    {"additive_explosion_600",
     "explosion.plist",
     {{"maxParticles", 600},
      {"duration", 0.05},
      {"emissionRate", 2000},
      {"particleLifespan", 0.3},
      {"particleLifespanVariance", 0.05},
      {"angleVariance", 180},
      {"speed", 500},
      {"speedVariance", 200},
      {"startParticleSize", 163},
      {"startParticleSizeVariance", 11},
      {"finishParticleSize", 120},
      {"startColorRed", 1},
      {"startColorGreen", 0.55},
      {"startColorBlue", 0.2},
      {"startColorAlpha", 0.8},
      {"finishColorRed", 1},
      {"finishColorGreen", 0.3},
      {"finishColorBlue", 0.1},
      {"finishColorAlpha", 0},
      {"rotationStartVariance", 180},
      {"rotationEndVariance", 180},
      {"blendFuncSource", 770},
      {"blendFuncDestination", 1}},
     "glow.png"},
    {"radius_ring_400",
     "ring.plist",
     {{"maxParticles", 400},    {"duration", -1},           {"emissionRate", 400},
      {"particleLifespan", 1},  {"emitterType", 1},         {"angleVariance", 180},
      {"maxRadius", 150},       {"maxRadiusVariance", 20},  {"minRadius", 0},
      {"rotatePerSecond", 120}, {"startParticleSize", 111}, {"finishParticleSize", 0},
      {"startColorRed", 0.4},   {"startColorGreen", 0.7},   {"startColorBlue", 1},
      {"startColorAlpha", 0.5}, {"finishColorRed", 0.8},    {"finishColorGreen", 0.3},
      {"finishColorBlue", 1},   {"finishColorAlpha", 0.2},  {"rotationStartVariance", 180},
      {"rotationEnd", 360},     {"blendFuncSource", 770},   {"blendFuncDestination", 1}},
     "glow.png"},
    {"small_normal_explosion",
     "small.plist",
     {{"maxParticles", 120},
      {"duration", 0.1},
      {"emissionRate", 1200},
      {"particleLifespan", 0.5},
      {"particleLifespanVariance", 0.1},
      {"angleVariance", 180},
      {"speed", 250},
      {"speedVariance", 80},
      {"startParticleSize", 16},
      {"startParticleSizeVariance", 6},
      {"finishParticleSize", 6},
      {"startColorRed", 1},
      {"startColorGreen", 0.8},
      {"startColorBlue", 0.3},
      {"startColorAlpha", 1},
      {"finishColorRed", 1},
      {"finishColorGreen", 0.4},
      {"finishColorBlue", 0.6},
      {"finishColorAlpha", 0.3},
      {"rotationStartVariance", 180},
      {"blendFuncSource", 770},
      {"blendFuncDestination", 771}},
     "glow.png"},
    {"large_texture_drawn_small",
     "big_texture.plist",
     {{"maxParticles", 60},      {"duration", 0.1},         {"emissionRate", 600},
      {"particleLifespan", 0.8}, {"angleVariance", 180},    {"speed", 200},
      {"speedVariance", 60},     {"startParticleSize", 20}, {"startParticleSizeVariance", 4},
      {"startColorRed", 1},      {"startColorGreen", 0.7},  {"startColorBlue", 0.9},
      {"startColorAlpha", 1},    {"finishColorRed", 1},     {"finishColorGreen", 0.7},
      {"finishColorBlue", 0.9},  {"finishColorAlpha", 0.5}, {"rotationStartVariance", 180},
      {"rotationEnd", 180},      {"blendFuncSource", 770},  {"blendFuncDestination", 771}},
     "leaf.png"},
    {"the_games_burst", "MV_ToolCompleteParticle.plist", {}, "particle_star.png"},
};

// A soft round glow, white, of `size` pixels; and a large opaque-centred, ragged-edged picture.
Canvas glow(int size) {
    // Alpha falls off with the square of the distance left to the rim. At size 64 the pixel (32,
    // 32) has r = 0.022, so alpha is 255 * 0.978 * 0.978 = 244; the centre is not quite opaque.
    // White premultiplied by alpha is alpha itself, hence the four equal channels.
    Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, with 1 at the middle of each side. The corners lie
            // beyond 1, and the clamp turns them fully transparent instead of letting the square
            // make them positive again.
            const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
            const uint8_t a =
                uint8_t(std::lround(255 * std::clamp(1 - r, 0.0, 1.0) * std::clamp(1 - r, 0.0, 1.0)));
            c.at(x, y) = Canvas::argb(a, a, a, a);
        }
    return c;
}
Canvas leaf(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w * 2 - 1, v = (y + 0.5) / h * 2 - 1;
            // Positive inside an ellipse that touches the left and right sides but is flatter
            // vertically, ending at |v| = 0.82. Multiplying by 4 below makes everything from 0.25
            // upward opaque and leaves a soft rim.
            const double inside = 1 - (u * u + v * v * 1.5);
            const uint8_t a = uint8_t(std::lround(255 * std::clamp(inside * 4, 0.0, 1.0)));
            // Each colour is a fraction of alpha, which keeps the pixel validly premultiplied: no
            // channel exceeds a. With a = 255 and x = 63, red is 255 * 63 / 64 = 251.
            c.at(x, y) = Canvas::argb(a, uint8_t(a * (x % 64) / 64), uint8_t(a * 200 / 255),
                                      uint8_t(a * (y % 32) / 32));
        }
    return c;
}

// Numbers are written with six decimals, so 0.05 becomes 0.050000. Names and values go in
// unescaped and in list order, and a key listed twice is written twice.
std::string plistOf(const Keys& keys, const std::string& texture) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys)
        xml += "<key>" + key + "</key><real>" + std::to_string(value) + "</real>\n";
    return xml + "<key>textureFileName</key><string>" + texture + "</string>\n</dict>\n</plist>\n";
}

// Has to run before a particle system is created by file name, since it both makes the files and
// sets the directory they are looked up in. The benchmark functions are entered many times, so the
// work is guarded to happen once.
void prepareAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    setLogToStderr(false);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "salon-particle-bench";
    std::filesystem::create_directories(dir);
    files::setAssetDirectory(dir.string());
    writePngCanvas(glow(64), (dir / "glow.png").string());
    writePngCanvas(leaf(298, 180), (dir / "leaf.png").string());
    for (const Kind& k : kKinds) {
        if (k.keys.empty()) {
            // The temporary directory outlives the process, so a later run finds these files
            // already there; without overwrite_existing the copy would then fail with an
            // exception.
            for (const char* name : {k.file, k.texture})
                std::filesystem::copy_file(std::filesystem::path(SALON_ASSETS_DIR) / name, dir / name,
                                           std::filesystem::copy_options::overwrite_existing);
            continue;
        }
        // The shared keys come first and the kind's own after them. radius_ring_400 therefore
        // carries emitterType twice, 0 and then 1, and relies on the later entry winning when the
        // file is read.
        Keys keys = kCommon;
        keys.insert(keys.end(), k.keys.begin(), k.keys.end());
        std::FILE* f = std::fopen((dir / k.file).string().c_str(), "wb");
        const std::string text = plistOf(keys, k.texture);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// An opaque picture under the particles, as a screen has.
Canvas background() {
    // The offsets stay small enough that no channel wraps: red ends at 60 + 95 = 155, green at 40
    // + 102 = 142 and blue at 90 + 44 = 134.
    Canvas c(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            c.at(x, y) =
                Canvas::argb(255, uint8_t(60 + x / 8), uint8_t(40 + y / 10), uint8_t(90 + (x + y) / 40));
    return c;
}

// The kind's draw list at its costliest frame and how many particles are alive then.
struct Peak {
    DrawList items;
    // Kept apart from the list's size because the two are reported as separate counters, alive and
    // drawn.
    int alive = 0;
};

// Plays the emitter from its start and keeps the list with the largest summed particle area; on a
// tie the earlier frame stays. The renderer is only lent to the Director, which is a singleton, so
// it must be detached again before the caller's renderer goes away.
Peak peakFrame(const Kind& kind, SoftwareRenderer& renderer) {
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderer(&renderer);
    director.runWithScene(Scene::create());
    ParticleSystem* ps = director.getRunningScene()->addChild(ParticleSystem::create(kind.file));
    // The made files set their position through kCommon; the copied file is placed at the same
    // spot here, so that its burst plays in the middle of the window too.
    if (kind.keys.empty()) ps->setPosition(384, 512);
    Peak best;
    // Below any real area, so the first frame is always taken, even one with nothing to draw.
    double bestArea = -1;
    // A peak after the 180th step would not be seen; a kind that builds up more slowly needs a
    // higher limit.
    for (int frame = 0; frame < 180; ++frame) {
        director.stepFrame();
        DrawList items = director.drawListFor(ps);
        double area = 0;
        for (const DrawItem& item : items) {
            const Affine& t = item.transform;
            // The determinant is the factor by which the transform scales area, and fabs covers
            // mirrored items. A 64 x 64 glow drawn at 163 x 163 has a determinant of 6.49 and
            // counts as 26569 pixels. Overlaps count repeatedly, and parts outside the window are
            // not subtracted.
            area += std::fabs(t.a * t.d - t.b * t.c) * item.source.size.width * item.source.size.height;
        }
        if (area > bestArea) bestArea = area, best = {std::move(items), ps->getParticleCount()};
    }
    director.reset();
    director.setRenderer(nullptr);
    return best;
}

// (c * t) / 255, rounded.
uint32_t mul255(uint32_t c, uint32_t t) {
    // Rounds without a division, for factors of 0..255. For 200 and 100: x = 20128, x >> 8 = 78,
    // and (20128 + 78) >> 8 = 78, matching 20000 / 255 = 78.4.
    const uint32_t x = c * t + 128;
    return (x + (x >> 8)) >> 8;
}

// The floor's work for one particle, made up front: a source already tinted (for the straight
// pairs, straight and carrying the opacity in its alpha), its transform, edges, operator and mask.
struct FloorItem {
    // The pixman image below points into this buffer and does not own it, so the canvas has to
    // live as long as the image.
    Canvas pixels;
    pixman_image_t* image = nullptr;
    // Stays null when the opacity is 1 or is already carried in the source's alpha.
    pixman_image_t* mask = nullptr;
    pixman_op_t op = PIXMAN_OP_OVER;
    // The target pixels to cover; x1 and y1 are exclusive, as the width is x1 - x0.
    software::PixelBox box;
    int sx = 0, sy = 0;
};

class Floor {
public:
    // The renderer's own preparation gives each particle's geometry; nothing of it is timed.
    Floor(const DrawList& items, SoftwareRenderer& renderer) {
        software::FrameBuilder builder;
        builder.reset(kWidth, kHeight);
        for (const DrawItem& item : items)
            if (const Canvas* source = renderer.image(item.image))
                builder.addImage(*source, item.source, item, {.applyTint = true, .lasting = true});
        // Reserved for the full count so that emplace_back never relocates items whose images
        // already point at their pixels.
        items_.reserve(builder.items().size());
        size_t i = 0;
        for (const software::PreparedItem& p : builder.items()) {
            // Prepared items and draw items are paired purely by position. This holds only while
            // the builder yields one prepared item per draw item, in the same order.
            const DrawItem& item = items[i++];
            FloorItem& f = items_.emplace_back();
            // A straight source has colours not multiplied by alpha, so opacity may change its
            // alpha alone. A premultiplied source needs all four channels scaled, which is left to
            // the mask.
            const bool straight = p.sampling.use && p.sampling.straightSource;
            const Color3B tint = item.tint;
            const uint32_t op8 = uint32_t(std::lround(std::clamp(item.opacity, 0.0f, 1.0f) * 255));
            f.pixels = Canvas(p.width, p.height);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    // The stride here counts pixels, not bytes, unlike the one handed to pixman
                    // below.
                    const uint32_t s = p.bits[size_t(y) * size_t(p.stride) + size_t(x)];
                    // With a straight alpha of 128 and an opacity of 0.8, op8 is 204 and the
                    // result is 102. Otherwise alpha is copied as it is, or opacity would be
                    // applied twice, here and by the mask.
                    const uint32_t a = straight ? mul255(s >> 24, op8) : s >> 24;
                    f.pixels.at(x, y) = a << 24 | mul255((s >> 16) & 0xff, tint.r) << 16 |
                                        mul255((s >> 8) & 0xff, tint.g) << 8 | mul255(s & 0xff, tint.b);
                }
            f.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, f.pixels.pixels.data(),
                                               p.width * 4);
            // Without a transform the source is read at the target position plus the item's
            // offset.
            f.sx = p.box.x0 + p.offsetX, f.sy = p.box.y0 + p.offsetY;
            if (p.transformed) {
                pixman_image_set_transform(f.image, &p.transform);
                pixman_image_set_filter(f.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
                pixman_image_set_repeat(f.image, p.repeat);
                // Pixman's transform maps target positions to source positions, so the box corner
                // is passed unshifted and the matrix does the rest.
                f.sx = p.box.x0, f.sy = p.box.y0;
            }
            if (!straight && item.opacity < 1) {
                // Pixman colours have 16 bits a channel, so an opacity of 0.8 becomes 52428. Only
                // alpha matters in a mask of this sort.
                const pixman_color_t alpha{
                    0, 0, 0, uint16_t(std::lround(std::clamp(item.opacity, 0.0f, 1.0f) * 65535))};
                f.mask = pixman_image_create_solid_fill(&alpha);
            }
            f.op = p.op;
            f.box = p.box;
        }
    }
    ~Floor() {
        for (FloorItem& f : items_)
            for (pixman_image_t* image : {f.image, f.mask})
                if (image) pixman_image_unref(image);
    }
    // The destructor releases the pixman images, so a copy would release them a second time.
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Composites in list order, which matters for blends where a later particle covers an earlier
    // one. It changes only dest, so the same floor can be drawn again and again.
    void draw(pixman_image_t* dest) const {
        for (const FloorItem& f : items_)
            pixman_image_composite32(f.op, f.image, f.mask, dest, f.sx, f.sy, 0, 0, f.box.x0, f.box.y0,
                                     f.box.x1 - f.box.x0, f.box.y1 - f.box.y0);
    }

private:
    std::vector<FloorItem> items_;
};

// The largest difference over the four channels, alpha included: 0xff102030 against 0xff122030
// gives 2.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8)
        d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return d;
}

// Composes the kind's peak frame: by the renderer (`engine`) or by the floor.
void composePeak(benchmark::State& state, bool engine) {
    // Everything up to the loop is set-up outside the timing. Both benchmarks build the floor and
    // the renderer, whichever of them is timed, because the comparison at the end needs both.
    prepareAssets();
    const Kind& kind = kKinds[state.range(0)];
    SoftwareRenderer renderer(1);
    const Peak peak = peakFrame(kind, renderer);
    const Floor floor(peak.items, renderer);
    const Canvas under = background();
    Canvas target = under;
    // Wraps target's own buffer, so the renderer and the floor write to the same memory. The
    // buffer must not be reallocated while dest exists; the loop refills it in place.
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.pixels.data(), kWidth * 4);
    for (auto _ : state) {
        // Restores the background before the clock starts. Without it each pass would blend over
        // the last one, and the additive kinds would soon be working on saturated pixels.
        std::copy(under.pixels.begin(), under.pixels.end(), target.pixels.begin());
        const auto start = std::chrono::steady_clock::now();
        if (engine)
            renderer.draw(peak.items, target);
        else
            floor.draw(dest);
        // Reports the measured seconds as the iteration's time, which the manual-time registration
        // requires; the refill above is thereby left out.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(target.pixels.data());
    }
    // The two frames side by side: pixels more than 1 apart in a channel.
    Canvas ours = under, theirs = under;
    // Drawn once more on fresh backgrounds, after the timed loop, so the check neither costs
    // measured time nor depends on the iteration count.
    renderer.draw(peak.items, ours);
    pixman_image_t* other =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, theirs.pixels.data(), kWidth * 4);
    floor.draw(other);
    int unlike = 0;
    for (size_t i = 0; i < ours.pixels.size(); ++i)
        unlike += channelDistance(ours.pixels[i], theirs.pixels[i]) > 1;
    for (pixman_image_t* image : {dest, other}) pixman_image_unref(image);
    state.counters["alive"] = peak.alive;
    state.counters["drawn"] = double(peak.items.size());
    state.counters["px_unlike_engine"] = unlike;
    state.SetLabel(kind.name);
}

void BM_ParticlePeakEngine(benchmark::State& state) {
    composePeak(state, true);
}
void BM_ParticlePeakFloor(benchmark::State& state) {
    composePeak(state, false);
}
// DenseRange includes its upper end, hence the - 1. The argument's name puts /kind:N into the
// run's name, which printSummary uses to find it.
BENCHMARK(BM_ParticlePeakEngine)
    ->DenseRange(0, int(std::size(kKinds)) - 1)
    ->ArgName("kind")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlePeakFloor)
    ->DenseRange(0, int(std::size(kKinds)) - 1)
    ->ArgName("kind")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void printSummary(const salon_bench::SummaryReporter& reporter) {
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        const std::string arg = "/kind:" + std::to_string(k);
        const auto ours = reporter.median("BM_ParticlePeakEngine" + arg);
        const auto theirs = reporter.median("BM_ParticlePeakFloor" + arg);
        if (ours && theirs)
            std::printf("  %-26s engine %7.3f ms, floor %7.3f ms, ratio %5.2f (target <= 1.2: %s)\n",
                        kKinds[k].name, *ours, *theirs, *ours / *theirs,
                        salon_bench::verdict(*ours <= 1.2 * *theirs));
    }
}

}  // namespace

// Ten repetitions, interleaved, aggregates only; the command line may say otherwise.
int main(int argc, char** argv) {
    return salon_bench::runWithSummary(argc, argv, 10, printSummary);
}
