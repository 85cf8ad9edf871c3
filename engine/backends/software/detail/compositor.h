// Turns draw items into pixman composite operations on one canvas. A FrameBuilder prepares a
// frame on the calling thread (transforms, boxes, tinted copies, solid-shape masks, resampled
// eraser brushes) and owns those temporaries until its next reset() (the brushes of decoded
// assets longer); composeBand() then draws the prepared items into one band of rows with the
// calling thread's own pixman images. Bands touch disjoint rows and
// read only shared, unchanging data, so any number of threads may compose different bands of
// the same frame at once, and each row's pixels do not depend on how the frame was split.
#pragma once

#include <pixman.h>

#include <cstddef>  // engine/core/canvas.h uses size_t without including it
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/backends/software/detail/band_images.h"
#include "engine/backends/software/detail/scaled_image_cache.h"
#include "engine/backends/software/detail/stamp_cache.h"
#include "engine/backends/software/detail/straight_copies.h"
#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "engine/core/types.h"

namespace engine::software {

// Pixel rectangle [x0, x1) x [y0, y1), rows counted from the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersect(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

// How composeTinted() (detail/tinted_sprite.h) samples an item; `use` false: another path draws it.
struct TintedSampling {
    bool use = false;
    bool straightSource = false;        // the item's pixels are a straight (unpremultiplied) copy
    uint8_t tint[3] = {255, 255, 255};  // red, green, blue multipliers of the sample's colour
    uint8_t alpha = 255;                // multiplies the sample's alpha (and, premultiplied, its colour)
};

struct PreparedItem {
    enum class Shape { Image, SolidRect, SolidMask };
    Shape shape = Shape::Image;
    pixman_op_t op = PIXMAN_OP_OVER;
    PixelBox box;  // target pixels touched, already clipped

    // Image: a view of the drawn part of the source (premultiplied ARGB32).
    const uint32_t* bits = nullptr;
    pixman_format_code_t format = PIXMAN_a8r8g8b8;  // x8r8g8b8 for fully opaque sources
    int width = 0, height = 0, stride = 0;          // stride in pixels
    bool transformed = false;                       // else: source pixel = target pixel + offset
    pixman_transform_t transform{};                 // target pixel space -> source pixel space
    int offsetX = 0, offsetY = 0;
    pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
    uint16_t opacity = 0xffff;  // 16-bit alpha of a solid mask; 0xffff draws without one
    // A straight-colour blend no pixman operator does: the source is sampled with OP_SRC and
    // combined with the target by the GL equation, pixel by pixel, over the quad's pixels.
    bool glBlend = false;
    BlendFunc glFactors;
    TintedSampling sampling;  // drawn by the renderer's tinting sampler, without a copy

    // Solid: premultiplied colour, and for rotated shapes an a8 coverage mask.
    pixman_color_t color{};
    const uint8_t* mask = nullptr;
    int maskX = 0, maskY = 0, maskWidth = 0, maskHeight = 0, maskStride = 0;  // stride in bytes

    // Target bits protected by the colour mask. With `keepStraight` (alpha written, colour
    // protected) the protected colour channels keep their straight (un-premultiplied) value
    // under the new alpha, so the pixel stays a valid premultiplied one; else they keep their
    // old bits.
    uint32_t keep = 0;
    bool keepStraight = false;

