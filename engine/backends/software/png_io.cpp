#include "engine/backends/software/png_io.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Copies a decoded cairo surface into a Canvas; nullopt for an error surface. Does not take
// ownership of `surface`.
std::optional<Canvas> canvasFromSurface(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0) return std::nullopt;

    cairo_format_t format = cairo_image_surface_get_format(surface);
    cairo_surface_t* argb = surface;
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Any other layout cairo might hand back: let cairo convert it.
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(argb);
            return std::nullopt;
        }
        format = CAIRO_FORMAT_ARGB32;
    }
    cairo_surface_flush(argb);

    Canvas canvas(w, h);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < h; ++y) {
        std::memcpy(&canvas.at(0, y), data + size_t(y) * size_t(stride), size_t(w) * 4);
    }
    if (format == CAIRO_FORMAT_RGB24) {
        // The unused byte of RGB24 is undefined; the image is opaque.
        for (uint32_t& p : canvas.pixels) p |= 0xff000000u;
    }
    if (argb != surface) cairo_surface_destroy(argb);
    return canvas;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Refuses, before anything is decoded, a PNG whose header declares more than imageSizeAccepted allows.
// Bytes that are not a PNG header pass here and are left to the decoder to reject.
bool sizeAcceptable(const uint8_t* data, size_t size, const std::string& what) {
    if (size < 24 || !looksLikePng(data, size) || std::memcmp(data + 12, "IHDR", 4) != 0) return true;
    uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (imageSizeAccepted(w, h)) return true;
    log("image %s declares %u x %u pixels; refused (at most %u a side and %llu in all)", what.c_str(),
        unsigned(w), unsigned(h), unsigned(kMaxImageSide), (unsigned long long)kMaxImagePixels);
    return false;
}

struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    if (r->size - r->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<Canvas> loadPngCanvas(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // Read whole and only from a regular file: a FIFO or device under an image's name must
    // not block the frame.
    std::string bytes;
    if (files::readRegularFile(path, bytes) != files::ReadStatus::Ok) return std::nullopt;
    return decodePngCanvas(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "\"" + path + "\"");
}

std::optional<Canvas> decodePngCanvas(const uint8_t* data, size_t size, const std::string& what) {
    if (data == nullptr || size == 0) return std::nullopt;
    if (!sizeAcceptable(data, size, what)) return std::nullopt;
    ByteReader reader{data, size};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    std::optional<Canvas> canvas = canvasFromSurface(surface);
    cairo_surface_destroy(surface);
    return canvas;
}

bool looksLikePng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return data != nullptr && size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool writePngCanvas(const Canvas& canvas, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (canvas.width <= 0 || canvas.height <= 0) return fail("empty canvas");
    if (canvas.pixels.size() != size_t(canvas.width) * size_t(canvas.height)) {
        return fail("canvas size does not match its pixels");
    }
    // Always 8-bit RGBA, even for an opaque picture (cairo's writer would drop the alpha
    // channel then): callers are promised a PNG with alpha. Colours are un-premultiplied.
    std::vector<uint8_t> rgba(canvas.pixels.size() * 4);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        uint32_t p = canvas.pixels[i];
        uint8_t a = Canvas::alphaOf(p);
        auto un = [a](uint8_t c) {
            return a == 0 ? uint8_t(0) : uint8_t(std::min(255, (c * 255 + a / 2) / a));
        };
        rgba[i * 4 + 0] = un(Canvas::redOf(p));
        rgba[i * 4 + 1] = un(Canvas::greenOf(p));
        rgba[i * 4 + 2] = un(Canvas::blueOf(p));
        rgba[i * 4 + 3] = a;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(canvas.width);
    image.height = png_uint_32(canvas.height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory, then put in place whole: the target is never written through (a
    // symbolic link planted there is replaced) and a failed write leaves it as it was.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return fail(message.empty() ? "cannot encode the picture" : message);
    }
    std::string encoded(bytes, '\0');
    bool ok = png_image_write_to_memory(&image, encoded.data(), &bytes, 0, rgba.data(), 0, nullptr) != 0;
    std::string message = image.message;
    png_image_free(&image);
    if (!ok) return fail(message.empty() ? "cannot encode the picture" : message);
    encoded.resize(bytes);
    std::string why;
    if (!files::writeFileAtomically(path, encoded, &why)) return fail(why);
    return true;
}

}  // namespace engine
