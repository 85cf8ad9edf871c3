// The seam between the scene graph and a renderer: the core flattens the visible scene
// into an ordered list of draw items (back to front) with full transforms; a renderer
// backend composes them onto a Canvas. Items hold no ownership except of their strings;
// a Canvas pointer must outlive the draw call that uses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/canvas_changes.h"
#include "engine/core/types.h"

namespace engine {

// OpenGL blend factor values, as the game names them.
namespace gl {
inline constexpr uint32_t ZERO = 0;
inline constexpr uint32_t ONE = 1;
inline constexpr uint32_t SRC_COLOR = 0x0300;
inline constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t SRC_ALPHA = 0x0302;
inline constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t DST_ALPHA = 0x0304;
inline constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t DST_COLOR = 0x0306;
inline constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
inline constexpr uint32_t SRC_ALPHA_SATURATE = 0x0308;

// Whether `f` is one of the factors above that a blend may use (ZERO, ONE, SRC_COLOR through
// SRC_ALPHA_SATURATE).
constexpr bool isBlendFactor(uint32_t f) {
    return f == ZERO || f == ONE || (f >= SRC_COLOR && f <= SRC_ALPHA_SATURATE);
}
inline constexpr uint32_t DEPTH24_STENCIL8 = 0x88F0;
}  // namespace gl

struct BlendFunc {
    uint32_t src = gl::ONE;
    uint32_t dst = gl::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc normal() { return {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {gl::SRC_ALPHA, gl::ONE}; }
    static constexpr BlendFunc eraser() { return {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA}; }
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;  // asset file name of a TrueType font; a system font stands in when missing
    float fontSize = 12;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    Size dimensions;  // 0 x 0: the text's own size
    bool operator==(const TextStyle&) const = default;
};

// Colour-write mask bits (GL colour mask).
namespace mask {
inline constexpr uint8_t R = 1, G = 2, B = 4, A = 8, ALL = 15;
}

struct DrawItem {
    enum class Kind { Image, Text, Canvas, Solid };
    Kind kind = Kind::Image;

    std::string image;                       // Image: asset file name (as the game named it)
    const engine::Canvas* canvas = nullptr;  // Canvas: pixels of a render texture
    std::string text;                        // Text: the string, drawn with `style`
    TextStyle style;

    // The part of the source drawn, in source pixels with the origin at the source's
    // bottom-left corner (y up). For Solid items: the filled rectangle in local units.
    Rect source;
    // Maps local units (0..source.width, 0..source.height, y up) to target points (y up).
    Affine transform;
    float opacity = 1.0f;  // 0..1, multiplies the source
    Color3B tint;          // multiplies the source colour (label colour, particle colour)
    BlendFunc blend;
    // Image items: the blend factors act on the straight colour (source colour times tint,
    // source alpha times opacity) as GL blends an editor's particle, rather than on the
    // premultiplied source; ONE then adds the colour even where the alpha is 0.
    bool straightBlend = false;
    bool flipX = false;  // mirror the source horizontally inside `source`
    bool flipY = false;
    std::optional<Rect> clip;  // target points; nothing is drawn outside
    uint8_t colorMask = mask::ALL;
    // Canvas: which state of its pixels is shown, a stamp that changes whenever they do, so
    // that equal items show equal pixels. 0: unknown, never taken as unchanged.
    uint64_t canvasStamp = 0;
    // Canvas: where the pixels changed from one stamp to another (null: not known).
    const CanvasChanges* canvasChanges = nullptr;

    bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

}  // namespace engine
