// RenderTexture: an off-screen picture (8-bit RGBA, premultiplied) that nodes are drawn into, that
// can be saved as a PNG in the writable directory, and that shows itself like a sprite when it is
// added to a scene (its size, centre anchor). It owns its pixels; drawing and saving go through
// the Director's renderer and happen at once, on the calling (main) thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/canvas.h"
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

    // Drawing is bracketed by begin() (or beginWithClear) and end(), as the game writes it;
    // every visit() draws at once, so what is drawn is the node's state at the call.
    void begin();
    // begin() after clearing to the colour (channels 0..1, not premultiplied).
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` and its subtree as placed in the window (its world transform) over what the
    // texture holds. A node whose parent chain is hidden draws nothing.
    using Node::visit;
    void visit(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }

    void clear(float r, float g, float b, float a);
    // Channels written by what is drawn from now on (mask::R | mask::G ...); default mask::ALL.
    void setColorMask(uint8_t mask) { colorMask_ = mask; }
    uint8_t getColorMask() const { return colorMask_; }

    // Writes the texture as a PNG with alpha to the writable directory under `fileName`.
    // Traces `file` {path, ok}; on failure logs why and returns false (never throws).
    bool saveToFile(const std::string& fileName);

    Canvas& getCanvas() { return canvas_; }
    const Canvas& getCanvas() const { return canvas_; }

    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    Canvas canvas_;
    uint8_t colorMask_ = mask::ALL;
    bool drawing_ = false;
};

}  // namespace engine
