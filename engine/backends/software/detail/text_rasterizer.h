// Lays out and rasterises labels with FreeType through cairo-ft: measures text, renders it
// (tint baked in) into premultiplied images cached by (style, text, tint). Fonts are asset
// names; a missing or unreadable font is reported once and DejaVu Sans stands in. Owns its
// cairo font faces; the FreeType faces are released by cairo when it drops them (see the
// DESIGN facts), and the FreeType library lives for the whole process. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "engine/core/types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace engine::software {

class TextRasterizer {
public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Size in whole points of the text's image: `style.dimensions` where non-zero, else the
    // laid-out text. 0 x 0 for an empty text without dimensions.
    Size measure(const TextStyle& style, const std::string& text);

    // The text's image, sized as measure() says, coloured with `tint`. nullptr when empty.
    // Valid until the next endFrame().
    const Canvas* render(const TextStyle& style, const std::string& text, Color3B tint);

    // Called after each draw: forgets images that were not used lately once the cache is large.
    void endFrame();

    // The font file used for `fontFile` (the fallback's path when it is missing). For tests.
    std::string resolvedFontPath(const std::string& fontFile);

private:
    struct Font {
        cairo_font_face_t* face = nullptr;
        std::string path;
    };
    struct Layout {
        std::vector<std::string> lines;
        std::vector<double> advances;
        double ascent = 0, lineHeight = 0, blockHeight = 0;
        int width = 0, height = 0;
    };
    struct CachedText {
        Canvas image;
        uint64_t lastUse = 0;
    };

    const Font& fontFor(const std::string& fontFile);
    cairo_font_face_t* loadFace(const std::string& path);
    cairo_font_face_t* fallbackFace(bool bold, std::string* path);
    Layout layout(const TextStyle& style, const std::string& text);
    void selectFont(cairo_t* cr, const TextStyle& style);

    cairo_surface_t* scratch_ = nullptr;  // 1 x 1 surface behind the measuring context
    cairo_t* measure_ = nullptr;
    std::unordered_map<std::string, Font> fonts_;                // by asset name
    std::unordered_map<std::string, cairo_font_face_t*> faces_;  // by resolved path; owned
    std::unordered_map<std::string, CachedText> texts_;
    uint64_t frame_ = 1;
};

}  // namespace engine::software
