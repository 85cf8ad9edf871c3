// The vertical strip of item thumbnails the makeup and dress-up activities show on the right:
// a scroll view of buttons stacked from the top, one strip per category. The scene graph owns
// the strip and its buttons; the builder hands back plain pointers. Main thread only.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"

// How an activity's strips look.
struct ThumbnailStripShape {
    int z;                // the strip's z in its parent
    int thumbZ;           // each thumbnail's z in the strip
    bool scaleThumbs;     // thumbnails at the design scale (else at 1, inside the scaled strip)
    float widthInThumbs;  // the strip's width, in widths of its first thumbnail
    float height;         // the height of the stack the strip shows at once
};

// Builds strip `index` of `parent`, hidden, named "thumb_strips[index]": one enabled button per
// entry of `thumbs` with image `image(n)`, tag `firstTag + n` and `callback`, named
// "thumb_buttons[index][n]". The inner container holds the whole stack.
engine::ScrollView* buildThumbnailStrip(engine::Node* parent, size_t index, const ThumbnailStripShape& shape,
                                        std::span<engine::Button*> thumbs,
                                        const std::function<std::string(int n)>& image, int firstTag,
                                        const engine::Button::TouchCallback& callback);

// Walks the thumbnails from the top of `strip`'s inner container down, each after the height
// of the one before: `place` gets each button and the y of its centre (whole points).
void stackThumbnails(const engine::ScrollView* strip, std::span<engine::Button* const> thumbs,
                     const std::function<void(engine::Button*, float y)>& place);
