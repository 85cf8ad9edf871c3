// The software renderer: composes draw lists onto Canvas pixels on the CPU with pixman
// (bilinear filtering, full affine transforms, premultiplied alpha), decodes PNG assets and
// renders labels with FreeType through cairo. The front end owns it and installs it in the
// Director; it owns its image and text caches and a small pool of threads that compose each
// frame in horizontal bands (bit-identical to one thread). Call it from one thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/renderer.h"

namespace engine {

class SoftwareRenderer final : public Renderer {
public:
    // `threads`: threads that compose a frame, the calling thread included. 0 picks
    // min(4, hardware threads); 1 composes on the calling thread alone.
    explicit SoftwareRenderer(int threads = 0);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    std::optional<Size> imageSize(const std::string& file) override;
    bool addImageFromPng(const std::string& name, const std::vector<uint8_t>& png) override;
    bool addImageFromTiff(const std::string& name, const std::vector<uint8_t>& tiff,
                          std::string* error) override;
    Size textSize(const TextStyle& style, const std::string& text) override;
    void draw(const DrawList& items, Canvas& target) override;
    // Composes only the region's rectangles, cut along the bands; a rectangle whose first item
    // sets every pixel of it (an opaque background) is not filled first.
    void drawRegion(const DrawList& items, Canvas& target, const std::vector<PixelRect>& region,
                    uint32_t background) override;
    bool savePng(const Canvas& canvas, const std::string& path) override;

    // The decoded pixels of an image asset (loaded as imageSize() would), or nullptr. Valid
    // until the next call that may decode an image (image, imageSize, addImageFrom..., draw):
    // decoded images share one memory budget and the least recently used ones are dropped.
    const Canvas* image(const std::string& file);

    // The font file that `fontFile` resolves to: its asset path, or the fallback font's path
    // when it is missing or unreadable.
    std::string fontPathFor(const std::string& fontFile);

    int threadCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
