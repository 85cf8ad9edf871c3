/*
 * Lays out text with cairo, draws it in one tint into a Canvas and caches the finished images by
 * style, text and tint. render() and measure() share layout(), so a measured size is the size of
 * the image drawn. Font names resolve through fontFor(), which falls back when a file cannot be
 * loaded, and faces_ holds the faces for the rasterizer's lifetime. endFrame() advances the
 * counter that ages cached images and may free them, so pointers from render() must not be relied
 * on beyond it.
 */
#include "engine/backends/software/detail/text_rasterizer.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine::software {
namespace {

constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr size_t kTextCacheSoftLimit = 256;

// One FreeType library for the process, never freed: cairo keeps font faces (and with them
// FreeType faces) in its own cache past cairo_font_face_destroy, and FT_Done_FreeType before
// cairo lets go crashes.
FT_Library freetype() {
    static FT_Library library = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        // A failed start is final, since call_once does not run again: loadFace() then returns
        // null for any path not yet loaded, and fallbackFace() ends at cairo's own face.
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    });
    return library;
}

// cairo tells user data apart by the address of its key, so the contents do not matter.
const cairo_user_data_key_t kFtFaceKey{};

void doneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Replaces bytes that are not valid UTF-8 with '?', since cairo puts a context in an error
// state (and stops drawing) on an invalid string.
std::string validUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0x41 gives 1, 0xc3 gives 2, 0xe2 gives 3, 0xf0
        // gives 4. A stray continuation byte such as 0x82 gives 0 and is replaced.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (ok && n > 1) {
            // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for 2, 3 or
            // 4 bytes. For c3 a9 that leaves 3, and (3 << 6) | 0x29 is 0xe9.
            uint32_t cp = c & (0xff >> (n + 1));
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
            static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            // Well-formed bits can still be invalid: c0 80 decodes to 0, below the two-byte
            // minimum of 0x80, and ed a0 80 decodes to the surrogate 0xd800.
            ok = cp >= kMin[n] && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
        }
        if (ok) {
            out.append(s, i, n);
            i += n;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// Applied to both the measuring and the drawing context. Hinted metrics change the advances, so
// differing options would make the drawn glyphs disagree with the measured lines.
void setFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

bool nameSaysBold(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("bold") != std::string::npos;
}

// Sizes are compared to three decimals, so 12.0001 and 12.0004 share an image. Anything added to
// render() that changes the pixels must also enter this key, or stale images come back.
std::string cacheKey(const TextStyle& s, const std::string& text, Color3B tint) {
    return format("%s\x1f%.3f\x1f%d\x1f%d\x1f%.3f\x1f%.3f\x1f%02x%02x%02x\x1f", s.fontFile.c_str(),
                  double(s.fontSize), int(s.alignH), int(s.alignV), double(s.dimensions.width),
                  double(s.dimensions.height), tint.r, tint.g, tint.b) +
           text;
}

}  // namespace

TextRasterizer::TextRasterizer() {
    // A context needs a surface even for font metrics; nothing is drawn on this one.
    scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    measure_ = cairo_create(scratch_);
    setFontOptions(measure_);
}

TextRasterizer::~TextRasterizer() {
    cairo_destroy(measure_);
    cairo_surface_destroy(scratch_);
    // cairo may keep these past the destroy; their FreeType faces go with them (user data).
    for (auto& [path, face] : faces_) cairo_font_face_destroy(face);
}

// Returns a face owned by faces_, or null. Failures are not remembered here; fontFor() does that
// by storing the font it settled on.
cairo_font_face_t* TextRasterizer::loadFace(const std::string& path) {
    if (auto it = faces_.find(path); it != faces_.end()) return it->second;
    FT_Library library = freetype();
    if (library == nullptr || !files::isFileExist(path)) return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &ft) != 0 || ft == nullptr) return nullptr;
    // Bitmap-only fonts are refused, which sends the caller to the fallback.
    if (!FT_IS_SCALABLE(ft)) {
        FT_Done_Face(ft);
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ft);
        return nullptr;
    }
    // Once this succeeds, doneFace() closes the FreeType face when cairo finally drops the font
    // face. Until then the error paths have to close it themselves.
    if (cairo_font_face_set_user_data(face, &kFtFaceKey, ft, doneFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ft);
        return nullptr;
    }
    faces_.emplace(path, face);
    return face;
}

