// The images of a widget that changes look with its state (menu items, buttons): a normal frame
// plus optional pressed and disabled frames, the choice of the one shown, and drawing it. A frame
// is an asset file name and the part of the file shown; sizes come from the Director's renderer.
// Values only, owned by the widget. Main thread only.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/types.h"

namespace engine::detail {

// Size in pixels of an image asset through the installed renderer; 0 x 0 when the name is
// empty, the file is missing or no renderer is installed.
Size imageSize(const std::string& file);

struct ImageFrame {
    std::string file;  // empty: no image
    Rect cut;          // pixels of the file shown, origin at its bottom-left corner (y up)

    // The whole image.
    static ImageFrame whole(const std::string& file);
    // `cut` of the image, clipped to the image's bounds.
    static ImageFrame part(const std::string& file, const Rect& cut);

    bool drawable() const { return !file.empty() && cut.size.width > 0 && cut.size.height > 0; }
    Size size() const { return cut.size; }
};

// Appends an Image item drawing `frame` over `box` (node-local units), stretched to fill it.
void drawFrame(DrawContext& ctx, const ImageFrame& frame, const Rect& box, const Affine& world, float opacity,
               Color3B tint);

struct StateImages {
    ImageFrame normal, pressed, disabled;

    // The frame for the state: disabled, else pressed, else normal; a missing frame falls
    // back to the normal one.
    const ImageFrame& shown(bool enabled, bool isPressed) const;
    // Draws `frame` at its own size, centred in a node box of `nodeSize`.
    static void drawCentred(DrawContext& ctx, const ImageFrame& frame, Size nodeSize, const Affine& world,
                            float opacity, Color3B tint);
};

}  // namespace engine::detail
