/*
 * Turns the base64 text of an embedded texture into image bytes. decodeTextureImageData chains the
 * steps: it decodes the text, returns the bytes at once if their signature is already that of an
 * image, and inflates them otherwise. The format of inflated bytes is not checked here, so a
 * caller has to ask imageFormatOf before choosing a decoder.
 */
#include "engine/particles/detail/texture_data.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace engine::particles {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Gives the six-bit value of a character, or -1 outside the alphabet.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padding) return std::nullopt;  // a stray byte, or data after the padding
        // Four characters of six bits fill 24 bits, which are three bytes: "TWFu" becomes "Man".
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // A final group of 2 or 3 characters carries 1 or 2 bytes; a lone character carries none.
    if (count == 1) return std::nullopt;
    // Two characters hold 12 bits, so the low 4 are filler and are shifted out: "TQ==" gives the
    // single byte 'M'. Three hold 18 bits, with 2 of filler.
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

std::optional<std::vector<uint8_t>> inflateAuto(const std::vector<uint8_t>& compressed, size_t maxBytes) {
    // Empty text is valid base64 for no bytes, so it gets this far and is refused here.
    if (compressed.empty()) return std::nullopt;
    z_stream zs{};
    // 15 + 32: the largest window, with gzip or zlib headers detected automatically.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk;
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = uInt(compressed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk.data();
        zs.avail_out = uInt(chunk.size());
        // Truncated input ends in Z_BUF_ERROR (no progress possible), damaged in Z_DATA_ERROR.
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // Only the part of the chunk that inflate filled is copied; avail_out is what it left
        // unused.
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - zs.avail_out));
        // Checked after each chunk, so the output passes the limit by at most one chunk before the
        // loop stops.
        if (out.size() > maxBytes) {
            // Any code other than Z_STREAM_END would do: it sends the oversized case through the
            // shared cleanup and failure return below.
            rc = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    // Only Z_STREAM_END means that the stream was complete; partial output is dropped.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> decodeTextureImageData(std::string_view base64, std::string& error) {
    auto raw = decodeBase64(base64);
    if (!raw) {
        error = "textureImageData is not valid base64";
        return std::nullopt;
    }
    // Must come before inflating, since plain image bytes have no gzip or zlib header and would be
    // refused as damaged.
    if (imageFormatOf(*raw) != ImageFormat::Unknown) return raw;
    auto image = inflateAuto(*raw);
    if (!image) {
        error = "textureImageData is not gzip or zlib data, or is damaged";
        return std::nullopt;
    }
    return image;
}

ImageFormat imageFormatOf(const std::vector<uint8_t>& bytes) {
    // The length test guards the comparison, which reads as many bytes as the signature has.
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
        return ImageFormat::Png;
    if (bytes.size() >= 4) {
        const uint8_t* b = bytes.data();
        // Either byte order; 42 classic TIFF, 43 BigTIFF.
        if ((b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0) ||
            (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43)))
            return ImageFormat::Tiff;
    }
    return ImageFormat::Unknown;
}

}  // namespace engine::particles
