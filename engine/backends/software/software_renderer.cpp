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

constexpr int kBandsPerThread = 2;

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
    std::vector<int> bandEdges;                          // scratch for planning bands
    std::vector<int64_t> rowCost;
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
    if (!impl_->textures.add(name, png)) return false;
    impl_->frame.forgetStamps();  // brushes resampled from the image it replaced
    return true;
}

bool SoftwareRenderer::addImageFromTiff(const std::string& name, const std::vector<uint8_t>& tiff,
                                        std::string* error) {
    if (!impl_->textures.addTiff(name, tiff, error)) return false;
    impl_->frame.forgetStamps();
    return true;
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
    // Runs of items from one image (a stroke's stamps, a particle system) look it up once.
    const std::string* lastName = nullptr;
    const Canvas* lastImage = nullptr;
    bool lastOpaque = false;
    for (const DrawItem& item : items) {
        switch (item.kind) {
            case DrawItem::Kind::Image:
                if (!lastName || *lastName != item.image) {
                    lastImage = impl_->textures.get(item.image, &lastOpaque);
                    lastName = &item.image;
                }
                if (lastImage)
                    frame.addImage(*lastImage, item.source, item,
                                   {.applyTint = true, .opaque = lastOpaque, .lasting = true});
                break;
            case DrawItem::Kind::Canvas:
                if (item.canvas &&
                    item.canvas->pixels.size() == size_t(item.canvas->width) * size_t(item.canvas->height)) {
                    // A canvas drawn into itself reads a snapshot, as the bands write meanwhile.
                    const Canvas& src = item.canvas == &target ? frame.keepCopy(target) : *item.canvas;
                    frame.addImage(src, item.source, item, {.applyTint = true});
                }
                break;
            case DrawItem::Kind::Text:
                // The tint is baked into the text's image.
                if (const Canvas* img = impl_->text.render(item.style, item.text, item.tint)) {
                    frame.addImage(*img, Rect(0, 0, float(img->width), float(img->height)), item,
                                   {.applyTint = false});
                }
                break;
            case DrawItem::Kind::Solid:
                frame.addSolid(item);
                break;
        }
    }

    if (!frame.items().empty()) {
        // A couple of bands per thread, of equal estimated work, even out the threads' shares.
        const int threads = impl_->pool.size();
        std::vector<int>& edges = impl_->bandEdges;
        if (threads == 1) {
            edges.assign({0, target.height});
        } else {
            software::planBands(frame.items(), target.height, threads * kBandsPerThread, impl_->rowCost,
                                edges);
        }
        struct Job {
            const std::vector<software::PreparedItem>& items;
            Canvas& target;
            software::BandImages* images;
            const std::vector<int>& edges;
        } job{frame.items(), target, impl_->bandImages.get(), edges};
        // One pointer captured: the task fits in std::function without an allocation.
        impl_->pool.run(int(edges.size()) - 1, [j = &job](int i, int worker) {
            software::composeBand(j->items, j->target, j->edges[size_t(i)], j->edges[size_t(i) + 1],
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
