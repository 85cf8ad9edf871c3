/*
 * Plays simulated touches against one Button and checks the phases its callback hears, the image
 * it shows and which touches go on behind it. The fixture puts the button in a layer that also
 * carries a counting touch listener, so a touch the button refuses shows up in that count. The
 * callback appends to a phase log shared by the whole test, so a test that runs several gestures
 * clears the log before the next one.
 */
#include "engine/widgets/button.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "tests/engine/widgets/widget_test_support.h"

namespace engine::testing {
namespace {

using Phase = Button::TouchPhase;

// A 40 x 20 button centred on (200, 300) in a layer: it covers (180..220, 290..310).
class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePng("b.png", 40, 20);
        writePng("b_down.png", 40, 20, 0, 1, 0);
        writePng("b_off.png", 40, 20, 0, 0, 1);
        auto root = Layer::create();
        auto behind = TouchListener::create();
        // The comma expression counts the touch, then returns true to claim it. Just Began is
        // counted; moves and releases leave the number alone.
        behind->onTouchBegan = [this](Touch*) { return ++touchesBehind, true; };
        Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(behind, root.get());
        layer = root.get();
        button = layer->addChild(Button::create("b.png", "b_down.png", "b_off.png"));
        button->setPosition(200, 300);
        button->setTag(7);
        // The tag proves that the sender handed to the callback is this very button.
        button->setTouchCallback([this](Button* sender, Phase p) {
            EXPECT_EQ(sender->getTag(), 7);
            phases.push_back(p);
        });
        show(std::move(root));
    }

    // Both pointers only observe: the node tree belongs to root until show() takes it over.
    Layer* layer = nullptr;
    Button* button = nullptr;
    std::vector<Phase> phases;
    int touchesBehind = 0;
};

TEST_F(ButtonTest, ATouchEndsInEndedOnlyWhenReleasedOnTheButton) {
    struct Case {
        const char* gesture;
        std::vector<std::pair<TouchPhase, Vec2>> touches;
        std::vector<Phase> phases;
    };
    // With the box at 180..220 by 290..310, (185, 295) and (215, 305) lie inside, (200, 400) is
    // above it and (230, 300) is 10 to the right. The last row releases on the button but never
    // began there, so nothing is heard.
    const Case cases[] = {
        {"tap",
         {{TouchPhase::Began, {200, 300}}, {TouchPhase::Ended, {200, 300}}},
         {Phase::Began, Phase::Ended}},
        {"slide within, release inside",
         {{TouchPhase::Began, {185, 295}}, {TouchPhase::Moved, {215, 305}}, {TouchPhase::Ended, {215, 305}}},
         {Phase::Began, Phase::Moved, Phase::Ended}},
        {"slide off, release outside",
         {{TouchPhase::Began, {200, 300}}, {TouchPhase::Moved, {200, 400}}, {TouchPhase::Ended, {200, 400}}},
         {Phase::Began, Phase::Moved, Phase::Cancelled}},
        {"cancelled by the system",
         {{TouchPhase::Began, {200, 300}}, {TouchPhase::Cancelled, {200, 300}}},
         {Phase::Began, Phase::Cancelled}},
        {"down beside the button", {{TouchPhase::Began, {230, 300}}, {TouchPhase::Ended, {200, 300}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        phases.clear();
        for (auto [phase, point] : c.touches) touch(phase, point);
        EXPECT_EQ(phases, c.phases);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ButtonTest, AButtonThatIsOffOrHiddenGetsNothingAndTheTouchGoesBehindIt) {
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"disabled", [&] { button->setEnabled(false); }},
        {"hidden", [&] { button->setVisible(false); }},
        {"parent hidden", [&] { layer->setVisible(false); }},
    };
    // Each case flips one switch, so all three are turned back on before the next case; otherwise
    // an earlier one would hide the effect of a later one.
    auto restore = [&] { button->setEnabled(true), button->setVisible(true), layer->setVisible(true); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        phases.clear();
        touchesBehind = 0;
        c.apply();
        tap({200, 300});
        EXPECT_TRUE(phases.empty());
        EXPECT_EQ(touchesBehind, 1);
    }
    restore();
    touchesBehind = 0;
    tap({200, 300});
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Ended}));
    EXPECT_EQ(touchesBehind, 0) << "a claimed touch is swallowed";
}

TEST_F(ButtonTest, ItIsPressedByOneFingerOthersPassBehindIt) {
    touch(TouchPhase::Began, {200, 300}, 0);
    // Finger 1 lands inside the box too, yet goes behind because finger 0 already holds the
    // button. Its move to x = 260 is past the right edge at 220.
    touch(TouchPhase::Began, {210, 300}, 1);
    touch(TouchPhase::Moved, {260, 300}, 1);
    touch(TouchPhase::Ended, {260, 300}, 1);
    EXPECT_EQ(touchesBehind, 1);
    EXPECT_TRUE(button->isHighlighted()) << "the other finger moving off changes nothing";
    touch(TouchPhase::Ended, {200, 300}, 0);
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Ended}));

    // Once the first finger is gone, lost without its end or lifted, another one presses it.
    phases.clear();
    touch(TouchPhase::Began, {200, 300}, 2);
    // Finger 2 is forgotten without an Ended or Cancelled, so the log holds its lone Began
    // followed by the tap's Began and Ended.
    Director::getInstance().getEventDispatcher().resetTouch();
    tap({200, 300});
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Began, Phase::Ended}));
}

TEST_F(ButtonTest, SwitchingTheButtonOffMidTouchCancelsIt) {
    touch(TouchPhase::Began, {200, 300});
    button->setEnabled(false);
    // The finger is still inside the box, so the cancel comes from the switch and not from sliding
    // off. The later release adds nothing to the log.
    touch(TouchPhase::Moved, {201, 300});
    touch(TouchPhase::Ended, {201, 300});
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Cancelled}));
}

TEST_F(ButtonTest, TheImageShownFollowsTheState) {
    EXPECT_EQ(button->shownImage(), "b.png");
    touch(TouchPhase::Began, {200, 300});
    EXPECT_EQ(button->shownImage(), "b_down.png");
    EXPECT_TRUE(drawnImage("b_down.png"));
    touch(TouchPhase::Moved, {200, 400});
    EXPECT_EQ(button->shownImage(), "b.png") << "off the button the pressed look goes";
    touch(TouchPhase::Ended, {200, 400});
    button->setEnabled(false);
    EXPECT_EQ(button->shownImage(), "b_off.png");

    // Empty names: the normal image stays in every state.
    auto plain = layer->addChild(Button::create("b.png"));
    // Far from the first button, so the touches at (500, 500) concern this one alone.
    plain->setPosition(500, 500);
    touch(TouchPhase::Began, {500, 500});
    EXPECT_TRUE(plain->isHighlighted());
    EXPECT_EQ(plain->shownImage(), "b.png");
    touch(TouchPhase::Ended, {500, 500});
    plain->setEnabled(false);
    EXPECT_EQ(plain->shownImage(), "b.png");
    EXPECT_EQ(plain->getContentSize(), Size(40, 20));
}

TEST_F(ButtonTest, AScaledButtonIsHitOverItsScaledBox) {
    button->setScale(2);  // now (160..240, 280..320)
    // This point is outside the unscaled box, which ends at 220 and 310, so a hit test that
    // ignored the scale would miss it.
    tap({235, 315});
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Ended}));
}

}  // namespace
}  // namespace engine::testing
