/*
 * Turns elapsed seconds into a progress fraction and applies it to a node. For a finite action,
 * step() adds up time and calls update() with a fraction capped at 1. Composites and easings drive
 * their children through update() with a fraction derived from their own; RepeatForever instead
 * steps its inner action. startWithTarget() has to come first, since it captures the starting
 * values and resets the counters that update() relies on. The loops test stopped_ between
 * children, so a callback can end its composite midway.
 */
#include "engine/core/action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/node.h"

namespace engine {
namespace {
// Frame steps are 1/60 s; their sums miss round durations by a few ulps.
constexpr double kTimeEpsilon = 1e-7;

// A zero duration counts as reached at time 0, which lets instant actions finish in the pass that
// starts them.
bool reached(double time, double end) {
    return time + kTimeEpsilon >= end;
}
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    stopped_ = false;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void FiniteTimeAction::step(double dt) {
    if (stopped_) return;
    elapsed_ += dt;
    // Capping at 1 makes a late last step land on the end state; a zero duration skips the
    // division and goes straight to 1.
    update(duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0);
}

bool FiniteTimeAction::isDone() const {
    return stopped_ || reached(elapsed_, duration_);
}

double FiniteTimeAction::overshoot() const {
    // reached() can report done a hair before the full duration, so the difference may be slightly
    // negative and is floored at 0.
    return std::max(0.0, elapsed_ - duration_);
}

// ---- interval actions ---------------------------------------------------------------------

void RelativePosition::begin(Vec2 position) {
    originX_ = intendedX_ = position.x;
    originY_ = intendedY_ = position.y;
    set_ = position;
}

Vec2 RelativePosition::at(Vec2 current, double byX, double byY) {
    // A node that no longer holds what was written was moved from outside: the origin moves
    // with it. The shift is taken from the exact position meant, not the rounded one written.
    if (current.x != set_.x || current.y != set_.y) {
        // With origin 10 and offset 5 the node was put at 15; if it is now at 18, the origin
        // becomes 13 and an offset of 6 gives 19.
        originX_ += double(current.x) - intendedX_;
        originY_ += double(current.y) - intendedY_;
    }
    intendedX_ = originX_ + byX;
    intendedY_ = originY_ + byY;
    // Kept in the floats the node receives, because the next call compares for exact equality;
    // comparing with the doubles would mistake rounding for an outside move.
    set_ = {float(intendedX_), float(intendedY_)};
    return set_;
}

void PositionAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = relative_ ? value_ : value_ - start_;
    stacked_.begin(start_);
}

void PositionAction::placeAt(double byX, double byY) {
    if (relative_)
        target_->setPosition(stacked_.at(target_->getPosition(), byX, byY));
    else
        target_->setPosition(float(start_.x + byX), float(start_.y + byY));
}

void MoveTo::update(double t) {
    placeAt(delta_.x * t, delta_.y * t);
}

void JumpTo::update(double t) {
    double frac = std::fmod(t * jumps_, 1.0);
    // An eased t can pass 1 and would otherwise begin another hop: 1.05 with 2 jumps gives a
    // fraction of 0.1.
    if (t >= 1.0) frac = 0;  // land exactly on the end point
    // The parabola 4f(1-f) is 0 at both ends of a hop and 1 in its middle. With 2 jumps, t = 0.25
    // gives f = 0.5: full height on top of a quarter of the way.
    placeAt(delta_.x * t, height_ * 4.0 * frac * (1.0 - frac) + delta_.y * t);
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    target_->setScale(float(startX_ + (endX_ - startX_) * t), float(startY_ + (endY_ - startY_) * t));
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    target_->setRotation(float(start_ + angle_ * t));
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(double t) {
    double v = from_ + (double(to_) - from_) * t;
    // Back easings push v outside 0..255, which a uint8_t cannot hold. The fraction is cut off:
    // halfway from 255 to 0 is 127.
    target_->setOpacity(uint8_t(std::clamp(v, 0.0, 255.0)));
}

// ---- instant actions ----------------------------------------------------------------------

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    performed_ = false;
}

void InstantAction::update(double t) {
    if (t < 1.0 || performed_) return;
    // Set before the call, so a callback that leads back into update() cannot perform twice. The
    // flag also absorbs the repeated update(1.0) a Spawn sends to its shorter child.
    performed_ = true;
    perform();
}

void Show::perform() {
    target_->setVisible(true);
}
void Hide::perform() {
    target_->setVisible(false);
}
void CallFunc::perform() {
    if (fn_) fn_();
}

// ---- composites ---------------------------------------------------------------------------

namespace {
double totalDuration(const std::vector<ActionPtr>& actions) {
    double d = 0;
    for (auto& a : actions) d += a->getDuration();
    return d;
}
}  // namespace

// The base is initialised first, so the durations are summed before the vector is moved away.
Sequence::Sequence(std::vector<ActionPtr> actions)
    : FiniteTimeAction(totalDuration(actions)), actions_(std::move(actions)) {}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentStart_ = 0;
}

