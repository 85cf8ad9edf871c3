// What a renderer backend must provide to the core: image sizes (the core lays sprites out
// by them), text measurement, composing a draw list onto a canvas, and PNG output.
// One renderer is installed in the Director by the front end; it lives as long as the
// Director uses it. Called on the main thread only (a backend may use threads inside).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "engine/core/types.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Size in pixels of an image asset, decoding and caching it on first use. nullopt when
    // the file is missing or unreadable (the backend reports it once per file).
    virtual std::optional<Size> imageSize(const std::string& file) = 0;

    // Registers an image decoded from PNG bytes under `name`, as if it were an asset
    // (particle files embed their texture). Returns false when the bytes do not decode.
    virtual bool addImageFromPng(const std::string& name, const std::vector<uint8_t>& png) = 0;

    // The same for TIFF bytes (editors often embed TIFF). On failure `error`, when given,
    // receives the reason. A backend that decodes no TIFF keeps this default.
    virtual bool addImageFromTiff(const std::string& name, const std::vector<uint8_t>& tiff,
                                  std::string* error) {
        (void)name, (void)tiff;
        if (error) *error = "this renderer decodes no TIFF";
        return false;
    }

    // Size in points of `text` laid out with `style`.
    virtual Size textSize(const TextStyle& style, const std::string& text) = 0;

    // Composes `items` in order over the current contents of `target`.
    virtual void draw(const DrawList& items, Canvas& target) = 0;

    // Fills the rectangles of `region` (disjoint, within the target) with `background` and
    // composes `items` over them, there only: inside, the pixels are those of filling the whole
    // target and draw(); outside, none changes. This default composes a whole frame aside and
    // copies the rectangles; a backend may compose just the rectangles.
    virtual void drawRegion(const DrawList& items, Canvas& target, const std::vector<PixelRect>& region,
                            uint32_t background);

    // Writes `canvas` as a PNG with alpha. Returns false (never throws) on failure.
    virtual bool savePng(const Canvas& canvas, const std::string& path) = 0;

    // A number no other renderer of this process has, to remember what was registered with
    // this one (a later renderer may live at the same address).
    uint64_t instanceId() const { return instanceId_; }

private:
    static inline std::atomic<uint64_t> nextInstanceId_{1};
    uint64_t instanceId_ = nextInstanceId_++;
};

// A renderer that draws nothing and knows no images: for engine tests that need no pixels.
class NullRenderer : public Renderer {
public:
    std::optional<Size> imageSize(const std::string&) override { return std::nullopt; }
    bool addImageFromPng(const std::string&, const std::vector<uint8_t>&) override { return false; }
    Size textSize(const TextStyle&, const std::string&) override { return {}; }
    void draw(const DrawList&, Canvas&) override {}
    void drawRegion(const DrawList& items, Canvas& target, const std::vector<PixelRect>& region,
                    uint32_t background) override;
    bool savePng(const Canvas&, const std::string&) override { return false; }
};

}  // namespace engine
