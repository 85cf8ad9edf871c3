// Which pointer an input event comes from: the mouse, or one finger of one touch device.
// Front ends give each physical pointer one identity for its whole press, so a second finger
// (or the mouse while a finger is down) can be told apart from the one that drives.
#pragma once

#include <cstdint>

namespace engine {

struct Pointer {
    bool finger = false;
    std::int64_t device = 0;  // fingers: the touch device
    std::int64_t id = 0;      // fingers: the finger, unique on its device while it is down

    bool operator==(const Pointer&) const = default;
};

}  // namespace engine
