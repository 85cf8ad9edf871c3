#include "engine/widgets/scroll_view.h"

#include <algorithm>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "tests/engine/widgets/widget_test_support.h"

namespace engine::testing {
namespace {

using Phase = Button::TouchPhase;

// A 60 x 100 view at (100, 100) over a 60 x 400 container holding ten 60 x 40 buttons stacked
// from the top. At the top end the container's origin is at window (100, -200): button n is
// centred on window (130, 180 - 40 n); buttons 0 and 1 are fully in view, button 2 half.
class ScrollViewTest : public WidgetTest {
protected:
    // The view's height less the container's: 100 - 400.
    static constexpr float kTop = -300;  // container y at the top end; 0 at the bottom end

    void SetUp() override {
        WidgetTest::SetUp();
        writePng("thumb.png", 60, 40);
        build();
    }

    // A fresh strip, not yet on stage (the previous one, if running, is discarded).
    void build() {
        // Comes first so that the running scene, whose buttons write to `phases`, is gone before
        // the list is cleared. `layer` and `view` point into the old strip until they are set
        // again below.
        Director::getInstance().reset();
        phases.clear();
        auto root = Layer::create();
        layer = root.get();
        auto strip = ScrollView::create();
        view = strip.get();
        view->setDirection(ScrollView::Direction::Vertical);
        view->setPosition(100, 100);
        view->setContentSize(Size(60, 100));
        view->setInnerContainerSize(Size(60, 400));
        view->setScrollBarOpacity(0);
        for (int n = 0; n < 10; ++n) {
            Button* b = view->addChild(Button::create("thumb.png"));
            b->setTag(n);
            b->setPosition(30, 380 - 40 * n);
            // All buttons share one list, so a test can check both what one button heard and that
            // no other heard anything.
            b->setTouchCallback([this](Button* sender, Phase p) { phases.push_back({sender->getTag(), p}); });
        }
        layer->addChild(std::move(strip));
        built = std::move(root);
    }

    // Hands the strip over to the scene and leaves `built` empty, so each build() allows one
    // start(). `layer` and `view` stay usable because the nodes themselves do not move.
    void start() { show(std::move(built)); }
    float y() const { return view->getInnerContainerPosition().y; }
    std::vector<Phase> phasesOf(int tag) const {
        std::vector<Phase> out;
        for (auto [t, p] : phases)
            if (t == tag) out.push_back(p);
        return out;
    }

