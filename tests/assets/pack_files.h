// Shared helpers of the asset pack tests: where the manifest and the built pack are, and
// pictures of the pack loaded and composed at design positions (768 x 1024, y up, sprite
// centres), as the game places them.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/manifest.h"

namespace asset_test {

inline std::filesystem::path manifestPath() {
    return std::filesystem::path(SALON_SOURCE_DIR) / "assets" / "manifest.txt";
}
inline std::filesystem::path packDir() {
    return std::filesystem::path(SALON_BINARY_DIR) / "assets";
}

inline const std::vector<assets::ManifestEntry>& manifest() {
    static const std::vector<assets::ManifestEntry> entries = assets::readManifest(manifestPath());
    return entries;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The PNG `file` of the pack; an error surface when it does not decode (check ok()).
inline Surface loadPicture(const std::string& file) {
    return Surface(cairo_image_surface_create_from_png((packDir() / file).c_str()));
}
inline bool ok(const Surface& s) {
    return s && cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS;
}
inline int width(const Surface& s) {
    return cairo_image_surface_get_width(s.get());
}
inline int height(const Surface& s) {
    return cairo_image_surface_get_height(s.get());
}

// Premultiplied ARGB of pixel (x, y), row 0 at the top.
inline uint32_t pixel(const Surface& s, int x, int y) {
    cairo_surface_flush(s.get());
    const unsigned char* row =
        cairo_image_surface_get_data(s.get()) + size_t(y) * size_t(cairo_image_surface_get_stride(s.get()));
    if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_RGB24) {
        return 0xff000000u | (reinterpret_cast<const uint32_t*>(row)[x] & 0xffffffu);
    }
    return reinterpret_cast<const uint32_t*>(row)[x];
}
inline int alpha(uint32_t argb) {
    return int(argb >> 24);
}

// Where a picture has ink (alpha 128 or more), in its own pixels: [x0, x1) x [y0, y1), row 0 at
// the top. Empty (x0 >= x1) when it has none.
struct InkExtent {
    int x0, y0, x1, y1;
};
inline InkExtent inkExtent(const Surface& s) {
    InkExtent e{width(s), height(s), 0, 0};
    for (int y = 0; y < height(s); ++y) {
        for (int x = 0; x < width(s); ++x) {
            if (alpha(pixel(s, x, y)) < 128) continue;
            e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x + 1), std::max(e.y1, y + 1)};
        }
    }
    return e;
}

// A 768 x 1024 scene composed from pack pictures placed like sprites.
class Scene {
public:
    Scene() : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 768, 1024)) {}

    // Fills the scene with one opaque colour (0xRRGGBB).
    Scene& fill(uint32_t rgb) {
        cairo_t* cr = cairo_create(surface_.get());
        cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                             (rgb & 0xff) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        return *this;
    }
    // Draws `file` centred at the design point (x, y), mirrored left to right when asked.
    // Returns false when the picture does not load.
    bool add(const std::string& file, double x, double y, bool mirrored = false) {
        Surface picture = loadPicture(file);
        if (!ok(picture)) return false;
        cairo_t* cr = cairo_create(surface_.get());
        cairo_translate(cr, x, 1024 - y);
        if (mirrored) cairo_scale(cr, -1, 1);
        cairo_set_source_surface(cr, picture.get(), -width(picture) / 2.0, -height(picture) / 2.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        return true;
    }
    // The pixel at the design point (x, y).
    uint32_t at(int x, int y) const { return pixel(surface_, x, 1023 - y); }

private:
    Surface surface_;
};

}  // namespace asset_test
