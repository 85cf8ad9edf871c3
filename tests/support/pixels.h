// Reading a picture the way the tests place things: in window points, origin bottom-left.
#pragma once

#include <cstdint>

#include "engine/core/canvas.h"

// The pixel under window point (x, y) of `canvas` (row 0 of a canvas is its top).
inline uint32_t pixelAt(const engine::Canvas& canvas, float x, float y) {
    return canvas.at(int(x), canvas.height - 1 - int(y));
}
