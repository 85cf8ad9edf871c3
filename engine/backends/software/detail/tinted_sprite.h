// Particles drawn without a copy of their texture: straight-blend images (tinted or not, any
// scale and turn) whose blend pixman's OVER, ADD or OVER_REVERSE gives, or the per-pixel GL
// equation (the pairs no pixman operator gives, on a straight copy kept between draws). Each target pixel
// samples the source bilinearly in pixman's 16.16 fixed point (its rounding of the pixel centre,
// its 7-bit weights, its edge rules), multiplies the sample by the item's tint and alpha, and
// combines it with the target by the operator, rounded as pixman rounds. Each pixel depends only
// on its own position, so any split into bands or boxes composes the same pixels. Stateless.
#pragma once

#include "engine/backends/software/detail/compositor.h"

namespace engine::software {

// Whether composeTinted() draws an image item blended on its straight colour with operator `op`
// (as planned for it; SRC stands for the per-pixel equation), and with
// which multipliers. Taken where drawing it otherwise needs a tinted or straight copy of the
// source, or pixman's slow ADD path; a straight source must be a lasting one (its straight copy
// is kept between draws).
TintedSampling planTintedSampling(const DrawItem& item, const SourceTraits& traits, bool straightSource,
                                  pixman_op_t op, uint32_t keep);

// Draws `item` (its `sampling.use` set) over the pixels of `box`, a part of its box.
void composeTinted(const PreparedItem& item, Canvas& target, const PixelBox& box);

// The same with the portable arithmetic alone, which builds without SSE2 draw with: the same
// pixels, which the tests check, so that every build shows the same picture.
void composeTintedPortable(const PreparedItem& item, Canvas& target, const PixelBox& box);

}  // namespace engine::software
