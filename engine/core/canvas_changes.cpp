/*
 * Keeps a short chain of stamps, each step linked to the one before, and tells how far two stamps
 * differ by walking the chain backwards and uniting the rectangles on the way.
 */
#include "engine/core/canvas_changes.h"

#include <algorithm>

namespace engine {

void CanvasChanges::record(uint64_t stamp, std::optional<PixelRect> changed) {
    const uint64_t previous = steps_.empty() ? 0 : steps_.back().stamp;
    steps_.push_back({stamp, previous, changed});
    // Once a step is dropped, a walk that needs it finds no match and returns nullopt, meaning
    // unknown.
    if (steps_.size() > kKeptSteps) steps_.pop_front();
}

std::optional<PixelRect> CanvasChanges::between(uint64_t from, uint64_t to) const {
    PixelRect all;
    // Back from `to`, step by step, to `from`.
    auto step = steps_.rbegin();
    while (to != from) {
        step = std::find_if(step, steps_.rend(), [&](const Step& s) { return s.stamp == to; });
        if (step == steps_.rend() || !step->changed) return std::nullopt;
        const PixelRect& r = *step->changed;
        if (!r.empty())
            all = all.empty() ? r
                              : PixelRect{std::min(all.x0, r.x0), std::min(all.y0, r.y0),
                                          std::max(all.x1, r.x1), std::max(all.y1, r.y1)};
        to = step->previous;
    }
    return all;
}

}  // namespace engine