cairo_font_face_t* TextRasterizer::fallbackFace(bool bold, std::string* path) {
    // A bold request settles for the regular file before it resorts to cairo's own face.
    for (const char* candidate : {bold ? kFallbackBold : kFallbackRegular, kFallbackRegular}) {
        if (cairo_font_face_t* face = loadFace(candidate)) {
            *path = candidate;
            return face;
        }
    }
    // No DejaVu on this machine: cairo's own choice of a sans-serif face.
    const std::string toyKey = bold ? "toy:sans-serif:bold" : "toy:sans-serif";
    // Stored beside the file faces, so the destructor releases it and the log line appears once
    // per key.
    auto it = faces_.find(toyKey);
    if (it == faces_.end()) {
        log("fonts: %s not found; using cairo's sans-serif", kFallbackRegular);
        cairo_font_face_t* face = cairo_toy_font_face_create(
            "sans-serif", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        it = faces_.emplace(toyKey, face).first;
    }
    *path = toyKey;
    return it->second;
}

// Remembers the outcome for each requested name, fallbacks included, so a font file that turns up
// later is not noticed. An empty name takes the regular fallback without a report.
const TextRasterizer::Font& TextRasterizer::fontFor(const std::string& fontFile) {
    auto it = fonts_.find(fontFile);
    if (it != fonts_.end()) return it->second;
    Font font;
    if (!fontFile.empty()) {
        font.path = files::fullPathForFilename(fontFile);
        font.face = font.path.empty() ? nullptr : loadFace(font.path);
    }
    if (font.face == nullptr) {
        // Reported once per name: the log line and the missing-asset trace event.
        if (!fontFile.empty()) files::reportMissingAsset(fontFile);
        font.face = fallbackFace(nameSaysBold(fontFile), &font.path);
    }
    return fonts_.emplace(fontFile, std::move(font)).first->second;
}

// The result can be a "toy:" key instead of a file path when no font file could be loaded.
std::string TextRasterizer::resolvedFontPath(const std::string& fontFile) {
    return fontFor(fontFile).path;
}

void TextRasterizer::selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_set_font_face(cr, fontFor(style.fontFile).face);
    cairo_set_font_size(cr, style.fontSize);
}

