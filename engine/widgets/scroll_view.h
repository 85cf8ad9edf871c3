// ScrollView: a window (its content size, the "view size") onto a larger inner container that the
// player drags; children are drawn clipped to the window. Its anchor is its bottom-left corner.
// Children added through ScrollView's addChild go into the inner container, which it owns; the
// container starts with its top edge at the window's top. Motion (drags, fling, bounce back and
// timed scrolls) advances on the Director's frames while the view is on stage. It follows one
// finger: the one that started its drag (on the view or on a button in it); while that finger is
// down, other fingers on the view or its buttons are left out. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/event_dispatcher.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

class ScrollView : public Node {
public:
    enum class Direction { Vertical, Horizontal, Both };

    static std::unique_ptr<ScrollView> create() { return std::make_unique<ScrollView>(); }
    ScrollView();

    // --- children: these act on the inner container (called on a ScrollView, not a Node) ---
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        return inner_->addChild(std::move(child), z);
    }
    void removeAllChildren() { inner_->removeAllChildren(); }
    const std::vector<std::unique_ptr<Node>>& getChildren() const { return inner_->getChildren(); }
    Node* getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
    Node* getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
    Node* getInnerContainer() const { return inner_; }

    // --- geometry ---------------------------------------------------------------------------
    // The view size. Changing it, or the inner size, puts the container back at the top.
    void setContentSize(Size viewSize);
    // The scrolled area; never smaller than the view (a smaller size is raised to it).
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    // The container's bottom-left corner in the view's space: y = view height - inner height at
    // the top end, 0 at the bottom end.
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }

    // --- behaviour --------------------------------------------------------------------------
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // With bounce on, a drag may pull the content past an end; it springs back on release.
    // Off (the default), the content stops at the ends.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    // Off: the view ignores touches, and buttons inside it keep their drags to themselves.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A thin bar along the right (vertical) or bottom (horizontal) edge shows where the window
    // is; 0 hides it. Default 100.
    void setScrollBarOpacity(uint8_t opacity) { barOpacity_ = opacity; }
    uint8_t getScrollBarOpacity() const { return barOpacity_; }

    // Scrolls to the bottom (top) end over `seconds`: eased out when `attenuated`, else at a
    // steady speed; 0 jumps there. A touch on the view stops it where it is.
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated);
    // True while a timed scroll, a fling or a bounce back is moving the content.
    bool isScrolling() const { return motion_ != Motion::None; }

    // For touch-taking children (Button): report each phase of a touch the child claimed. The
    // view follows the finger; once it has moved more than kDragThreshold points along a
    // scrolling direction the view takes the touch over and this returns true, and the child
    // must end its own handling as cancelled. Moves and the end are still to be reported.
    // Touches of other fingers than the one the view follows change nothing.
    bool interceptChildTouch(TouchPhase phase, const Touch& touch);
    static constexpr float kDragThreshold = 10.0f;
    // Whether the view follows a finger other than `touch`'s, still down: a button in it then
    // leaves `touch` alone.
    bool followsAnotherFinger(const Touch& touch) const;

    void onEnter() override;
    void visit(DrawContext& ctx, const Affine& parentWorld, float parentOpacity) override;

private:
    enum class Motion { None, Timed, Fling };

    void layOut();             // re-places the container at the top when a size changed
    Vec2 minPosition() const;  // container position at the bottom-right end of travel
    Vec2 clampToEnds(Vec2 p) const;
    bool alongX() const { return direction_ != Direction::Vertical; }
    bool alongY() const { return direction_ != Direction::Horizontal; }

    void beginTrack(const Touch& touch, bool dragNow);
    bool trackMove(const Touch& touch);
    void endTrack(const Touch& touch);
    void dragTo(Vec2 fingerWorld);

    void startTimed(Vec2 target, float seconds, bool easeOut);
    void stopMotion();
    void step(float dt);
    void drawScrollBar(DrawContext& ctx, const Affine& world, float opacity) const;

    Node* inner_ = nullptr;  // owned as this node's only child
    Size innerWanted_;
    Size laidOutView_{-1, -1};
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool touchEnabled_ = true;
    uint8_t barOpacity_ = 100;

    // The touch being followed.
    bool tracking_ = false;
    bool dragging_ = false;
    int touchId_ = 0;
    Vec2 touchStartWorld_;
    Vec2 dragStartPosition_;
    struct Sample {
        double time;
        Vec2 position;
    };
    std::deque<Sample> samples_;  // recent container positions, for the fling speed

    Motion motion_ = Motion::None;
    Vec2 from_, to_, velocity_;
    double duration_ = 0, elapsed_ = 0;
    bool easeOut_ = false;
};

}  // namespace engine
