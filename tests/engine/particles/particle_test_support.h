// Fixtures for the particle tests: a temporary asset directory, a small renderer that
// decodes PNGs with cairo (sizes only) and records registered images, PNG/gzip/zlib/base64
// makers and a .plist writer. Each helper owns what it creates. Main thread only.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "tests/support/temp_assets.h"

namespace engine::testing {

using Bytes = std::vector<uint8_t>;

// The test's asset directory.
class TempAssets : public TempAssetDir {
public:
    TempAssets() : TempAssetDir("salon-particles") {}
};

// Matches cairo's write callback, which may run many times for one PNG, so each chunk goes on the
// end of the Bytes that closure points to.
inline cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// PNG bytes of a w x h image in one opaque colour.
inline Bytes makePng(int w, int h, double r = 1, double g = 1, double b = 1) {
    // ARGB32 starts out transparent. cairo_paint with an RGB source sets alpha to 1 over the whole
    // surface, so no pixel keeps its initial value.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    // Drops only the context's reference. The surface lives on through s until the PNG has been
    // written.
    cairo_destroy(cr);
    Bytes png;
    cairo_surface_write_to_png_stream(s, appendBytes, &png);
    cairo_surface_destroy(s);
    return png;
}

enum class Wrapper { Gzip, Zlib };

// Compresses in a single deflate call, which works only because the output buffer is sized for the
// worst case beforehand. The EXPECT checks record a failure but do not stop the function.
inline Bytes compress(const Bytes& data, Wrapper wrapper) {
    z_stream zs{};
    // windowBits 15 writes a zlib header, 15 + 16 a gzip one.
    int bits = wrapper == Wrapper::Gzip ? 15 + 16 : 15;
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream, since the bound depends on the settings and
    // wrapper chosen above. With less room, deflate with Z_FINISH could return Z_OK instead of
    // Z_STREAM_END and leave the data incomplete.
    Bytes out(deflateBound(&zs, uLong(data.size())) + 32);
    // zlib declares next_in as non-const by default but does not write through it, so the cast
    // leaves data unchanged.
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the worst-case size to the bytes really written, so no trailing zeros
    // follow the stream.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Packs three bytes into 24 bits and emits four 6-bit digits, with '=' for digits that have no
// input byte. The single byte 0x41 gives n = 0x410000, digits 16 and 16, hence "QQ==". Empty data
// gives an empty string.
inline std::string base64(const Bytes& data) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        uint32_t n = uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) n |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) n |= data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Image sizes from real PNG decoding; draws nothing. Records every registered image.
class SizeRenderer : public Renderer {
public:
    std::optional<Size> imageSize(const std::string& file) override {
        // Names registered through addImageFromPng are found here too, so they never reach the
        // disk. Only successes are cached: a file that failed is tried and reported again on the
        // next call.
        if (auto it = sizes_.find(file); it != sizes_.end()) return it->second;
        // On failure cairo returns a surface carrying an error status, not null, so sizeOf can
        // check and destroy it either way.
        cairo_surface_t* s = cairo_image_surface_create_from_png(files::fullPathForFilename(file).c_str());
        std::optional<Size> size = sizeOf(s);
        if (!size)
            files::reportMissingAsset(file);
        else
            sizes_[file] = *size;
        return size;
    }
    bool addImageFromPng(const std::string& name, const Bytes& png) override {
        struct Reader {
            const Bytes* bytes;
            size_t at = 0;
        } reader{&png};
        // Captures nothing so that it converts to cairo's C function pointer; the read position
        // travels through closure instead. cairo expects exactly length bytes per call, so a short
        // remainder is an error, not a partial read.
        auto read = [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->bytes->data() + r->at, length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        };
        std::optional<Size> size = sizeOf(cairo_image_surface_create_from_png_stream(read, &reader));
        // Recorded even when decoding failed, so a test can inspect what was passed in. The return
        // value alone tells whether the PNG was readable.
        registered.emplace_back(name, png);
        if (size) sizes_[name] = *size;
        return size.has_value();
    }
    Size textSize(const TextStyle&, const std::string&) override { return {}; }
    void draw(const DrawList&, Canvas&) override {}
    bool savePng(const Canvas&, const std::string&) override { return false; }

    std::vector<std::pair<std::string, Bytes>> registered;

private:
    // Takes the surface and destroys it.
    static std::optional<Size> sizeOf(cairo_surface_t* s) {
        std::optional<Size> size;
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            size = Size(float(cairo_image_surface_get_width(s)), float(cairo_image_surface_get_height(s)));
        cairo_surface_destroy(s);
        return size;
    }
    std::map<std::string, Size> sizes_;
};

// A particle .plist: keys in order, each with its value element ("<real>1</real>").
using PlistKeys = std::vector<std::pair<std::string, std::string>>;

// std::to_string writes six decimals, so 0.5 becomes "<real>0.500000</real>" and finer digits are
// rounded away.
inline std::string real(double v) {
    return "<real>" + std::to_string(v) + "</real>";
}
inline std::string integer(long v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}
inline std::string str(const std::string& s) {
    return "<string>" + s + "</string>";
}

// `base` with each key of `changes` replaced (or appended when new).
inline PlistKeys with(PlistKeys base, const PlistKeys& changes) {
    for (const auto& [key, value] : changes) {
        auto it = std::find_if(base.begin(), base.end(), [&](const auto& kv) { return kv.first == key; });
        if (it != base.end())
            it->second = value;
        else
            base.emplace_back(key, value);
    }
    return base;
}

// Keys and values are inserted without XML escaping, so each value must already be a complete
// element, as real, integer and str build them.
inline std::string plist(const PlistKeys& keys) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) xml += "  <key>" + key + "</key>\n  " + value + "\n";
    return xml + "</dict>\n</plist>\n";
}

}  // namespace engine::testing
