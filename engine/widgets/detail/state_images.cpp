/*
 * Builds image frames sized by the renderer, picks one for a widget's state and appends it to the
 * draw list. A frame whose size is unknown comes out 0 x 0, which drawFrame skips.
 */
#include "engine/widgets/detail/state_images.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/widgets/detail/hit_test.h"

namespace engine::detail {

Size imageSize(const std::string& file) {
    if (file.empty()) return {};
    Renderer* renderer = Director::getInstance().getRenderer();
    if (!renderer) return {};
    return renderer->imageSize(file).value_or(Size());
}

ImageFrame ImageFrame::whole(const std::string& file) {
    Size s = imageSize(file);
    return {file, Rect(0, 0, s.width, s.height)};
}

ImageFrame ImageFrame::part(const std::string& file, const Rect& cut) {
    Size s = imageSize(file);
    return {file, intersect(cut, Rect(0, 0, s.width, s.height))};
}

void drawFrame(DrawContext& ctx, const ImageFrame& frame, const Rect& box, const Affine& world, float opacity,
               Color3B tint) {
    // Besides skipping invisible work, this keeps the divisions below from dividing by a zero cut
    // size.
    if (!frame.drawable() || box.size.width <= 0 || box.size.height <= 0) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.image = frame.file;
    // Scales the cut to the box, then moves it to the box's origin. A 50 x 50 cut in a 100 x 50
    // box at (10, 5) gets scales 2 and 1, so its corner (50, 50) lands on (110, 55).
    item.source = frame.cut;
    Affine fit{box.size.width / frame.cut.size.width,
               0,
               0,
               box.size.height / frame.cut.size.height,
               box.origin.x,
               box.origin.y};
    item.transform = world * fit;
    item.opacity = opacity;
    item.tint = tint;
    item.clip = ctx.clip;
    ctx.items.push_back(std::move(item));
}

const ImageFrame& StateImages::shown(bool enabled, bool isPressed) const {
    if (!enabled) return disabled.file.empty() ? normal : disabled;
    if (isPressed && !pressed.file.empty()) return pressed;
    return normal;
}

void StateImages::drawCentred(DrawContext& ctx, const ImageFrame& frame, Size nodeSize, const Affine& world,
                              float opacity, Color3B tint) {
    Size s = frame.size();
    // A frame larger than the node gets a negative origin and overhangs evenly: 120 wide in a 100
    // wide node starts at -10.
    Rect box((nodeSize.width - s.width) / 2, (nodeSize.height - s.height) / 2, s.width, s.height);
    drawFrame(ctx, frame, box, world, opacity, tint);
}

}  // namespace engine::detail
