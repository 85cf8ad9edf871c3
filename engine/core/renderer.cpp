/*
 * Supplies two ways to repaint parts of a canvas: the base class composes a full frame aside and
 * copies rows out of it, while the null backend just fills the rectangles.
 */
#include "engine/core/renderer.h"

#include <algorithm>

namespace engine {
namespace {

void fillRect(Canvas& target, const PixelRect& r, uint32_t colour) {
    for (int y = r.y0; y < r.y1; ++y) std::fill_n(&target.at(r.x0, y), r.x1 - r.x0, colour);
}

}  // namespace

void Renderer::drawRegion(const DrawList& items, Canvas& target, const std::vector<PixelRect>& region,
                          uint32_t background) {
    // Drawing aside keeps items that reach past a rectangle from changing target pixels outside
    // the region.
    Canvas whole(target.width, target.height, background);
    draw(items, whole);
    for (const PixelRect& r : region)
        for (int y = r.y0; y < r.y1; ++y) std::copy_n(&whole.at(r.x0, y), r.x1 - r.x0, &target.at(r.x0, y));
}

void NullRenderer::drawRegion(const DrawList&, Canvas& target, const std::vector<PixelRect>& region,
                              uint32_t background) {
    for (const PixelRect& r : region) fillRect(target, r, background);
}

}  // namespace engine
