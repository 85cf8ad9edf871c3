// Helpers for the software renderer's tests: a temporary asset directory the tests fill with
// tiny PNGs, a trace recorder, affine builders and pixel access in points (y up). Each helper
// owns what it creates and removes it when destroyed. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/backends/software/png_io.h"
#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/types.h"
#include "tests/support/temp_assets.h"

namespace engine::testing {

inline constexpr uint32_t kRed = Canvas::argb(255, 255, 0, 0);
inline constexpr uint32_t kGreen = Canvas::argb(255, 0, 255, 0);
inline constexpr uint32_t kBlue = Canvas::argb(255, 0, 0, 255);
inline constexpr uint32_t kWhite = Canvas::argb(255, 255, 255, 255);
inline constexpr uint32_t kBlack = Canvas::argb(255, 0, 0, 0);

// The test's asset directory, with PNG fixtures written through the renderer's encoder.
class TempAssets : public TempAssetDir {
public:
    TempAssets() : TempAssetDir("salon-render") {}
    void writePng(const std::string& name, const Canvas& image) const {
        ASSERT_TRUE(writePngCanvas(image, path(name))) << name;
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const { write(name, bytes); }
};

// Records trace events for the test's life; the engine's stderr copy of logs is silenced.
class TraceRecorder {
public:
    TraceRecorder() {
        setLogToStderr(false);
        trace::setSink([this](const trace::Event& e) { events.push_back(e); });
    }
    ~TraceRecorder() {
        trace::setSink(nullptr);
        setLogToStderr(true);
    }
    int count(const std::string& type, const std::string& field, const std::string& value) const {
        int n = 0;
        for (const auto& e : events) {
            if (e.value("type", "") == type && e.contains(field) && e[field].is_string() &&
                e[field].get<std::string>().find(value) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }
    std::vector<trace::Event> events;
};

inline Affine translate(double x, double y) {
    return Affine::translation(x, y);
}
inline Affine scale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}
inline Affine rotate(double degrees) {  // counter-clockwise, y up
    double r = degrees * 3.14159265358979323846 / 180.0;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// The pixel whose bottom-left corner is at point (x, y).
inline uint32_t pixelAt(const Canvas& c, int x, int y) {
    return c.at(x, c.height - 1 - y);
}

inline Canvas solidImage(int w, int h, uint32_t argb) {
    return Canvas(w, h, argb);
}

// Left half `left`, right half `right`; with `topBottom`, top half `left`, bottom half `right`.
inline Canvas halvesImage(int w, int h, uint32_t left, uint32_t right, bool topBottom = false) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.at(x, y) = (topBottom ? y < h / 2 : x < w / 2) ? left : right;
    return c;
}

inline DrawItem imageItem(const std::string& file, float w, float h, Affine transform) {
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.image = file;
    item.source = Rect(0, 0, w, h);
    item.transform = transform;
    return item;
}

// Premultiplied pixels of every alpha, clear ones included; opaque ones when asked.
inline Canvas noise(int w, int h, unsigned seed, bool opaque) {
    std::mt19937 rng(seed);
    Canvas c(w, h);
    for (uint32_t& p : c.pixels) {
        const uint32_t a = opaque ? 255 : rng() % 5 == 0 ? 0 : rng() % 256;
        auto channel = [&] { return uint8_t(a == 0 ? 0 : rng() % (a + 1)); };
        p = Canvas::argb(uint8_t(a), channel(), channel(), channel());
    }
    return c;
}

inline int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    }
    return d;
}

// The largest channel difference between two canvases of one size.
inline int largestDifference(const Canvas& a, const Canvas& b) {
    int d = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) d = std::max(d, channelDistance(a.pixels[i], b.pixels[i]));
    return d;
}

// Valid premultiplied pixels of every kind (clear, opaque, partly transparent), from `seed`.
inline Canvas randomPremultiplied(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Canvas c(w, h);
    for (uint32_t& p : c.pixels) {
        const uint32_t a = rng() % 4 == 0 ? (rng() % 2) * 255 : rng() % 256;
        auto channel = [&] { return uint8_t(rng() % (a + 1)); };
        p = Canvas::argb(uint8_t(a), channel(), channel(), channel());
    }
    return c;
}

inline std::string argbString(uint32_t p) {
    return format("argb(%u, %u, %u, %u)", Canvas::alphaOf(p), Canvas::redOf(p), Canvas::greenOf(p),
                  Canvas::blueOf(p));
}

// Number of pixels with non-zero alpha.
inline int paintedPixels(const Canvas& c) {
    int n = 0;
    for (uint32_t p : c.pixels) n += Canvas::alphaOf(p) != 0;
    return n;
}

}  // namespace engine::testing
