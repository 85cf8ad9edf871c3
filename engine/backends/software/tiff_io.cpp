/*
 * Decodes TIFF bytes held in memory by giving libtiff file procs that read from the buffer.
 * decodeTiffCanvas() opens the handle, and decode() checks the declared size, reads the picture as
 * RGBA and repacks it into a Canvas. Messages from libtiff and from decode() meet in one string
 * local to the call, which the caller gets only when no canvas results.
 */
#include "engine/backends/software/tiff_io.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Keeps a damaged header from asking for gigabytes (the size itself is checked first).
constexpr tmsize_t kMaxAllocation = tmsize_t(256) << 20;

// Borrows the bytes. Reads and seeks keep `pos` at or below `size`, so the subtraction in
// readProc() cannot wrap.
struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Reads short at the end: with 10 bytes, position 8 and a request for 4, it returns 2, then 0.
tmsize_t readProc(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (n <= 0 || f->pos >= f->size) return 0;
    const size_t count = std::min(size_t(n), f->size - f->pos);
    std::memcpy(buf, f->data + f->pos, count);
    f->pos += count;
    return tmsize_t(count);
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return 0;  // read only
}
// Offsets are unsigned, so a step back relies on wrapping: from 100, an offset of -20 arrives as
// 2^64 - 20 and the sum is 80. A target past the end fails and leaves the position alone; the end
// itself is allowed.
toff_t seekProc(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    uint64_t to = base + off;
    if (to > f->size) return toff_t(-1);
    f->pos = size_t(to);
    return to;
}
// Nothing to release: the MemoryFile is a local of decodeTiffCanvas() and the bytes are the
// caller's.
int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t h) {
    return static_cast<MemoryFile*>(h)->size;
}
int mapProc(thandle_t, void**, toff_t*) {
    return 0;  // no mapping: libtiff reads through readProc
}
void unmapProc(thandle_t, void*, toff_t) {}

// Keeps libtiff's first error message for the caller; warnings are dropped.
int captureError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* out = static_cast<std::string*>(user);
    if (out->empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, fmt, ap);
        *out = module && *module ? std::string(module) + ": " + text : std::string(text);
    }
    return 1;  // handled: libtiff prints nothing
}
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

std::optional<Canvas> decode(TIFF* tif, std::string& error) {
    // A missing tag leaves its zero, which the size check below refuses before the raster is
    // allocated.
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    if (w == 0 || h == 0 || !imageSizeAccepted(w, h)) {
        error = "declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels; refused";
        return std::nullopt;
    }
    char why[1024] = "";
    if (!TIFFRGBAImageOK(tif, why)) {
        error = why;
        return std::nullopt;
    }
    // Four bytes a pixel, held beside the canvas until the return: 4000 x 3000 takes 48 MB twice.
    std::vector<uint32_t> raster(size_t(w) * size_t(h));
    // The final 0 lets libtiff continue past errors where it can, so a message may be captured
    // although a canvas results.
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        if (error.empty()) error = "the image data cannot be read";
        return std::nullopt;
    }
    // libtiff hands back premultiplied RGBA (it multiplies unassociated alpha out itself).
    Canvas canvas{int(w), int(h)};
    // libtiff packs red in the lowest byte, so a plain copy would swap red and blue: opaque red
    // 0xff0000ff becomes 0xffff0000.
    for (size_t i = 0; i < raster.size(); ++i) {
        const uint32_t p = raster[i];
        canvas.pixels[i] = Canvas::argb(uint8_t(TIFFGetA(p)), uint8_t(TIFFGetR(p)), uint8_t(TIFFGetG(p)),
                                        uint8_t(TIFFGetB(p)));
    }
    return canvas;
}

}  // namespace

std::optional<Canvas> decodeTiffCanvas(const uint8_t* data, size_t size, std::string* errorOut) {
    std::string error;
    std::optional<Canvas> out;
    MemoryFile file{data, size};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, captureError, &error);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxAllocation);
    // "m": no memory mapping, the procs above are the only way in.
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &file, readProc, writeProc, seekProc, closeProc, sizeProc,
                                  mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (tif) {
        out = decode(tif, error);
        // Closed while `file` and `error`, which the handle points to, are still alive.
        TIFFClose(tif);
    }
    if (!out && errorOut) *errorOut = error.empty() ? "not a readable TIFF" : error;
    return out;
}

}  // namespace engine
