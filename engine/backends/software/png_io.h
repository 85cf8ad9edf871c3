// PNG files and bytes to and from a Canvas (premultiplied ARGB32, row 0 at the top), through
// cairo's image surfaces. Plain functions: each call owns what it creates; main thread only
// (a refused picture is logged). Apart from that refusal none of them logs; the caller
// decides what to report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/canvas.h"

namespace engine {

// Decodes the PNG file at `path`. nullopt when it is missing, not a regular file, truncated or
// damaged, or declares a size imageSizeAccepted() refuses (refused with a log line, undecoded).
std::optional<Canvas> loadPngCanvas(const std::string& path);

// Decodes PNG bytes held in memory. nullopt when they do not decode or are too large, as above;
// `what` names them in the refusal's log line.
std::optional<Canvas> decodePngCanvas(const uint8_t* data, size_t size, const std::string& what = "data");

// Whether the bytes begin with the PNG signature.
bool looksLikePng(const uint8_t* data, size_t size);

// Writes `canvas` as a PNG with alpha, through a temporary file renamed over `path`. On failure
// `path` is left as it was, and when `error` is given it gets a short reason.
bool writePngCanvas(const Canvas& canvas, const std::string& path, std::string* error = nullptr);

}  // namespace engine
