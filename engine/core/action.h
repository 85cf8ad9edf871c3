// Actions: timed changes of a node's properties. An action is owned by the action manager
// once run, or by the composite (sequence, spawn, repeat, easing) that holds it. Time is in
// seconds, kept in doubles; time that overshoots an action's end carries into the next
// action of a sequence or repeat, so long loops do not drift. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class Node;

// Base of what the action manager can run. An action must be started before it is stepped, and may
// be started again at any time to run from its beginning.
class Action {
public:
    virtual ~Action() = default;
    // Binds the action to `target` and (re)starts it from its beginning.
    virtual void startWithTarget(Node* target);
    // Advances by `dt` seconds.
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Marks the action stopped: it does nothing more and reports done.
    void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getTarget() const { return target_; }

protected:
    // Borrowed and null until the first start; the node must stay alive for as long as the action
    // is stepped or updated.
    Node* target_ = nullptr;
    // Cleared by startWithTarget(), so restarting revives a stopped action. Composites test it
    // between children, since a callback may stop them halfway through an update.
    bool stopped_ = false;
};

// An action with a known duration whose effect at each moment is update(progress).
class FiniteTimeAction : public Action {
public:
    // Negative durations become 0, so code that divides needs to handle just the zero case.
    explicit FiniteTimeAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double getDuration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    // Time past the end of the action after the last step (0 while running).
    double overshoot() const;
    // Applies the state at `progress` (0 = start, 1 = end; easings may leave 0..1).
    virtual void update(double progress) = 0;

protected:
    double duration_;
    // Advanced by step() alone. A child driven through update() by its composite keeps it at 0, so
    // its isDone() and overshoot() tell nothing there.
    double elapsed_ = 0;
};

using ActionPtr = std::unique_ptr<FiniteTimeAction>;

// ---- interval actions -------------------------------------------------------------------

// Relative actions (move-by, jump-by) add their change to wherever the node is at each step:
// a position set from outside while one runs stays, and the action goes on around it.
// Absolute ones (move-to, jump-to) set the position outright.
class RelativePosition {
public:
    // Remembers the node's position as the action's origin.
    void begin(Vec2 position);
    // The position for an offset `by` from the origin; first takes over any move made from
    // outside since the last call.
    Vec2 at(Vec2 current, double byX, double byY);

private:
    double originX_ = 0, originY_ = 0;  // doubles: parked nodes sit where floats are coarse
    double intendedX_ = 0, intendedY_ = 0;
    Vec2 set_;  // what was last written, as the node holds it
};

// What move-to, move-by, jump-to and jump-by share: the position travelled from, to a point
// (absolute) or by an offset (relative).
class PositionAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;

protected:
    PositionAction(double d, Vec2 v, bool relative) : FiniteTimeAction(d), value_(v), relative_(relative) {}
    // Puts the target (byX, byY) from the start: from where it started (absolute), or from
    // where it now is, moves made from outside included (relative).
    void placeAt(double byX, double byY);

    Vec2 delta_;  // the whole way, whichever the kind

private:
    Vec2 value_, start_;
    bool relative_;
    RelativePosition stacked_;
};

class MoveTo : public PositionAction {
public:
    static std::unique_ptr<MoveTo> create(double d, Vec2 to) {
        return std::make_unique<MoveTo>(d, to, false);
    }
    MoveTo(double d, Vec2 v, bool relative) : PositionAction(d, v, relative) {}
    void update(double t) override;
};

// Differs from MoveTo in the relative flag alone. Since each start reads the position anew,
// repeats add up: an offset of 10 run three times moves the node by 30, while a repeated MoveTo
// stays at its destination.
class MoveBy : public MoveTo {
public:
    static std::unique_ptr<MoveBy> create(double d, Vec2 by) { return std::make_unique<MoveBy>(d, by); }
    MoveBy(double d, Vec2 by) : MoveTo(d, by, true) {}
};

