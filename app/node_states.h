// The states the game's scenes give a node by its opacity, and the point where a node waits
// off the screen. Plain constants, shared by every scene; each check that reads a state keeps
// its own comparison (exactly, above, below) at the call site.
#pragma once

#include <cstdint>

#include "engine/core/types.h"

namespace node_state {

// Opacities with a meaning beyond the picture.
inline constexpr uint8_t kUsable = 255;    // fully shown: an item or arrow that answers, a mask under way
inline constexpr uint8_t kLocked = 150;    // shown dimmed, does not answer; a coverage marker already hit
inline constexpr uint8_t kHidden = 0;      // invisible but still in place
inline constexpr uint8_t kMaskDone = 254;  // a painted mask that is complete and waits for the shower

// Raw layer point far off the screen where a node waits while it is not in use.
inline constexpr engine::Vec2 kPark{100000000.0f, 100000000.0f};

}  // namespace node_state
