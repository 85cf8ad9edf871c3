// Where a render texture's pixels changed from one of its stamps to the next, for the last few
// stamps, so that a frame showing the texture composes only the part that changed. Owned by
// the texture; the draw items showing it point at it (valid while the texture lives). Main
// thread only, or read-only while a frame is composed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "engine/core/canvas.h"

namespace engine {

class CanvasChanges {
public:
    // The pixels took `stamp`; they differ from those of the previous stamp only inside
    // `changed` (canvas pixels), or anywhere when none is given.
    void record(uint64_t stamp, std::optional<PixelRect> changed);

    // A rectangle outside which the pixels of stamp `to` equal those of stamp `from`; none when
    // that is not known (a stamp too old, or a change anywhere). Empty when they are the same.
    std::optional<PixelRect> between(uint64_t from, uint64_t to) const;

    static constexpr size_t kKeptSteps = 32;

private:
    struct Step {
        uint64_t stamp, previous;
        std::optional<PixelRect> changed;
    };
    std::deque<Step> steps_;  // oldest first
};

}  // namespace engine
