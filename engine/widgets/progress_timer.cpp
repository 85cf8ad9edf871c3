/*
 * Shows part of an owned sprite's image in proportion to a percentage. The setters clamp their
 * input to the ranges that shownRect() relies on; shownRect() turns midpoint, rates and percentage
 * into a box in node units, and draw() scales that box to image pixels and hands over one frame.
 * ProgressTo feeds setPercentage() as its action advances, so the next draw shows the new share.
 */
#include "engine/widgets/progress_timer.h"

#include <algorithm>

#include "engine/widgets/detail/state_images.h"

namespace engine {

std::unique_ptr<ProgressTimer> ProgressTimer::create(std::unique_ptr<Sprite> sprite) {
    auto timer = std::make_unique<ProgressTimer>();
    // The size has to be read before the move below, which leaves `sprite` null.
    if (sprite) timer->setContentSize(sprite->getContentSize());
    timer->sprite_ = std::move(sprite);
    return timer;
}

void ProgressTimer::setMidpoint(Vec2 m) {
    midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

void ProgressTimer::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressTimer::shownRect() const {
    // Along each axis the bar covers (1 - rate) + rate * fraction of the image, centred on the
    // midpoint and pushed back inside the image where it would stick out.
    float fraction = percentage_ / 100.0f;
    auto span = [fraction](float mid, float rate, float& lo, float& hi) {
        float half = ((1.0f - rate) + rate * fraction) / 2;
        lo = mid - half;
        hi = mid + half;
        // Midpoint 0, rate 1 and 25 percent give half = 0.125; the span -0.125..0.125 is shifted
        // to 0..0.25, keeping its length.
        if (lo < 0) hi -= lo, lo = 0;
        if (hi > 1) lo -= hi - 1, hi = 1;
        lo = std::max(lo, 0.0f);
    };
    float x0, x1, y0, y1;
    span(midpoint_.x, rate_.x, x0, x1);
    span(midpoint_.y, rate_.y, y0, y1);
    Size s = getContentSize();
    return Rect(x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height);
}

std::string ProgressTimer::shownImage() const {
    return sprite_ ? sprite_->getImage() : std::string();
}

void ProgressTimer::draw(DrawContext& ctx, const Affine& world, float opacity) {
    if (!sprite_) return;
    Size node = getContentSize();
    Size image = sprite_->getContentSize();
    // Keeps the divisions below from meeting a zero size.
    if (node.width <= 0 || node.height <= 0) return;
    Rect box = shownRect();
    // The same part of the image, in its pixels (the node may have been resized).
    float sx = image.width / node.width, sy = image.height / node.height;
    detail::ImageFrame frame{sprite_->getImage(), Rect(box.origin.x * sx, box.origin.y * sy,
                                                       box.size.width * sx, box.size.height * sy)};
    Color3B tint = getColor();
    Color3B own = sprite_->getColor();
    // The two colours multiply per channel with 255 as neutral: 128 on 128 gives 64.
    tint = {uint8_t(tint.r * own.r / 255), uint8_t(tint.g * own.g / 255), uint8_t(tint.b * own.b / 255)};
    detail::drawFrame(ctx, frame, box, world, opacity * sprite_->getOpacity() / 255.0f, tint);
}

void ProgressTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    // Read at the start, not at construction, so the move begins from whatever the timer shows by
    // then.
    from_ = timer_ ? timer_->getPercentage() : 0;
}

void ProgressTo::update(double progress) {
    if (timer_) timer_->setPercentage(float(from_ + (to_ - from_) * progress));
}

}  // namespace engine
