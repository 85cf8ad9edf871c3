/*
 * Sizes a node from its image as the Director's renderer reports it, and turns each draw() into at
 * most one item appended to the context's list.
 */
#include "engine/core/sprite.h"

#include "engine/core/director.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_unique<Sprite>();
    s->setTexture(file);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    image_ = file;
    Size size;
    // With no renderer, or no size for the file, the size stays zero and draw() skips the sprite.
    if (Renderer* r = Director::getInstance().getRenderer()) {
        if (auto s = r->imageSize(file)) size = *s;
    }
    source_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
}

void Sprite::draw(DrawContext& ctx, const Affine& world, float opacity) {
    if (image_.empty() || source_.size.width <= 0 || source_.size.height <= 0) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.image = image_;
    item.source = source_;
    // Stretch the source over the content size (they differ only when the game resizes).
    Size cs = getContentSize();
    // A source 100 wide shown at content width 50 gets an x scale of 0.5. The early return above
    // rules out division by zero.
    Affine fit{cs.width / source_.size.width, 0, 0, cs.height / source_.size.height, 0, 0};
    item.transform = world * fit;
    item.opacity = opacity;
    item.tint = getColor();
    item.blend = blend_;
    item.flipX = flipX_;
    item.clip = ctx.clip;
    ctx.items.push_back(std::move(item));
}

}  // namespace engine
