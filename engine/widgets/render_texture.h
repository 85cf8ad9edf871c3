// RenderTexture: an off-screen picture (8-bit RGBA, premultiplied) that nodes are drawn into, that
// can be saved as a PNG in the writable directory, and that shows itself like a sprite when it is
// added to a scene (its size, centre anchor). It owns its pixels. What is visited between begin()
// and end() is composed in one renderer draw (the Director's renderer) at end(); saving happens
// at the call. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/canvas.h"
#include "engine/core/canvas_changes.h"
#include "engine/core/draw_list.h"
#include "engine/core/node.h"

namespace engine {

class RenderTexture : public Node {
public:
    // A transparent texture of `width` x `height` pixels (negative sizes count as 0). The
    // depth-stencil request (e.g. gl::DEPTH24_STENCIL8) is accepted and changes nothing: 2D
    // drawing here needs no depth or stencil.
    static std::unique_ptr<RenderTexture> create(int width, int height, uint32_t depthStencilFormat = 0);
    RenderTexture(int width, int height);

    // Drawing is bracketed by begin() (or beginWithClear) and end(), as the game writes it.
    // Each visit() in between takes the visited subtree's draw list at the call, so what is
    // drawn is the nodes' state at the call; end() composes them all in one renderer draw.
    // Whatever reads or replaces the pixels meanwhile (getCanvas, saveToFile, clear, the
    // texture being drawn itself) sees every earlier visit drawn.
    void begin();
    // begin() after clearing to the colour (channels 0..1, not premultiplied).
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` and its subtree over what the texture holds; outside begin()/end() it is
    // drawn at once. A node whose parent chain is hidden draws nothing.
    // Where it lands: while the texture is in a scene (it has a parent), the node is drawn as
    // it sits relative to the texture: through (texture's world-to-node) x (node's
    // node-to-world), with the texture's node space laid on the canvas (its origin at the
    // canvas's bottom-left corner, its content size stretched over the canvas). A texture
    // drawn through the same parents therefore shows the node where the node itself shows.
    // A texture in no scene draws the node as placed in the window (its world transform).
    using Node::visit;
    void visit(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }

    // Fills every pixel with the colour (channels 0..1, not premultiplied).
    void clear(float r, float g, float b, float a);
    // Channels written by what is visited from now on (mask::R | mask::G ...); default
    // mask::ALL. Each visit keeps the mask in force at its call. With mask::A alone, the
    // pixels keep their straight colour while their alpha changes (the canvas stays validly
    // premultiplied); masks that write colour channels keep the old bits of the others.
    void setColorMask(uint8_t mask) { colorMask_ = mask; }
    uint8_t getColorMask() const { return colorMask_; }

    // Writes the texture as a PNG with alpha to the writable directory under `fileName`.
    // Traces `file` {path, ok}; on failure logs why and returns false (never throws).
    bool saveToFile(const std::string& fileName);

    // The pixels, with every visit so far drawn.
    Canvas& getCanvas();
    const Canvas& getCanvas() const;

    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    // Composes the visits not drawn yet. Logically const: the pixels become what they already
    // stand for.
    void flush() const;
    // The canvas pixels the pending visits may touch; none when not known.
    std::optional<PixelRect> pendingBounds() const;
    // Maps window points to canvas points for visit(), while the texture is in a scene.
    Affine windowToCanvas() const;

    // Gives the pixels a new stamp: they changed, or may have (see DrawItem::canvasStamp),
    // inside `changed` (canvas pixels) or anywhere.
    void restamp(std::optional<PixelRect> changed = std::nullopt) const;

    mutable Canvas canvas_;
    mutable uint64_t stamp_ = 0;
    mutable CanvasChanges changes_;
    mutable DrawList pending_;  // visits since the last flush, in order
    uint8_t colorMask_ = mask::ALL;
    bool drawing_ = false;
};

}  // namespace engine
