/*
 * Builds a hidden scroll view filled with buttons and, as a second step, works out the height at
 * which each one goes. The builder leaves the buttons unplaced; stackThumbnails() starts from the
 * inner container's height, so it runs after the builder has set it. Both read the first
 * thumbnail's size, so `thumbs` must hold at least one entry.
 */
#include "app/thumbnail_strip.h"

#include "app/member_name.h"
#include "app_base/design_space.h"

engine::ScrollView* buildThumbnailStrip(engine::Node* parent, size_t index, const ThumbnailStripShape& shape,
                                        std::span<engine::Button*> thumbs,
                                        const std::function<std::string(int n)>& image, int firstTag,
                                        const engine::Button::TouchCallback& callback) {
    auto view = engine::ScrollView::create();
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setScale(designScale());
    view->setBounceEnabled(true);
    view->setTouchEnabled(true);
    view->setVisible(false);
    view->setScrollBarOpacity(0);
    engine::ScrollView* strip =
        member(parent->addChild(std::move(view), shape.z), indexed("thumb_strips", index));

    for (size_t n = 0; n < thumbs.size(); ++n) {
        auto button = engine::Button::create(image(int(n)), "", "");
        button->setEnabled(true);
        button->setTag(firstTag + int(n));
        // The strip's own scale applies to its children as well: at a design scale of 0.5 a scaled
        // thumbnail shows at 0.25 of its size.
        if (shape.scaleThumbs) button->setScale(designScale());
        button->setTouchCallback(callback);
        thumbs[n] = member(strip->addChild(std::move(button), shape.thumbZ),
                           indexed(indexed("thumb_buttons", index), n));
    }

    engine::Size first = thumbs[0]->getContentSize();
    strip->setContentSize({shape.widthInThumbs * first.width, shape.height});
    // The first thumbnail's height stands for all: 5 of height 200 give an inner height of 1000.
    strip->setInnerContainerSize({first.width, float(thumbs.size()) * first.height});
    return strip;
}

void stackThumbnails(const engine::ScrollView* strip, std::span<engine::Button* const> thumbs,
                     const std::function<void(engine::Button*, float y)>& place) {
    // In that example the centres are 900, 700, 500, 300 and 100. Each step drops the fraction, so
    // fractional heights drift down slightly.
    int y = int(strip->getInnerContainerSize().height - thumbs[0]->getContentSize().height / 2);
    for (engine::Button* thumb : thumbs) {
        place(thumb, float(y));
        y = int(float(y) - thumb->getContentSize().height);
    }
}