void Sequence::update(double t) {
    // A zero-length sequence cannot express progress as time, so -1 stands for "not yet" and 0 for
    // "run everything".
    advanceTo(duration_ > 0 ? t * duration_ : (t >= 1.0 ? 0.0 : -1.0));
}

void Sequence::advanceTo(double time) {
    // Also catches the dip of an eased start: BackIn at 0.5 is about -0.088.
    if (time < 0) return;
    while (current_ < actions_.size() && !stopped_) {
        FiniteTimeAction* a = actions_[current_].get();
        if (!currentStarted_) {
            // Started only when its turn comes, so it captures the node as the previous action
            // left it.
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double d = a->getDuration();
        double local = time - currentStart_;
        if (reached(local, d)) {
            // With durations 0.5 and 1.0 and time 0.7, the first action gets 1.0, currentStart_
            // becomes 0.5 and the second gets 0.2 in the same pass.
            a->update(1.0);  // finish it; its overshoot goes to the next action
            currentStart_ += d;
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->update(d > 0 ? local / d : 1.0);
        break;
    }
}

Spawn::Spawn(ActionPtr a, ActionPtr b)
    : FiniteTimeAction(std::max(a->getDuration(), b->getDuration())), a_(std::move(a)), b_(std::move(b)) {}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    a_->startWithTarget(target);
    b_->startWithTarget(target);
}

void Spawn::update(double t) {
    double time = t * duration_;
    for (FiniteTimeAction* a : {a_.get(), b_.get()}) {
        if (stopped_) return;
        double d = a->getDuration();
        // The shorter action is held at its end: with 2 s and 1 s, time 1.5 gives 0.75 and 1.0.
        a->update(d > 0 ? std::min(1.0, time / d) : 1.0);
    }
}

Repeat::Repeat(ActionPtr inner, unsigned times)
    : FiniteTimeAction(inner->getDuration() * double(times)), inner_(std::move(inner)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::update(double t) {
    double d = inner_->getDuration();
    double time = t * duration_;
    while (done_ < times_ && !stopped_) {
        // With three rounds of 0.5 s and time 1.2, two rounds are finished and the third gets 0.2
        // / 0.5 = 0.4.
        double local = time - double(done_) * d;
        if (!reached(local, d)) {
            inner_->update(d > 0 ? local / d : 1.0);
            return;
        }
        inner_->update(1.0);
        ++done_;
        // No restart after the last round, which would capture new starting values for a round
        // that never runs.
        if (done_ < times_) inner_->startWithTarget(target_);
        if (d <= 0) return;  // zero-length rounds: one per update, never a busy loop
    }
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(double dt) {
    if (stopped_) return;
    inner_->step(dt);
    // Restart the inner action as often as this step covers, carrying the overshoot.
    int guard = 0;
    // An inner 0.5 s action stepped by 1.2 overshoots by 0.7, then by 0.2, and ends up 0.2 into
    // its third round. The guard bounds the catch-up when a step is huge compared with the
    // duration.
    while (inner_->isDone() && !stopped_ && guard++ < 1000) {
        double left = inner_->overshoot();
        inner_->startWithTarget(target_);
        // A zero-length action would be done again at once, so it runs once per step.
        if (inner_->getDuration() <= 0) break;
        inner_->step(left);
    }
}

EaseAction::EaseAction(ActionPtr inner, Curve curve)
    : FiniteTimeAction(inner->getDuration()), inner_(std::move(inner)), curve_(curve) {}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::update(double t) {
    inner_->update(apply(curve_, t));
}

// Each curve maps 0 to 0 and 1 to 1, up to rounding. BackIn dips below 0 early; BackOut mirrors
// it, reaching about 1.088 at 0.5.
double EaseAction::apply(Curve curve, double t) {
    constexpr double s = 1.70158;
    switch (curve) {
        case Curve::BackIn:
            return t * t * ((s + 1) * t - s);
        case Curve::BackOut: {
            double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Curve::BackInOut: {
            // Each half runs on a doubled t, and the halves meet at 0.5 when t is 0.5.
            constexpr double s2 = s * 1.525;
            double u = t * 2;
            if (u < 1) return (u * u * ((s2 + 1) * u - s2)) / 2;
            u -= 2;
            return (u * u * ((s2 + 1) * u + s2)) / 2 + 1;
        }
        case Curve::SineIn:
            return 1 - std::cos(t * std::numbers::pi / 2);
    }
    return t;
}

}  // namespace engine
