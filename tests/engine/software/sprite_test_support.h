// What the sprite sampler tests share: pixman's own drawing of a prepared image item, the
// reference the renderer's own samplers are held to (every pixman image made here is released
// before returning), and random splits of a target into boxes.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/backends/software/detail/compositor.h"
#include "engine/core/canvas.h"

namespace engine::testing {

// What pixman samples for an item: `pixels` (width x height of `format`, `stride` pixels a row)
// through the item's transform, bilinear with `repeat`, or at the item's offset when it has none.
struct PixmanSource {
    const uint32_t* pixels;
    pixman_format_code_t format;
    int width, height, stride;
    pixman_repeat_t repeat;
};

// The item's own pixels as it was prepared.
inline PixmanSource itemSource(const software::PreparedItem& p) {
    return {p.bits, p.format, p.width, p.height, p.stride, p.repeat};
}

// The source image for `p`; `sx`, `sy` receive where the item's box starts in it.
inline pixman_image_t* pixmanSourceImage(const software::PreparedItem& p, const PixmanSource& s, int& sx,
                                         int& sy) {
    pixman_image_t* src =
        pixman_image_create_bits(s.format, s.width, s.height, const_cast<uint32_t*>(s.pixels), s.stride * 4);
    sx = p.box.x0 + p.offsetX, sy = p.box.y0 + p.offsetY;
    if (p.transformed) {
        pixman_image_set_transform(src, &p.transform);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, s.repeat);
        sx = p.box.x0, sy = p.box.y0;  // the transform works in absolute target pixels
    }
    return src;
}

// Composes `s` over `out` in the item's box by `op`, times a solid mask of `opacity`
// (0..0xffff; none at 0xffff).
inline void pixmanDraw(const software::PreparedItem& p, const PixmanSource& s, pixman_op_t op,
                       uint16_t opacity, Canvas& out) {
    int sx = 0, sy = 0;
    pixman_image_t* src = pixmanSourceImage(p, s, sx, sy);
    const pixman_color_t alpha{0, 0, 0, opacity};
    pixman_image_t* mask = opacity == 0xffff ? nullptr : pixman_image_create_solid_fill(&alpha);
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, out.width, out.height, out.pixels.data(), out.width * 4);
    const software::PixelBox& b = p.box;
    pixman_image_composite32(op, src, mask, dest, sx, sy, 0, 0, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    for (pixman_image_t* image : {src, mask, dest})
        if (image) pixman_image_unref(image);
}

// The w x h target cut at three random columns and rows into a grid of boxes.
inline std::vector<software::PixelBox> randomBoxes(std::mt19937& rng, int w, int h) {
    std::vector<int> xs{0, w}, ys{0, h};
    for (int i = 0; i < 3; ++i)
        xs.push_back(int(rng() % unsigned(w))), ys.push_back(int(rng() % unsigned(h)));
    std::sort(xs.begin(), xs.end()), std::sort(ys.begin(), ys.end());
    std::vector<software::PixelBox> boxes;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) boxes.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
    return boxes;
}

}  // namespace engine::testing
