// PNG files and bytes to and from a Canvas (premultiplied ARGB32, row 0 at the top), through
// cairo's image surfaces. Plain functions: each call owns what it creates; safe from any thread
// as long as the caller owns the Canvas. None of them logs; the caller decides what to report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/canvas.h"

namespace engine {

// Decodes the PNG file at `path`. nullopt when it is missing, truncated or damaged.
std::optional<Canvas> loadPngCanvas(const std::string& path);

// Decodes PNG bytes held in memory. nullopt when they do not decode.
std::optional<Canvas> decodePngCanvas(const uint8_t* data, size_t size);

// Writes `canvas` as a PNG with alpha. On failure returns false and, when `error` is given,
// stores a short reason there.
bool writePngCanvas(const Canvas& canvas, const std::string& path, std::string* error = nullptr);

}  // namespace engine