    std::unique_ptr<Layer> built;
    Layer* layer = nullptr;
    ScrollView* view = nullptr;
    std::vector<std::pair<int, Phase>> phases;
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerShownFromItsTopAndAreClippedToTheView) {
    start();
    // The view answers for its container's children, so the buttons added through the view show up
    // under both.
    EXPECT_EQ(view->getChildren().size(), 10u);
    EXPECT_EQ(view->getInnerContainer()->getChildren().size(), 10u);
    EXPECT_EQ(y(), kTop);
    DrawList items = drawn();
    // Buttons outside the window are in the list too; it is the clip that hides them.
    ASSERT_EQ(items.size(), 10u);
    for (const DrawItem& item : items) {
        ASSERT_TRUE(item.clip);
        EXPECT_EQ(*item.clip, Rect(100, 100, 60, 100));
    }
}

TEST_F(ScrollViewTest, AViewInsideAnotherIsClippedToWhereBothWindowsMeet) {
    auto outer = ScrollView::create();
    outer->setContentSize(Size(130, 150));
    outer->setScrollBarOpacity(0);
    // Takes the strip straight from `built`, so start() must not be called in this test.
    outer->addChild(std::move(built));
    show(std::move(outer));
    DrawList items = drawn();
    ASSERT_FALSE(items.empty());
    for (const DrawItem& item : items) {
        ASSERT_TRUE(item.clip);
        // The outer window spans (0..130, 0..150) and the inner one (100..160, 100..200), so they
        // share (100..130, 100..150).
        EXPECT_EQ(*item.clip, Rect(100, 100, 30, 50));
    }
}

TEST_F(ScrollViewTest, AScrollBarIsDrawnOnlyWhenItsOpacityIsAboveZero) {
    start();
    // Builds the draw list again on each call, so it sees the opacity set in between. The buttons
    // are images and do not count.
    auto solids = [&] {
        DrawList items = drawn();
        return std::count_if(items.begin(), items.end(),
                             [](const DrawItem& i) { return i.kind == DrawItem::Kind::Solid; });
    };
    EXPECT_EQ(solids(), 0);
    view->setScrollBarOpacity(100);
    EXPECT_EQ(solids(), 1);
}

TEST_F(ScrollViewTest, ATimedScrollReachesTheBottomEndExactlyOnTime) {
    struct Case {
        bool attenuated;
        float halfway;  // container y half-way through
    };
    // Half-way in time a steady scroll has half the distance left. An attenuated one starts fast
    // and slows down, with 0.5 cubed = 1/8 left: -300 / 8 = -37.5.
    for (Case c : {Case{false, kTop / 2}, Case{true, kTop / 8}}) {
        SCOPED_TRACE(c.attenuated ? "attenuated" : "steady");
        build();
        // Asked for while the scene is being built, as scenes do: it runs once on stage.
        view->scrollToBottom(1.0f, c.attenuated);
        start();
        frames(30);
        EXPECT_NEAR(y(), c.halfway, 0.5f);
        EXPECT_TRUE(view->isScrolling());
        frames(30);
        // Exact, unlike the half-way check: the last frame must land on the end itself, with no
        // rounding left over.
        EXPECT_EQ(y(), 0);
        EXPECT_FALSE(view->isScrolling());
        view->scrollToTop(0.5f, c.attenuated);
        frames(30);
        EXPECT_EQ(y(), kTop);
    }
}

TEST_F(ScrollViewTest, ATouchOnTheViewStopsATimedScrollWhereItIs) {
    start();
    view->scrollToBottom(1.0f, false);
    frames(30);
    touch(TouchPhase::Began, {130, 150});
    // Read after the frame that delivered the touch, so movement within that frame does not count.
    // The finger stays down from here on.
    float caught = y();
    frames(30);
    EXPECT_EQ(y(), caught);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, ADragStartedOnAButtonScrollsOnlyPastTheThresholdAndThenCancelsTheButton) {
    struct Case {
        const char* gesture;
        bool touchEnabled;
        std::vector<float> moves;  // finger y, from 140 (button 1)
        std::vector<Phase> phases;
        float y;  // container y before the release
    };
    // Button 1 covers window y 120..160. The wobble stays within 5 points and does not scroll. The
    // drag moves the container by the finger's whole travel, 200 - 140 = 60, so the distance spent
    // reaching the threshold is not lost. With touch off even 18 points do not scroll, and the
    // button, still under the finger at 158, ends normally.
    const Case cases[] = {
        {"a wobble under the threshold",
         true,
         {145, 143},
         {Phase::Began, Phase::Moved, Phase::Moved, Phase::Ended},
         kTop},
        {"a drag", true, {145, 160, 200}, {Phase::Began, Phase::Moved, Phase::Cancelled}, kTop + 60},
        {"a drag on a view with touch off",
         false,
         {145, 158},
         {Phase::Began, Phase::Moved, Phase::Moved, Phase::Ended},
         kTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        build();
        view->setTouchEnabled(c.touchEnabled);
        start();
        touch(TouchPhase::Began, {130, 140});
        for (float m : c.moves) touch(TouchPhase::Moved, {130, m});
        // Checked before the release, which could set the content moving again.
        EXPECT_EQ(y(), c.y);
        touch(TouchPhase::Ended, {130, c.moves.back()});
        EXPECT_EQ(phasesOf(1), c.phases);
        EXPECT_EQ(phases.size(), c.phases.size()) << "no other button hears the touch";
    }
}

TEST_F(ScrollViewTest, TheViewFollowsTheFingerThatStartedItsDragAndItsButtonsLeaveOthersOut) {
    start();
    touch(TouchPhase::Began, {130, 140}, 0);  // on button 1
    touch(TouchPhase::Moved, {130, 200}, 0);
    ASSERT_EQ(y(), kTop + 60);
    // A second finger on the view (on one of its buttons), then dragged.
    for (float at : {150.0f, 190.0f}) {
        touch(TouchPhase::Began, {130, at}, 1);
        touch(TouchPhase::Moved, {130, at + 50}, 1);
        touch(TouchPhase::Ended, {130, at + 50}, 1);
        EXPECT_EQ(y(), kTop + 60) << at;
    }
    touch(TouchPhase::Moved, {130, 210}, 0);
    EXPECT_EQ(y(), kTop + 70) << "the first finger still drags";
    touch(TouchPhase::Ended, {130, 210}, 0);
    EXPECT_EQ(phases, (std::vector<std::pair<int, Phase>>{{1, Phase::Began}, {1, Phase::Cancelled}}));

    // Before any drag, a finger pressed on one button keeps the view: another button is not pressed.
    build();
    start();
    touch(TouchPhase::Began, {130, 140}, 0);  // button 1
    touch(TouchPhase::Began, {130, 180}, 1);  // button 0
    touch(TouchPhase::Ended, {130, 180}, 1);
    touch(TouchPhase::Ended, {130, 140}, 0);
    EXPECT_EQ(phases, (std::vector<std::pair<int, Phase>>{{1, Phase::Began}, {1, Phase::Ended}}));
}

TEST_F(ScrollViewTest, OnlyTheVisiblePartOfAButtonCanBePressed) {
    start();
    // Button 2 covers window y 80..120, but the view starts at 100, so this point is on the button
    // and yet outside the window.
    tap({130, 90});  // button 2's lower half, below the view
    tap({130, 60});  // button 3, entirely below the view
    EXPECT_TRUE(phases.empty());
    tap({130, 110});  // button 2's upper half
    EXPECT_EQ(phasesOf(2), (std::vector<Phase>{Phase::Began, Phase::Ended}));
}

TEST_F(ScrollViewTest, ContentPulledPastAnEndComesBackOnlyWithBounce) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        build();
        view->setBounceEnabled(bounce);
        start();
        touch(TouchPhase::Began, {130, 180});
        touch(TouchPhase::Moved, {130, 155});
        touch(TouchPhase::Moved, {130, 130});  // 50 points down, past the top end
        // Past an end a bouncing view follows at half the finger's travel: 50 / 2 = 25. Without
        // bounce the container stops at the end.
        EXPECT_EQ(y(), bounce ? kTop - 25 : kTop);
        frames(20);  // hold still, so the release is no flick
        touch(TouchPhase::Ended, {130, 130});
        // Half a second, enough for the pulled content to return; without bounce there is nothing
        // to undo.
        frames(30);
        EXPECT_EQ(y(), kTop);
        EXPECT_FALSE(view->isScrolling());
    }
}

TEST_F(ScrollViewTest, AFlickKeepsTheContentMovingUntilItSettlesAtTheEndItReaches) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        build();
        view->setBounceEnabled(bounce);
        start();
        drag({130, 100}, {130, 190}, 3);  // 90 points in 3 frames, on the view's bottom edge
        float released = y();
        float highest = released;
        // Two seconds, watched frame by frame, because an overshoot is over by the time the
        // content has settled and the final position would not show it.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            highest = std::max(highest, y());
        }
        EXPECT_GT(highest, released + 100) << "the content travels on after the release";
        // The bottom end is y = 0, so a positive value means the content went past it.
        EXPECT_EQ(highest > 0, bounce) << "only a bouncing view overshoots the bottom end";
        EXPECT_EQ(y(), 0);
        EXPECT_FALSE(view->isScrolling());
    }
}

}  // namespace
}  // namespace engine::testing
