// Rotated and skewed images drawn OVER without pixman's general transform path: each target
// row's source points are stepped along the row in pixman's 16.16 fixed point, sampled
// bilinearly from the premultiplied source (transparent outside it, as REPEAT_NONE), scaled by
// the item's opacity and blended over the target, with pixman's arithmetic and rounding. Each
// pixel depends only on its own position, so any split into bands or boxes composes the same
// pixels.
#pragma once

#include "engine/backends/software/detail/compositor.h"

namespace engine::software {

// Whether composeRotated() draws `item`: a rotated or skewed image, OVER, no colour mask, no
// per-pixel blend, edges fading out, and source points that stay well inside pixman's range.
bool drawsRotated(const PreparedItem& item);

// Draws `item` (one drawsRotated() accepts) over the pixels of `box`, a part of its box.
void composeRotated(const PreparedItem& item, Canvas& target, const PixelBox& box);

}  // namespace engine::software
