// Damage between two frames: which pixels of a target can differ between composing one draw
// list and composing the next, as a few disjoint rectangles. An item found unchanged in both
// lists, in the same order relative to the other unchanged items, draws the same pixels; every
// other item, old or new, damages the pixels it may touch. Pure functions, any thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "engine/core/types.h"

namespace engine {

// The extent of a text item's image in its local units (the renderer's text size).
using TextMeasure = std::function<Size(const DrawItem&)>;

// The pixels `item` may touch on a `width` x `height` target: the box of its quad grown by a
// pixel (filtering reaches half a pixel out), cut by its clip and the target. The whole target
// when the item's geometry is not finite.
PixelRect itemPixelBounds(const DrawItem& item, const TextMeasure& measure, int width, int height);

// Rectangles covering every pixel that composing `after` can give otherwise than `before` did,
// on a `width` x `height` target; none when the two compose the same picture. Rectangles are
// disjoint, aligned to a grid of kDamageTile pixels (cut at the target's edges) and merged
// into runs, so a frame has few of them.
std::vector<PixelRect> findDamage(const DrawList& before, const DrawList& after, int width, int height,
                                  const TextMeasure& measure);

// The rectangles of `a` and of `b` together, on a `width` x `height` target, as findDamage
// gives them: disjoint, on its tile grid (each rectangle grown to whole tiles), merged into runs.
std::vector<PixelRect> joinDamage(const std::vector<PixelRect>& a, const std::vector<PixelRect>& b, int width,
                                  int height);

inline constexpr int kDamageTile = 16;

}  // namespace engine
