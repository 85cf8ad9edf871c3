/*
 * Turns the forwarded touch phases into callback reports, using three flags and a finger id.
 * holding_ spans a claimed touch until that finger's end or cancel, so the enclosing scroll view
 * keeps hearing about it. tracking_ covers the part in which the button still reports, and
 * highlighted_ picks the pressed image. A takeover by the view clears the last two while holding_
 * stays set.
 */
#include "engine/widgets/button.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/widgets/detail/hit_test.h"
#include "engine/widgets/detail/touch_forwarding.h"
#include "engine/widgets/scroll_view.h"

namespace engine {

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    detail::forwardTouchesTo(this);
}

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto button = std::make_unique<Button>();
    button->images_.normal = detail::ImageFrame::whole(normal);
    button->images_.pressed = detail::ImageFrame::whole(pressed);
    button->images_.disabled = detail::ImageFrame::whole(disabled);
    // Must follow the loading of the normal frame, whose size it copies; the other images are
    // centred in this box.
    button->setContentSize(button->images_.normal.size());
    return button;
}

std::string Button::shownImage() const {
    return images_.shown(enabled_, highlighted_).file;
}

void Button::draw(DrawContext& ctx, const Affine& world, float opacity) {
    detail::StateImages::drawCentred(ctx, images_.shown(enabled_, highlighted_), getContentSize(), world,
                                     opacity, getColor());
}

void Button::report(TouchPhase phase) {
    if (!callback_) return;
    // A copy: the callback may replace itself, remove this button or replace the scene.
    TouchCallback callback = callback_;
    callback(this, phase);
}

void Button::cancelTouch() {
    if (!tracking_) return;
    // Cleared before the report, so a callback that leads back here finds tracking_ false and no
    // second Cancelled goes out.
    tracking_ = highlighted_ = false;
    report(TouchPhase::Cancelled);
}

bool Button::onTouchBegan(Touch* touch) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // With finger 1 held and still down, finger 2 is refused; a new began from finger 1 itself
    // passes and starts afresh.
    if (holding_ && touch->getId() != touchId_ && dispatcher.isTouchDown(touchId_)) return false;
    // Whatever was held before is gone without its end (a scene change, the same finger again).
    holding_ = tracking_ = highlighted_ = false;
    if (!enabled_ || !detail::touchReaches(*this, touch->getLocation())) return false;
    ScrollView* view = detail::enclosingScrollView(*this);
    if (view && view->followsAnotherFinger(*touch)) return false;
    holding_ = tracking_ = highlighted_ = true;
    touchId_ = touch->getId();
    // The view is told before the callback runs, since the callback may remove the button.
    if (view) view->interceptChildTouch(engine::TouchPhase::Began, *touch);
    report(TouchPhase::Began);
    return true;
}

void Button::onTouchMoved(Touch* touch) {
    if (!holding_ || touch->getId() != touchId_) return;
    ScrollView* view = detail::enclosingScrollView(*this);
    // Asked before the tracking_ test, so the view still gets the moves after it has taken over.
    if (view && view->interceptChildTouch(engine::TouchPhase::Moved, *touch)) {
        cancelTouch();
        return;
    }
    if (!tracking_) return;
    if (!enabled_ || !isShown()) {
        cancelTouch();
        return;
    }
    // Sliding off only drops the highlight; tracking goes on, so sliding back restores it.
    highlighted_ = detail::touchReaches(*this, touch->getLocation());
    report(TouchPhase::Moved);
}

void Button::onTouchEnded(Touch* touch) {
    if (!holding_ || touch->getId() != touchId_) return;
    holding_ = false;
    if (ScrollView* view = detail::enclosingScrollView(*this))
        view->interceptChildTouch(engine::TouchPhase::Ended, *touch);
    if (!tracking_) return;
    // Tests the release point afresh, as highlighted_ only reflects the last move.
    bool inside = enabled_ && detail::touchReaches(*this, touch->getLocation());
    tracking_ = highlighted_ = false;
    report(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void Button::onTouchCancelled(Touch* touch) {
    if (!holding_ || touch->getId() != touchId_) return;
    holding_ = false;
    if (ScrollView* view = detail::enclosingScrollView(*this))
        view->interceptChildTouch(engine::TouchPhase::Cancelled, *touch);
    cancelTouch();
}

}  // namespace engine
