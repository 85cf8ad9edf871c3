/*
 * Turns a draw list into canvas pixels in two steps. prepare() resolves each item to an image or a
 * solid fill and hands it to the frame builder, then compose() cuts the wanted boxes along
 * horizontal bands and lets the pool draw the pieces. draw() composes over what the canvas already
 * holds, while drawRegion() starts its rectangles from a background. Both finish with endDraw(),
 * because the prepared items rely on cached images until the last piece is done.
 */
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

// With 4 threads, planBands() is asked for 8 bands; a single thread skips the planning.
constexpr int kBandsPerThread = 2;

// hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1, and
// 16 into 4.
int defaultThreads() {
    unsigned hw = std::thread::hardware_concurrency();
    return int(std::clamp(hw, 1u, 4u));
}

}  // namespace

struct SoftwareRenderer::Impl {
    // Members are constructed in declaration order, so `pool` must stay declared above
    // `bandImages`, whose length is read from it.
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
    // drawRegion() fills `boxes` and compose() fills `pieces`. The parameter of compose() hides
    // the member `boxes`, so draw() can pass a list of its own.
    std::vector<software::PixelBox> boxes, pieces;  // scratch: the region, cut along the bands

    // Prepares the frame's items, leaving out those that touch nothing of `interest`.
    void prepare(const DrawList& items, Canvas& target, std::optional<software::PixelBox> interest);
    // Composes the prepared items into `boxes` (disjoint), each filled with `background` first.
    void compose(Canvas& target, const std::vector<software::PixelBox>& boxes,
                 std::optional<uint32_t> background);
    // After a draw: the frame's images may go.
    void endDraw();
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
    auto size = impl_->textures.size(file);
    if (!size) return std::nullopt;
    return Size(float(size->first), float(size->second));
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

namespace {

// Composing addresses pixels by width and height, so a vector of another length would be overrun.
// The product is taken in size_t, where large sides do not overflow int. An empty canvas is
// refused without a log line.
bool drawable(const Canvas& target) {
    if (target.width <= 0 || target.height <= 0) return false;
    if (target.pixels.size() != size_t(target.width) * size_t(target.height)) {
        log("renderer: canvas %dx%d holds %zu pixels; not drawn", target.width, target.height,
            target.pixels.size());
        return false;
    }
    return true;
}

}  // namespace

void SoftwareRenderer::Impl::prepare(const DrawList& items, Canvas& target,
                                     std::optional<software::PixelBox> interest) {
    frame.reset(target.width, target.height, interest);
    // A dropped image's address may be reused by one decoded since: brushes resampled from it go.
    if (textures.beginDraw()) frame.forgetStamps();
    // Runs of items from one image (a stroke's stamps, a particle system) look it up once.
    const std::string* lastName = nullptr;
    // A failed lookup is remembered as null too, so a run of items naming a missing image asks the
    // cache once. The names a, a, b, a cost three lookups.
    const Canvas* lastImage = nullptr;
    bool lastOpaque = false;
    for (const DrawItem& item : items) {
        switch (item.kind) {
            case DrawItem::Kind::Image:
                if (!lastName || *lastName != item.image) {
                    lastImage = textures.get(item.image, &lastOpaque);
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
                    // Unlike a cached image, this one is not marked as lasting: its pixels may
                    // change before the next draw, so nothing derived from them may be kept.
                    frame.addImage(src, item.source, item, {.applyTint = true});
                }
                break;
            case DrawItem::Kind::Text:
                // The tint is baked into the text's image.
                if (const Canvas* img = text.render(item.style, item.text, item.tint)) {
                    // Applying the tint here as well would multiply it in twice: a half alpha
                    // would come out as a quarter.
                    frame.addImage(*img, Rect(0, 0, float(img->width), float(img->height)), item,
                                   {.applyTint = false});
                }
                break;
            case DrawItem::Kind::Solid:
                frame.addSolid(item);
                break;
        }
    }
}

void SoftwareRenderer::Impl::compose(Canvas& target, const std::vector<software::PixelBox>& boxes,
                                     std::optional<uint32_t> background) {
    // A couple of bands per thread, of equal estimated work, even out the threads' shares;
    // each box is cut along them.
    const int threads = pool.size();
    if (threads == 1) {
        // The edges are boundaries, one more than there are bands; these two make one band of full
        // height.
        bandEdges.assign({0, target.height});
    } else {
        software::planBands(frame.items(), target.height, threads * kBandsPerThread, rowCost, bandEdges);
    }
    pieces.clear();
    // With edges 0, 40, 100, a box over rows 30 to 60 becomes the pieces 30 to 40 and 40 to 60.
    // Disjoint boxes cut by disjoint bands share no pixel, so the threads can write without locks.
    for (const software::PixelBox& box : boxes)
        for (size_t i = 0; i + 1 < bandEdges.size(); ++i) {
            const software::PixelBox piece = box.intersect({0, bandEdges[i], target.width, bandEdges[i + 1]});
            if (!piece.empty()) pieces.push_back(piece);
        }
    // The job and what it refers to live in this call, so the code relies on run() returning only
    // when every piece is done.
    struct Job {
        const std::vector<software::PreparedItem>& items;
        Canvas& target;
        software::BandImages* images;
        const std::vector<software::PixelBox>& pieces;
        std::optional<uint32_t> background;
    } job{frame.items(), target, bandImages.get(), pieces, background};
    // One pointer captured: the task fits in std::function without an allocation.
    pool.run(int(pieces.size()), [j = &job](int i, int worker) {
        const software::PixelBox& piece = j->pieces[size_t(i)];
        if (j->background) {
            // Under a first item that sets every pixel, the fill would not show.
            auto first = std::find_if(
                j->items.begin(), j->items.end(),
                [&](const software::PreparedItem& item) { return !item.box.intersect(piece).empty(); });
            // Only the first item touching the piece counts, in list order. If it does not cover
            // the piece opaquely, the fill is needed even when a later item would hide it.
            if (first == j->items.end() || !software::coversOpaquely(*first, piece))
                for (int y = piece.y0; y < piece.y1; ++y)
                    std::fill_n(&j->target.at(piece.x0, y), piece.x1 - piece.x0, *j->background);
        }
        // The fill and the items of a piece are drawn by the same worker, in that order, with the
        // images reserved for that worker's index.
        software::composeBox(j->items, j->target, piece, j->images[worker]);
    });
    for (int i = 0; i < threads; ++i) bandImages[size_t(i)].endDraw();
}

void SoftwareRenderer::draw(const DrawList& items, Canvas& target) {
    // An empty list leaves the target as it is, whereas drawRegion() with an empty list still
    // paints the background.
    if (items.empty() || !drawable(target)) return;
    impl_->prepare(items, target, std::nullopt);
    if (!impl_->frame.items().empty())
        impl_->compose(target, {{0, 0, target.width, target.height}}, std::nullopt);
    // Runs even when nothing was composed, since prepare() has already called beginDraw() on the
    // textures.
    impl_->endDraw();
}

// The rectangles must not overlap: pieces sharing pixels could be written by two threads at once,
// and the background of one could erase the items of the other.
void SoftwareRenderer::drawRegion(const DrawList& items, Canvas& target, const std::vector<PixelRect>& region,
                                  uint32_t background) {
    if (!drawable(target)) return;
    std::vector<software::PixelBox>& boxes = impl_->boxes;
    boxes.clear();
    // Starts inside out so that the first box sets all four sides. On a 100 x 50 target, a box 10,
    // 5, 20, 15 gives min(100, 10) = 10 and max(0, 20) = 20.
    software::PixelBox bounds{target.width, target.height, 0, 0};
    for (const PixelRect& r : region) {
        const software::PixelBox box =
            software::PixelBox{r.x0, r.y0, r.x1, r.y1}.intersect({0, 0, target.width, target.height});
        // Rectangles outside the target are dropped before they can widen the bounds.
        if (box.empty()) continue;
        boxes.push_back(box);
        bounds = {std::min(bounds.x0, box.x0), std::min(bounds.y0, box.y0), std::max(bounds.x1, box.x1),
                  std::max(bounds.y1, box.y1)};
    }
    if (boxes.empty()) return;
    // The bounds are one box around all rectangles, so an item lying between two distant ones may
    // be prepared although no piece shows it.
    impl_->prepare(items, target, bounds);
    impl_->compose(target, boxes, background);
    impl_->endDraw();
}

// Call only after compose() has returned, when no worker can still be reading a text image or
// texture.
void SoftwareRenderer::Impl::endDraw() {
    text.endFrame();
    textures.endDraw();
}

bool SoftwareRenderer::savePng(const Canvas& canvas, const std::string& path) {
    std::string error;
    // An exception, such as a failed allocation while encoding, becomes a logged failure and does
    // not reach the caller.
    try {
        if (writePngCanvas(canvas, path, &error)) return true;
    } catch (...) {
        error = "unexpected error";
    }
    log("savePng: cannot write \"%s\": %s", path.c_str(), error.c_str());
    return false;
}

}  // namespace engine