class JumpTo : public PositionAction {
public:
    // Jumps `jumps` times of `height` while travelling to `to`.
    static std::unique_ptr<JumpTo> create(double d, Vec2 to, float height, int jumps) {
        return std::make_unique<JumpTo>(d, to, height, jumps, false);
    }
    JumpTo(double d, Vec2 v, float height, int jumps, bool relative)
        : PositionAction(d, v, relative), height_(height), jumps_(jumps) {}
    void update(double t) override;

private:
    float height_;
    int jumps_;
};

// Relative form of JumpTo; a zero offset makes the node jump in place.
class JumpBy : public JumpTo {
public:
    static std::unique_ptr<JumpBy> create(double d, Vec2 by, float height, int jumps) {
        return std::make_unique<JumpBy>(d, by, height, jumps);
    }
    JumpBy(double d, Vec2 by, float height, int jumps) : JumpTo(d, by, height, jumps, true) {}
};

class ScaleTo : public FiniteTimeAction {
public:
    static std::unique_ptr<ScaleTo> create(double d, float s) { return std::make_unique<ScaleTo>(d, s, s); }
    static std::unique_ptr<ScaleTo> create(double d, float sx, float sy) {
        return std::make_unique<ScaleTo>(d, sx, sy);
    }
    ScaleTo(double d, float sx, float sy) : FiniteTimeAction(d), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    // The end values are absolute scales. The start values are replaced by the node's own scales
    // on every start, so the 1s are never used in a started action.
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Adds its angle to the rotation found at each start, so under a repeat the turns accumulate: 90
// run four times ends 360 further on.
class RotateBy : public FiniteTimeAction {
public:
    static std::unique_ptr<RotateBy> create(double d, float degrees) {
        return std::make_unique<RotateBy>(d, degrees);
    }
    RotateBy(double d, float degrees) : FiniteTimeAction(d), angle_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float angle_, start_ = 0;
};

class FadeTo : public FiniteTimeAction {
public:
    static std::unique_ptr<FadeTo> create(double d, uint8_t opacity) {
        return std::make_unique<FadeTo>(d, opacity);
    }
    FadeTo(double d, uint8_t opacity) : FiniteTimeAction(d), to_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    // from_ is read from the node on start, so a fade begins at the current opacity, not at 255 or
    // 0.
    uint8_t to_, from_ = 255;
};

// Just a factory for a FadeTo with target 255. It does not set the opacity to 0 first, so a node
// that is already opaque shows no change.
struct FadeIn {
    static std::unique_ptr<FadeTo> create(double d) { return std::make_unique<FadeTo>(d, 255); }
};
struct FadeOut {
    static std::unique_ptr<FadeTo> create(double d) { return std::make_unique<FadeTo>(d, 0); }
};

// Changes nothing on the node; its duration alone matters, holding back the next child of a
// Sequence.
class DelayTime : public FiniteTimeAction {
public:
    static std::unique_ptr<DelayTime> create(double d) { return std::make_unique<DelayTime>(d); }
    explicit DelayTime(double d) : FiniteTimeAction(d) {}
    void update(double) override {}
};

// ---- instant actions --------------------------------------------------------------------

// Zero-duration action; perform() runs exactly once per start.
class InstantAction : public FiniteTimeAction {
public:
    // With duration 0, the first step passes progress 1 and the action is done right after it.
    InstantAction() : FiniteTimeAction(0) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;
    virtual void perform() = 0;

private:
    // Needed because a Spawn updates a finished child with 1.0 again on every frame; without it a
    // callback would fire repeatedly.
    bool performed_ = false;
};

class Show : public InstantAction {
public:
    static std::unique_ptr<Show> create() { return std::make_unique<Show>(); }
    void perform() override;
};

class Hide : public InstantAction {
public:
    static std::unique_ptr<Hide> create() { return std::make_unique<Hide>(); }
    void perform() override;
};

class CallFunc : public InstantAction {
public:
    static std::unique_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_unique<CallFunc>(std::move(fn));
    }
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void perform() override;

private:
    // May be empty, in which case perform() does nothing. It runs inside the action's own update,
    // so whatever it stops or destroys may still be in use further up the call stack.
    std::function<void()> fn_;
};

