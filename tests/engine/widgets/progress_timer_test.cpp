/*
 * Checks which part of a 40 x 20 image a progress bar draws and where it lands in the window, then
 * how an action moves the percentage over time. The first test reuses one timer, so each case sets
 * midpoint, rate and percentage again before reading the draw list. The second relies on the
 * fixture's fixed 1/60 s frame to turn frame counts into times.
 */
#include "engine/widgets/progress_timer.h"

#include "tests/engine/widgets/widget_test_support.h"

namespace engine::testing {
namespace {

class ProgressTimerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePng("bar.png", 40, 20);
    }
};

TEST_F(ProgressTimerTest, TheBarShowsThePartThatPercentageMidpointAndRateSelect) {
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percentage;
        Rect source;  // pixels of bar.png drawn; empty size: nothing drawn
    };
    // On an axis with rate 1 the length is the image's times percentage / 100, and the midpoint
    // shares out the rest: in the centre case x starts at (40 - 20) * 0.5 = 10. Rate 0 keeps the
    // full length.
    const Case cases[] = {
        {"grows from the left at full height", {0, 1}, {1, 0}, 50, Rect(0, 0, 20, 20)},
        {"grows from the right", {1, 0}, {1, 0}, 25, Rect(30, 0, 10, 20)},
        {"grows from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, Rect(10, 5, 20, 10)},
        {"grows upwards at full width", {0, 0}, {0, 1}, 75, Rect(0, 0, 40, 15)},
        {"full", {0, 1}, {1, 0}, 100, Rect(0, 0, 40, 20)},
        {"empty", {0, 1}, {1, 0}, 0, Rect()},
        {"clamped above 100", {0, 1}, {1, 0}, 250, Rect(0, 0, 40, 20)},
    };
    auto* timer = show(ProgressTimer::create("bar.png"));
    timer->setPosition(384, 234);
    timer->setType(ProgressTimer::Type::Bar);
    EXPECT_EQ(timer->getContentSize(), Size(40, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        auto item = drawnImage("bar.png");
        if (c.source.size.width == 0) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->source, c.source);
        // Drawn where that part of the image sits: the node's bottom-left is (364, 224).
        Rect placed = item->transform.applyToRect(Rect(0, 0, c.source.size.width, c.source.size.height));
        EXPECT_EQ(placed, Rect(364 + c.source.origin.x, 224 + c.source.origin.y, c.source.size.width,
                               c.source.size.height));
    }
}

TEST_F(ProgressTimerTest, ProgressToMovesThePercentageToItsTargetOverItsDuration) {
    auto* timer = show(ProgressTimer::create("bar.png"));
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(5.0, 100));
    // 150 frames are 2.5 of the 5 seconds, so half the way is done: 20 + 80 / 2 = 60.
    frames(150);
    EXPECT_NEAR(timer->getPercentage(), 60, 0.01);
    frames(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace engine::testing
