// Decoding of the texture a particle file embeds: base64 text of gzip- or zlib-compressed
// PNG or TIFF bytes. Pure functions on byte buffers; no ownership kept, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::particles {

// Decodes standard base64 (RFC 4648 alphabet, '=' padding optional). Whitespace is
// skipped; any other character outside the alphabet makes the whole text invalid.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

// Inflates gzip or zlib data, telling the two apart by their headers. Fails on damaged or
// truncated data and on output larger than `maxBytes` (a guard against hostile files).
std::optional<std::vector<uint8_t>> inflateAuto(const std::vector<uint8_t>& compressed,
                                                size_t maxBytes = size_t(64) << 20);

// The image bytes of a `textureImageData` value; `error` says why when it returns nullopt.
// Data that is already a PNG or TIFF (not compressed) is accepted as it is.
std::optional<std::vector<uint8_t>> decodeTextureImageData(std::string_view base64, std::string& error);

enum class ImageFormat { Png, Tiff, Unknown };
// The format image bytes announce by their signature.
ImageFormat imageFormatOf(const std::vector<uint8_t>& bytes);

}  // namespace engine::particles