// ---- composites -------------------------------------------------------------------------

class Sequence : public FiniteTimeAction {
public:
    // Accepts concrete action types and converts each to ActionPtr, keeping argument order. The
    // pointers are pushed one by one because an initializer list would have to copy them. A
    // RepeatForever does not compile here, as it is not a FiniteTimeAction.
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        std::vector<ActionPtr> list;
        (list.push_back(std::move(actions)), ...);
        return std::make_unique<Sequence>(std::move(list));
    }
    explicit Sequence(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    void advanceTo(double time);
    std::vector<ActionPtr> actions_;
    // Index of the child in progress; it moves forward only, until the next start resets it. Equal
    // to actions_.size() once the children are finished.
    size_t current_ = 0;
    bool currentStarted_ = false;
    // Sum of the finished children's durations, in seconds from the start of the sequence. Using
    // durations and not the moment of the update is what hands the overshoot on.
    double currentStart_ = 0;
};

// Runs two actions at the same time; lasts as long as the longer one.
class Spawn : public FiniteTimeAction {
public:
    static std::unique_ptr<Spawn> create(ActionPtr a, ActionPtr b) {
        return std::make_unique<Spawn>(std::move(a), std::move(b));
    }
    // Both actions must be non-null, as their durations are read here. In every update `a` goes
    // before `b`, so `b` wins if they set the same property.
    Spawn(ActionPtr a, ActionPtr b);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    ActionPtr a_, b_;
};

class Repeat : public FiniteTimeAction {
public:
    static std::unique_ptr<Repeat> create(ActionPtr inner, unsigned times) {
        return std::make_unique<Repeat>(std::move(inner), times);
    }
    Repeat(ActionPtr inner, unsigned times);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    ActionPtr inner_;
    unsigned times_;
    // Rounds completed since the last start; the inner action is restarted only while this is
    // below times_.
    unsigned done_ = 0;
};

// Derives from Action directly because it has no duration, so it cannot be placed inside the
// composites, which hold ActionPtr. It ends only through stop().
class RepeatForever : public Action {
public:
    static std::unique_ptr<RepeatForever> create(ActionPtr inner) {
        return std::make_unique<RepeatForever>(std::move(inner));
    }
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return stopped_; }

private:
    ActionPtr inner_;
};

// ---- easing (Penner's formulas) -----------------------------------------------------------

class EaseAction : public FiniteTimeAction {
public:
    enum class Curve { BackIn, BackOut, BackInOut, SineIn };
    EaseAction(ActionPtr inner, Curve curve);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    // Maps linear progress to eased progress. The Back curves leave 0..1 on purpose: BackIn at 0.5
    // gives 0.25 * (1.35079 - 1.70158), about -0.088, and BackOut at 0.5 about 1.088.
    static double apply(Curve curve, double t);

private:
    ActionPtr inner_;
    Curve curve_;
};

// Factory that wraps an action in an EaseAction and takes ownership of it. The duration is
// unchanged; just the progress is reshaped.
struct EaseBackIn {
    static std::unique_ptr<EaseAction> create(ActionPtr a) {
        return std::make_unique<EaseAction>(std::move(a), EaseAction::Curve::BackIn);
    }
};
struct EaseBackOut {
    static std::unique_ptr<EaseAction> create(ActionPtr a) {
        return std::make_unique<EaseAction>(std::move(a), EaseAction::Curve::BackOut);
    }
};
struct EaseBackInOut {
    static std::unique_ptr<EaseAction> create(ActionPtr a) {
        return std::make_unique<EaseAction>(std::move(a), EaseAction::Curve::BackInOut);
    }
};
struct EaseSineIn {
    static std::unique_ptr<EaseAction> create(ActionPtr a) {
        return std::make_unique<EaseAction>(std::move(a), EaseAction::Curve::SineIn);
    }
};

}  // namespace engine
