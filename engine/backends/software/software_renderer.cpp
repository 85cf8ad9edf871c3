#include "engine/backends/software/software_renderer.h"

#include <algorithm>
#include <thread>

#include "engine/backends/software/detail/band_images.h"
#include "engine/backends/software/detail/compositor.h"
#include "engine/backends/software/detail/text_rasterizer.h"
#include "engine/backends/software/detail/texture_cache.h"
#include "engine/backends/software/detail/thread_pool.h"
#include "engine/backends/software/png_io.h"
#include "engine/core/log.h"

namespace engine {
namespace {

int defaultThreads() {
    unsigned hw = std::thread::hardware_concurrency();
    return int(std::clamp(hw, 1u, 4u));
}

}  // namespace

struct SoftwareRenderer::Impl {
    explicit Impl(int threads)
        : pool(threads > 0 ? threads : defaultThreads()),
          bandImages(std::make_unique<software::BandImages[]>(size_t(pool.size()))) {}

    software::TextureCache textures;
    software::TextRasterizer text;
    software::ThreadPool pool;
    software::FrameBuilder frame;                        // kept between draws so its storage is reused
    std::unique_ptr<software::BandImages[]> bandImages;  // one per pool thread
};

SoftwareRenderer::SoftwareRenderer(int threads) : impl_(std::make_unique<Impl>(threads)) {}
SoftwareRenderer::~SoftwareRenderer() = default;

int SoftwareRenderer::threadCount() const {
    return impl_->pool.size();
}

const Canvas* SoftwareRenderer::image(const std::string& file) {
    return impl_->textures.get(file);
}

std::optional<Size> SoftwareRenderer::imageSize(const std::string& file) {
    const Canvas* img = impl_->textures.get(file);
    if (!img) return std::nullopt;
    return Size(float(img->width), float(img->height));
}

bool SoftwareRenderer::addImageFromPng(const std::string& name, const std::vector<uint8_t>& png) {
    return impl_->textures.add(name, png);
}

Size SoftwareRenderer::textSize(const TextStyle& style, const std::string& text) {
    return impl_->text.measure(style, text);
}

std::string SoftwareRenderer::fontPathFor(const std::string& fontFile) {
    return impl_->text.resolvedFontPath(fontFile);
}

void SoftwareRenderer::draw(const DrawList& items, Canvas& target) {
    if (target.width <= 0 || target.height <= 0 || items.empty()) return;
    if (target.pixels.size() != size_t(target.width) * size_t(target.height)) {
        log("renderer: canvas %dx%d holds %zu pixels; not drawn", target.width, target.height,
            target.pixels.size());
        return;
    }

    software::FrameBuilder& frame = impl_->frame;
    frame.reset(target.width, target.height);
    for (const DrawItem& item : items) {
        switch (item.kind) {
            case DrawItem::Kind::Image:
                if (const Canvas* img = impl_->textures.get(item.image))
                    frame.addImage(*img, item.source, item, true);
                break;
            case DrawItem::Kind::Canvas:
                if (item.canvas &&
                    item.canvas->pixels.size() == size_t(item.canvas->width) * size_t(item.canvas->height)) {
                    // A canvas drawn into itself reads a snapshot, as the bands write meanwhile.
                    const Canvas& src = item.canvas == &target ? frame.keepCopy(target) : *item.canvas;
                    frame.addImage(src, item.source, item, true);
                }
                break;
            case DrawItem::Kind::Text:
                // The tint is baked into the text's image.
                if (const Canvas* img = impl_->text.render(item.style, item.text, item.tint)) {
                    frame.addImage(*img, Rect(0, 0, float(img->width), float(img->height)), item, false);
                }
                break;
            case DrawItem::Kind::Solid:
                frame.addSolid(item);
                break;
        }
    }

    if (!frame.items().empty()) {
        // A few bands per thread even out frames whose sprites crowd one part of the screen.
        const int threads = impl_->pool.size();
        struct Job {
            const std::vector<software::PreparedItem>& items;
            Canvas& target;
            software::BandImages* images;
            int bands;
        } job{frame.items(), target, impl_->bandImages.get(),
              std::min(threads == 1 ? 1 : threads * 4, target.height)};
        // One pointer captured: the task fits in std::function without an allocation.
        impl_->pool.run(job.bands, [j = &job](int i, int worker) {
            const int h = j->target.height;
            software::composeBand(j->items, j->target, h * i / j->bands, h * (i + 1) / j->bands,
                                  j->images[worker]);
        });
        for (int i = 0; i < threads; ++i) impl_->bandImages[size_t(i)].endDraw();
    }
    impl_->text.endFrame();
}

bool SoftwareRenderer::savePng(const Canvas& canvas, const std::string& path) {
    std::string error;
    try {
        if (writePngCanvas(canvas, path, &error)) return true;
    } catch (...) {
        error = "unexpected error";
    }
    log("savePng: cannot write \"%s\": %s", path.c_str(), error.c_str());
    return false;
}

}  // namespace engine