TextRasterizer::Layout TextRasterizer::layout(const TextStyle& style, const std::string& rawText) {
    Layout out;
    // The small tolerance keeps rounding noise from adding a pixel: 100.0000001 stays 100, while
    // 12.3 becomes 13. Zero, negative and NaN sizes give 0, which means that side is sized to the
    // text.
    auto ceilPositive = [](double v) { return v > 0 ? int(std::ceil(v - 1e-6)) : 0; };
    int fixedW = ceilPositive(style.dimensions.width);
    int fixedH = ceilPositive(style.dimensions.height);
    // The negated comparison also catches a NaN font size. The result has no lines, so measure()
    // reports just the fixed sides and render() returns null.
    if (rawText.empty() || !(style.fontSize > 0) || !std::isfinite(style.fontSize)) {
        out.width = fixedW;
        out.height = fixedH;
        return out;
    }
    const std::string text = validUtf8(rawText);
    selectFont(measure_, style);
    cairo_font_extents_t fe;
    cairo_font_extents(measure_, &fe);
    out.ascent = fe.ascent;
    out.lineHeight = fe.height;

    // The advance, unlike the ink width, counts trailing spaces.
    auto advance = [&](const std::string& s) {
        cairo_text_extents_t te;
        cairo_text_extents(measure_, s.c_str(), &te);
        return te.x_advance;
    };
    auto push = [&](const std::string& line) {
        out.lines.push_back(line);
        out.advances.push_back(advance(line));
    };

    const double wrap = fixedW > 0 ? double(style.dimensions.width) : 0.0;
    size_t start = 0;
    // Each newline ends a paragraph, so "a\n" gives two lines, the second empty.
    for (;;) {
        size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrap > 0 && advance(paragraph) > wrap) {
            // Greedy word wrap on spaces; a word wider than the box keeps a line of its own.
            std::string line;
            size_t pos = 0;
            // With a limit of 100, if "one two" measures 70 and "one two three" 120, "one two" is
            // pushed and "three" starts the next line. The space at the break is dropped, and so
            // are leading spaces of a wrapped paragraph, since an empty line takes the next word
            // as it is.
            while (pos <= paragraph.size()) {
                size_t sp = paragraph.find(' ', pos);
                std::string word =
                    paragraph.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && advance(candidate) > wrap) {
                    push(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                pos = sp + 1;
            }
            push(line);
        } else {
            push(paragraph);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }

    double widest = 0;
    for (double a : out.advances) widest = std::max(widest, a);
    // Three lines of 14.5 make 43.5, so an unfixed height becomes 44. A fixed height wins even
    // when the block is taller.
    out.blockHeight = out.lineHeight * double(out.lines.size());
    out.width = fixedW > 0 ? fixedW : ceilPositive(widest);
    out.height = fixedH > 0 ? fixedH : ceilPositive(out.blockHeight);
    return out;
}

Size TextRasterizer::measure(const TextStyle& style, const std::string& text) {
    Layout l = layout(style, text);
    return {float(l.width), float(l.height)};
}

// Returns null when there is nothing to draw or cairo failed. That outcome is cached as well, so
// it is not tried again while the entry lives.
const Canvas* TextRasterizer::render(const TextStyle& style, const std::string& text, Color3B tint) {
    const std::string key = cacheKey(style, text, tint);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUse = frame_;
        return it->second.image.width > 0 ? &it->second.image : nullptr;
    }
    Layout l = layout(style, text);
    CachedText entry;
    entry.lastUse = frame_;
    if (l.width > 0 && l.height > 0 && !l.lines.empty()) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height);
        cairo_t* cr = cairo_create(surface);
        setFontOptions(cr);
        selectFont(cr, style);
        cairo_set_source_rgb(cr, tint.r / 255.0, tint.g / 255.0, tint.b / 255.0);
        double top = 0;
        // Negative when the block is taller than the box: 43.5 in a height of 30 gives -6.75, and
        // the overflow is cut off at both ends.
        if (style.alignV == TextAlignV::Center) top = (l.height - l.blockHeight) / 2;
        if (style.alignV == TextAlignV::Bottom) top = l.height - l.blockHeight;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            double x = 0;
            if (style.alignH == TextAlignH::Center) x = (l.width - l.advances[i]) / 2;
            if (style.alignH == TextAlignH::Right) x = l.width - l.advances[i];
            // Whole-pixel pen positions keep glyphs crisp.
            cairo_move_to(cr, std::round(x), std::round(top + l.ascent + l.lineHeight * double(i)));
            cairo_show_text(cr, l.lines[i].c_str());
        }
        cairo_destroy(cr);
        // cairo requires a flush before its pixels are read directly.
        cairo_surface_flush(surface);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            entry.image = Canvas(l.width, l.height);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            // Copied row by row because cairo chooses its own stride, while the canvas rows are
            // addressed through at().
            for (int y = 0; y < l.height; ++y) {
                std::memcpy(&entry.image.at(0, y), data + size_t(y) * size_t(stride), size_t(l.width) * 4);
            }
        }
        cairo_surface_destroy(surface);
    }
    auto it = texts_.emplace(key, std::move(entry)).first;
    return it->second.image.width > 0 ? &it->second.image : nullptr;
}

void TextRasterizer::endFrame() {
    if (texts_.size() > kTextCacheSoftLimit) {
        // Keep what the last few draws used (labels on screen), drop the rest.
        std::erase_if(texts_, [&](const auto& kv) { return kv.second.lastUse + 4 < frame_; });
    }
    ++frame_;
}

}  // namespace engine::software
