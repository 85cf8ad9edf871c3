#include "engine/widgets/render_texture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/damage.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace engine {
namespace {
uint8_t channel(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
// One sequence for every texture, so a new texture's pixels never pass for another's.
uint64_t lastStamp = 0;
}  // namespace

void RenderTexture::restamp(std::optional<PixelRect> changed) const {
    stamp_ = ++lastStamp;
    changes_.record(stamp_, changed);
}

RenderTexture::RenderTexture(int width, int height) : canvas_(std::max(0, width), std::max(0, height)) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Size(float(canvas_.width), float(canvas_.height)));
    restamp();
}

std::unique_ptr<RenderTexture> RenderTexture::create(int width, int height, uint32_t /*depthStencilFormat*/) {
    return std::make_unique<RenderTexture>(width, height);
}

void RenderTexture::begin() {
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::end() {
    drawing_ = false;
    flush();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Every pixel is replaced, so what is pending would not show: drop it rather than draw it.
    pending_.clear();
    float alpha = std::clamp(a, 0.0f, 1.0f);
    uint32_t fill = Canvas::argb(channel(a), channel(r * alpha), channel(g * alpha), channel(b * alpha));
    std::fill(canvas_.pixels.begin(), canvas_.pixels.end(), fill);
    restamp();
}

Affine RenderTexture::windowToCanvas() const {
    const Size size = getContentSize();
    const double sx = size.width > 0 ? canvas_.width / double(size.width) : 1.0;
    const double sy = size.height > 0 ? canvas_.height / double(size.height) : 1.0;
    return Affine{sx, 0, 0, sy, 0, 0} * worldToNodeTransform();
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    Director& director = Director::getInstance();
    if (!director.getRenderer()) return;
    // Taking the list draws this texture's pending visits first when it holds the texture.
    DrawList items = director.drawListFor(node);
    const bool inScene = getParent() != nullptr;
    const Affine toCanvas = inScene ? windowToCanvas() : Affine::identity();
    bool readsCanvas = false;
    for (DrawItem& item : items) {
        item.colorMask = colorMask_;
        if (inScene) {
            item.transform = toCanvas * item.transform;
            // Under rotation the clip becomes the bounding box of the turned rectangle.
            if (item.clip) item.clip = toCanvas.applyToRect(*item.clip);
        }
        readsCanvas = readsCanvas || item.kind == DrawItem::Kind::Canvas;
    }
    pending_.insert(pending_.end(), std::make_move_iterator(items.begin()),
                    std::make_move_iterator(items.end()));
    // A texture's pixels (this one's or another's) may change before end(), and a list only
    // points at them: such visits, like those outside begin()/end(), are drawn at once.
    if (!drawing_ || readsCanvas) flush();
}

void RenderTexture::flush() const {
    if (pending_.empty()) return;
    if (Renderer* renderer = Director::getInstance().getRenderer()) renderer->draw(pending_, canvas_);
    restamp(pendingBounds());
    pending_.clear();
}

std::optional<PixelRect> RenderTexture::pendingBounds() const {
    PixelRect all;
    for (const DrawItem& item : pending_) {
        // A text item's extent needs the renderer's measure; such a draw counts as anywhere.
        if (item.kind == DrawItem::Kind::Text) return std::nullopt;
        const PixelRect r = itemPixelBounds(item, nullptr, canvas_.width, canvas_.height);
        if (r.empty()) continue;
        all = all.empty() ? r
                          : PixelRect{std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
                                      std::max(all.y1, r.y1)};
    }
    return all;
}

Canvas& RenderTexture::getCanvas() {
    flush();
    restamp();  // the caller may write the pixels
    return canvas_;
}

const Canvas& RenderTexture::getCanvas() const {
    flush();
    return canvas_;
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    flush();
    std::string path = files::getWritablePath() + fileName;
    Renderer* renderer = Director::getInstance().getRenderer();
    bool ok = false;
    if (fileName.empty())
        log("RenderTexture: cannot save: no file name given");
    else if (!renderer)
        log("RenderTexture: cannot save \"%s\": no renderer installed", path.c_str());
    else if (!(ok = renderer->savePng(canvas_, path)))
        log("RenderTexture: cannot save \"%s\"", path.c_str());
    trace::emit("file", {{"path", path}, {"ok", ok}});
    return ok;
}

void RenderTexture::draw(DrawContext& ctx, const Affine& world, float opacity) {
    // The list only points at the pixels: they must hold every visit before it is composed.
    flush();
    if (canvas_.width <= 0 || canvas_.height <= 0) return;
    Size size = getContentSize();
    DrawItem item;
    item.kind = DrawItem::Kind::Canvas;
    item.canvas = &canvas_;
    item.canvasStamp = stamp_;
    item.canvasChanges = &changes_;
    item.source = Rect(0, 0, float(canvas_.width), float(canvas_.height));
    item.transform = world * Affine{size.width / canvas_.width, 0, 0, size.height / canvas_.height, 0, 0};
    item.opacity = opacity;
    item.tint = getColor();
    item.clip = ctx.clip;
    ctx.items.push_back(std::move(item));
}

}  // namespace engine
