// A block of pixels that the renderer draws into: the screen, a render texture or a
// screenshot. Premultiplied ARGB32 in native byte order (the pixman/cairo a8r8g8b8
// layout), row 0 at the top, one pixel per point. Owned by value; not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A rectangle of a canvas's pixels: columns [x0, x1), rows [y0, y1), rows counted from the top.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelRect&) const = default;
};

// The largest decoded picture accepted: at most 8192 pixels a side and 4096 x 4096 pixels in
// all (64 MB), far above anything the game draws; a larger one is refused before decoding.
inline constexpr uint32_t kMaxImageSide = 8192;
inline constexpr uint64_t kMaxImagePixels = uint64_t(4096) * 4096;
constexpr bool imageSizeAccepted(uint64_t width, uint64_t height) {
    return width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, row-major, top row first

    Canvas() = default;
    Canvas(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    static constexpr uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
        return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
    static constexpr uint8_t alphaOf(uint32_t p) { return uint8_t(p >> 24); }
    static constexpr uint8_t redOf(uint32_t p) { return uint8_t(p >> 16); }
    static constexpr uint8_t greenOf(uint32_t p) { return uint8_t(p >> 8); }
    static constexpr uint8_t blueOf(uint32_t p) { return uint8_t(p); }
};

}  // namespace engine
