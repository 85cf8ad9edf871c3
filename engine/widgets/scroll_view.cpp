/*
 * Turns touches into positions of an inner container and draws that container clipped to the view.
 * Touches arrive from the view's own listener or from children through interceptChildTouch, and
 * both routes meet in beginTrack, trackMove and endTrack, which share the tracking flags and the
 * samples. endTrack then leaves the content at rest, flings it or sends it back to an end. Timed
 * and fling motion share one timer and step(), so they replace each other. layOut() runs before
 * tracking, end scrolls and drawing, because a size change stops motion and returns the content to
 * the top.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/widgets/detail/hit_test.h"

namespace engine {
namespace {
constexpr const char* kMotionTimer = "ScrollView.motion";
constexpr float kResistance = 0.5f;  // share of the finger's travel past an end
constexpr double kBounceBackSeconds = 0.3;
constexpr double kSpeedWindow = 0.1;     // fling speed: finger travel over the last 0.1 s
constexpr float kMinFlingSpeed = 30.0f;  // points per second (view units)
constexpr float kMaxFlingSpeed = 4000.0f;
constexpr float kStopSpeed = 10.0f;
constexpr float kFriction = 4.0f;          // speed falls by e^-4 per second...
constexpr float kFrictionPastEnd = 32.0f;  // ... and much faster past an end
constexpr double kTimeEpsilon = 1e-6;      // sums of 1/60 s steps miss round durations

// Maps 0..1 onto 0..1, fast at first: at t = 0.5 it gives 1 - 0.125 = 0.875 of the way.
float easeOutCubic(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
}
}  // namespace

ScrollView::ScrollView() {
    // The call is qualified because ScrollView's own addChild forwards to inner_, which is still
    // null here.
    inner_ = Node::addChild(std::make_unique<Node>());
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t) {
        if (!touchEnabled_ || followsAnotherFinger(*t) || !detail::touchReaches(*this, t->getLocation()))
            return false;
        // A touch on the view itself drags from its first move; only touches reported by a child
        // have to pass the threshold.
        beginTrack(*t, true);
        return true;
    };
    listener->onTouchMoved = [this](Touch* t) {
        if (t->getId() == touchId_) trackMove(*t);
    };
    listener->onTouchEnded = [this](Touch* t) {
        if (t->getId() == touchId_) endTrack(*t);
    };
    // Cancelling shares the child route, which checks the finger's id and brings content past an
    // end back.
    listener->onTouchCancelled = [this](Touch* t) { interceptChildTouch(TouchPhase::Cancelled, *t); };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(std::move(listener), this);
}

void ScrollView::setContentSize(Size viewSize) {
    Node::setContentSize(viewSize);
    layOut();
}

void ScrollView::setInnerContainerSize(Size size) {
    innerWanted_ = size;
    layOut();
}

void ScrollView::layOut() {
    Size view = getContentSize();
    // Each axis is raised to the view on its own: a 300x400 view with a wanted size of 200x900
    // gets a 300x900 container.
    Size inner(std::max(innerWanted_.width, view.width), std::max(innerWanted_.height, view.height));
    // Returning early keeps the scroll position and any running motion, so this can be called on
    // every draw. laidOutView_ starts at -1, so the first real size gets past it.
    if (view == laidOutView_ && inner == inner_->getContentSize()) return;
    laidOutView_ = view;
    inner_->setContentSize(inner);
    stopMotion();
    inner_->setPosition(0, view.height - inner.height);
}

Vec2 ScrollView::minPosition() const {
    // Travel on each axis runs from this value up to 0. A view 400 high over 900 of content gives
    // y from -500 (top) to 0 (bottom). The cap at 0 keeps the bounds in order for std::clamp.
    Size view = getContentSize(), inner = inner_->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampToEnds(Vec2 p) const {
    Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    // Switching off during a drag drops the finger without a fling and only brings content back
    // from past an end. With no touch tracked, a running fling or timed scroll goes on.
    if (!on && tracking_) {
        tracking_ = dragging_ = false;
        if (clampToEnds(inner_->getPosition()) != inner_->getPosition())
            startTimed(clampToEnds(inner_->getPosition()), kBounceBackSeconds, true);
    }
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    // Settles a pending size change first; otherwise the layOut() of the next draw would stop this
    // scroll and put the content back at the top.
    layOut();
    startTimed({inner_->getPositionX(), 0}, seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    layOut();
    startTimed({inner_->getPositionX(), minPosition().y}, seconds, attenuated);
}

// ---- touches --------------------------------------------------------------------------------

bool ScrollView::followsAnotherFinger(const Touch& touch) const {
    // The dispatcher is asked as well because tracking_ can outlast a finger whose end was not
    // reported; a new finger may then take over.
    return tracking_ && touch.getId() != touchId_ &&
           Director::getInstance().getEventDispatcher().isTouchDown(touchId_);
}

bool ScrollView::interceptChildTouch(TouchPhase phase, const Touch& touch) {
    // Only Began may bring in a new finger id; later phases must match the one being followed.
    if (phase == TouchPhase::Began) {
        if (followsAnotherFinger(touch)) return false;
    } else if (touch.getId() != touchId_) {
        return false;
    }
    switch (phase) {
        case TouchPhase::Began:
            // Cleared even when touch is disabled, so the following phases of this touch find
            // nothing tracked and leave the child in charge.
            tracking_ = false;
            if (touchEnabled_) beginTrack(touch, false);
            return false;
        case TouchPhase::Moved:
            return trackMove(touch);
        case TouchPhase::Ended: {
            // Read before endTrack clears the flags; it tells the child whether the view had taken
            // the touch over.
            bool taken = tracking_ && dragging_;
            endTrack(touch);
            return taken;
        }
        case TouchPhase::Cancelled: {
            bool taken = tracking_ && dragging_;
            if (tracking_) {
                // Unlike endTrack, a cancel discards the samples, so no fling can follow.
                tracking_ = dragging_ = false;
                samples_.clear();
                Vec2 p = inner_->getPosition();
                if (clampToEnds(p) != p) startTimed(clampToEnds(p), kBounceBackSeconds, true);
            }
            return taken;
        }
    }
    return false;
}

void ScrollView::beginTrack(const Touch& touch, bool dragNow) {
    // Must come before the start position is stored: a layout may move the container, and the
    // whole drag is measured from that position.
    layOut();
    stopMotion();  // the finger catches the content where it is
    tracking_ = true;
    dragging_ = dragNow;
    touchId_ = touch.getId();
    touchStartWorld_ = touch.getLocation();
    dragStartPosition_ = inner_->getPosition();
    samples_.clear();
    samples_.push_back({Director::getInstance().getTime(), dragStartPosition_});
}

bool ScrollView::trackMove(const Touch& touch) {
    if (!tracking_) return false;
    if (!dragging_) {
        Vec2 d = touch.getLocation() - touchStartWorld_;
        // Only travel along a scrolling direction counts. In a vertical view a move of (30, 4)
        // measures 4 and stays with the child; with both directions (6, 8) measures 10, still not
        // over the threshold.
        float along = alongX() && alongY() ? std::hypot(d.x, d.y)
                      : alongY()           ? std::fabs(d.y)
                                           : std::fabs(d.x);
        dragging_ = along > kDragThreshold;
    }
    if (dragging_) dragTo(touch.getLocation());
    return dragging_;
}

void ScrollView::dragTo(Vec2 fingerWorld) {
    // The content follows the finger from where the touch began, so what was under the finger
    // stays under it (also when the drag is taken over from a button after the threshold).
    Vec2 d = convertToNodeSpace(fingerWorld) - convertToNodeSpace(touchStartWorld_);
    Vec2 p = dragStartPosition_;
    if (alongX()) p.x += d.x;
    if (alongY()) p.y += d.y;
    Vec2 lo = minPosition();
    // With bounce, travel past an end is halved: for a minimum of -500, v = 40 becomes 20 and v =
    // -540 becomes -520. The input is the whole drag since its start, so repeated moves don't
    // compound the halving.
    auto limit = [this](float v, float min) {
        if (!bounce_) return std::clamp(v, min, 0.0f);
        if (v > 0) return v * kResistance;
        if (v < min) return min + (v - min) * kResistance;
        return v;
    };
    p = {limit(p.x, lo.x), limit(p.y, lo.y)};
    inner_->setPosition(p);
    double now = Director::getInstance().getTime();
    // Samples older than the speed window leave from the front, but two stay, so endTrack must
    // still check their age.
    samples_.push_back({now, p});
    while (samples_.size() > 2 && samples_.front().time < now - kSpeedWindow) samples_.pop_front();
}

void ScrollView::endTrack(const Touch& touch) {
    if (!tracking_) return;
    bool wasDragging = dragging_;
    // Applies the release point and adds a sample stamped now, so a finger that rested before
    // lifting is seen as resting.
    if (dragging_) dragTo(touch.getLocation());
    tracking_ = dragging_ = false;
    if (!wasDragging) return;

    double now = Director::getInstance().getTime();
    Vec2 speed;
    // With samples at 1.00 and 1.05 and a release at 1.30, the search lands on the release sample
    // itself. No time lies between first and last, so no speed is computed and there is no fling.
    // The same test prevents a division by zero when samples share one frame time.
    auto first = std::find_if(samples_.begin(), samples_.end(),
                              [&](const Sample& s) { return s.time >= now - kSpeedWindow - kTimeEpsilon; });
    if (first != samples_.end() && samples_.back().time > first->time) {
        double dt = samples_.back().time - first->time;
        Vec2 d = samples_.back().position - first->position;
        speed = {float(d.x / dt), float(d.y / dt)};
    }
    samples_.clear();

    Vec2 p = inner_->getPosition();
    // Being past an end outranks the fling, whatever the release speed.
    if (clampToEnds(p) != p) {
        startTimed(clampToEnds(p), kBounceBackSeconds, true);
    } else if (std::hypot(speed.x, speed.y) > kMinFlingSpeed) {
        velocity_ = {std::clamp(speed.x, -kMaxFlingSpeed, kMaxFlingSpeed),
                     std::clamp(speed.y, -kMaxFlingSpeed, kMaxFlingSpeed)};
        motion_ = Motion::Fling;
        schedule(kMotionTimer, [this](float dt) { step(dt); });
    }
}

// ---- motion ---------------------------------------------------------------------------------

void ScrollView::startTimed(Vec2 target, float seconds, bool easeOut) {
    stopMotion();
    // A jump needs no timer, and isScrolling() is already false when this returns.
    if (seconds <= 0) {
        inner_->setPosition(target);
        return;
    }
    from_ = inner_->getPosition();
    to_ = target;
    duration_ = seconds;
    elapsed_ = 0;
    easeOut_ = easeOut;
    motion_ = Motion::Timed;
    schedule(kMotionTimer, [this](float dt) { step(dt); });
}

void ScrollView::stopMotion() {
    if (motion_ == Motion::None) return;
    motion_ = Motion::None;
    unschedule(kMotionTimer);
}

void ScrollView::step(float dt) {
    if (motion_ == Motion::Timed) {
        elapsed_ += dt;
        bool done = elapsed_ + kTimeEpsilon >= duration_;
        float t = done ? 1.0f : float(elapsed_ / duration_);
        float e = easeOut_ ? easeOutCubic(t) : t;
        inner_->setPosition(from_ + (to_ - from_) * e);
        if (done) {
            // Interpolation can round slightly off the target; the exact value matters because
            // clampToEnds results are compared with !=.
            inner_->setPosition(to_);
            stopMotion();
        }
        return;
    }
    if (motion_ != Motion::Fling) return;

    Vec2 p = inner_->getPosition() + velocity_ * dt;
    bool pastEnd = clampToEnds(p) != p;
    // Without bounce a fling ends exactly on the bound as soon as either axis would pass it.
    if (pastEnd && !bounce_) {
        inner_->setPosition(clampToEnds(p));
        stopMotion();
        return;
    }
    inner_->setPosition(p);
    // The exponential makes the slowdown independent of how time is split into frames. A 1/60 s
    // step keeps about 0.94 of the speed inside the ends and about 0.59 past them.
    velocity_ = velocity_ * std::exp(-(pastEnd ? kFrictionPastEnd : kFriction) * dt);
    if (std::hypot(velocity_.x, velocity_.y) < kStopSpeed) {
        stopMotion();
        // The content coasts past the end until it is slow enough, and only then does the timed
        // return begin.
        if (pastEnd) startTimed(clampToEnds(p), kBounceBackSeconds, true);
    }
}

// ---- stage and drawing ----------------------------------------------------------------------

void ScrollView::onEnter() {
    layOut();
    Node::onEnter();
}

void ScrollView::visit(DrawContext& ctx, const Affine& parentWorld, float parentOpacity) {
    if (!isVisible()) return;
    // Also undoes a size set directly on the container that getInnerContainer() hands out.
    layOut();
    Affine world = parentWorld * nodeToParentTransform();
    float opacity = parentOpacity * getOpacity() / 255.0f;
    Size view = getContentSize();
    std::optional<Rect> outer = ctx.clip;
    Rect window = world.applyToRect(Rect(0, 0, view.width, view.height));
    // Intersecting keeps a nested view inside its parent's clip; the outer clip is put back at the
    // end so later siblings are not cut.
    ctx.clip = outer ? detail::intersect(*outer, window) : window;
    visitChildren(ctx, world, opacity, true);
    draw(ctx, world, opacity);
    visitChildren(ctx, world, opacity, false);
    drawScrollBar(ctx, world, opacity);
    ctx.clip = outer;
}

void ScrollView::drawScrollBar(DrawContext& ctx, const Affine& world, float opacity) const {
    if (barOpacity_ == 0) return;
    constexpr float kThickness = 4, kMargin = 2, kMinLength = 8;
    Size view = getContentSize(), inner = inner_->getContentSize();
    Vec2 p = inner_->getPosition(), lo = minPosition();
    auto bar = [&](Rect r) {
        DrawItem item;
        item.kind = DrawItem::Kind::Solid;
        item.source = r;
        item.transform = world;
        item.tint = {128, 128, 128};
        item.opacity = opacity * barOpacity_ / 255.0f;
        item.clip = ctx.clip;
        ctx.items.push_back(std::move(item));
    };
    // The size test also keeps lo.y from being 0 in the division. A view of 400 over 1000 gives a
    // bar of 160; at the top end shown is 0 and the bar starts at y = 240, at the bottom end it
    // starts at 0.
    if (alongY() && inner.height > view.height) {
        float length = std::max(kMinLength, view.height * view.height / inner.height);
        float shown = std::clamp((p.y - lo.y) / -lo.y, 0.0f, 1.0f);  // 0 at the top end
        bar(Rect(view.width - kThickness - kMargin, (view.height - length) * (1 - shown), kThickness,
                 length));
    }
    if (alongX() && inner.width > view.width) {
        float length = std::max(kMinLength, view.width * view.width / inner.width);
        float shown = std::clamp(p.x / lo.x, 0.0f, 1.0f);  // 0 at the left end
        bar(Rect((view.width - length) * shown, kMargin, length, kThickness));
    }
}

}  // namespace engine
