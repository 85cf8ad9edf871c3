// TIFF bytes to a Canvas (premultiplied ARGB32, row 0 at the top), through libtiff's
// RGBA reader, which handles every photometric layout, bit depth and compression it knows.
// Plain functions: each call owns what it creates, and libtiff's own messages are captured
// per call (never printed), so they are safe from any thread. None of them logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/canvas.h"

namespace engine {

// Decodes the first image of TIFF bytes held in memory. nullopt when they do not decode, with
// libtiff's reason in `error` when it is given.
std::optional<Canvas> decodeTiffCanvas(const uint8_t* data, size_t size, std::string* error = nullptr);

}  // namespace engine