    // Estimated time to compose, for splitting a frame into bands of equal work: per pixel
    // and per composite call, in units of about 0.3 ns of one core.
    uint16_t pixelCost = 2;
    uint16_t callCost = 200;
};

// What the builder may assume about an image's pixels.
struct SourceTraits {
    bool applyTint = true;  // the item's tint multiplies the source colour
    bool opaque = false;    // every pixel is fully opaque, which lets pixman copy where it would blend
    bool lasting = false;   // the pixels stay the same from draw to draw (a decoded asset)
};

// Eraser stamps: an axis-aligned destination-out item that would be resampled (scaled, or at a
// sub-pixel position) is moved to whole pixels (the top-left corner of its box to the nearest
// pixel corner, halves to the right and down) and erases with its source resampled once at its
// scale, bilinearly, exactly as pixman would draw it at that whole-pixel position; the
// resampled brush is cached by source and scale. The snap moves a stamp by at most half a
// pixel, which a soft brush does not show.
// Stamps larger than kMaxSnappedStamp pixels a side are resampled by pixman in place.
inline constexpr int kMaxSnappedStamp = 256;

class FrameBuilder {
public:
    // Starts a frame for a target of the given size, dropping the previous frame's items and
    // temporaries (the storage is kept for the next frame). Items that touch no pixel of
    // `interest` (default: the whole target) are left out.
    void reset(int targetWidth, int targetHeight, std::optional<PixelBox> interest = std::nullopt);

    // Adds an image-like item drawing `sourceRect` of `source` (origin bottom-left, y up).
    void addImage(const Canvas& source, const Rect& sourceRect, const DrawItem& item, SourceTraits traits);
    void addSolid(const DrawItem& item);

    // Keeps a copy of `canvas` alive for the frame (a render texture drawn into itself).
    const Canvas& keepCopy(const Canvas& canvas);

    const std::vector<PreparedItem>& items() const { return items_; }

    // Forgets the resampled eraser brushes, straight copies and scaled images (an image they
    // came from was replaced or released).
    void forgetStamps() {
        stamps_.forget();
        straightCopies_.forget();
        scaled_.forget();
    }
    // Bytes held by the scaled images kept between frames.
    size_t scaledImageBytes() const { return scaled_.bytes(); }

private:
    bool common(const DrawItem& item, PreparedItem& out) const;
    bool prepareImage(const Canvas& source, const Rect& sourceRect, const DrawItem& item, SourceTraits traits,
                      PreparedItem& out);
    bool prepareSolid(const DrawItem& item, PreparedItem& out);
    bool usePrescaled(PreparedItem& p);

    int width_ = 0, height_ = 0;
    PixelBox interest_;
    std::vector<PreparedItem> items_;
    std::deque<Canvas> canvases_;             // tinted copies and self-draw copies
    std::deque<std::vector<uint8_t>> masks_;  // solid-shape coverage
    StampCache stamps_;                       // resampled eraser brushes, kept between frames
    StraightCopies straightCopies_;           // straight copies of particle textures, kept too
    ScaledImageCache scaled_;                 // decoded images resampled at their drawn scale
};

// Splits rows [0, height) into at most `bands` bands of about equal estimated work, so that
// threads finish together even when the items crowd a few rows; light work gets fewer bands,
// down to one. `edges` receives each band's first row, then `height`; `rowCost` is scratch.
// Any split composes the same pixels.
void planBands(const std::vector<PreparedItem>& items, int height, int bands, std::vector<int64_t>& rowCost,
               std::vector<int>& edges);

// Composes `items` in order into rows [y0, y1) of `target`, with `images` belonging to the
// calling thread.
void composeBand(const std::vector<PreparedItem>& items, Canvas& target, int y0, int y1, BandImages& images);
// The same for the pixels of `box` alone; any split of a frame into boxes composes the same pixels.
void composeBox(const std::vector<PreparedItem>& items, Canvas& target, const PixelBox& box,
                BandImages& images);

// The GL equation on straight source pixel `src` over target pixel `dst`, as the per-pixel
// blend draws it: colour S*Fs + D*Fd, alpha the source's coverage over the target's.
uint32_t glBlendPixel(uint32_t src, uint32_t dst, BlendFunc f);
// Whether target pixel (x, y) has its centre inside the item's quad (the per-pixel blend draws
// exactly those pixels, as GL does).
bool coversCentre(const PreparedItem& item, int x, int y);

// Whether `item` sets every pixel of `box` whatever was there before: an opaque image or
// solid drawn over with nothing masked, covering the box. Such a first item needs no clear
// under it.
bool coversOpaquely(const PreparedItem& item, const PixelBox& box);

}  // namespace engine::software
