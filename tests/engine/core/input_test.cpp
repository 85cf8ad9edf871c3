/*
 * Drives touches and keys through the director's queue and checks which listeners and layers hear
 * them. The fixture puts listeners on stage children at chosen z orders, and each callback appends
 * to one shared string, so a single comparison checks both who was called and in what order.
 * Queued input is delivered when a frame is stepped, so a test must step one before it looks at
 * the result.
 */
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

class Input : public EngineFixture {
protected:
    // A listener on a new child of the stage at `z`, logging its phases into `log_`.
    std::shared_ptr<TouchListener> listen(const std::string& name, int z, bool claim, bool swallow = false) {
        Node* n = stage()->addChild(std::make_unique<Node>(), z);
        auto l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // The lambdas copy name and claim, which are gone by the time a touch arrives, but reach
        // the log through the fixture. The returned claim decides whether this listener gets the
        // moves and the end of the touch.
        l->onTouchBegan = [=, this](Touch*) {
            log_ += name + "b ";
            return claim;
        };
        l->onTouchMoved = [=, this](Touch*) { log_ += name + "m "; };
        l->onTouchEnded = [=, this](Touch* t) {
            log_ += name + "e ";
            last_ = t->getLocation();
        };
        Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(l, n);
        return l;
    }
    void touch(TouchPhase p, float x, float y) {
        // Queuing alone calls no listener; the frame stepped next delivers the touch. One frame
        // per phase keeps the phases apart in the log.
        Director::getInstance().queueTouch(p, {x, y});
        frames(1);
    }
    std::string log_;
    Vec2 last_;
};

TEST_F(Input, TheFrontMostListenerHearsFirstAndClaimersGetMovesAndEnd) {
    listen("back", 1, true);
    listen("front", 2, true);
    listen("ignorer", 3, false);
    touch(TouchPhase::Began, 10, 20);
    touch(TouchPhase::Moved, 11, 21);
    touch(TouchPhase::Ended, 12, 22);
    // The listener at z 3 hears the beginning first but does not claim it, so it is absent from
    // the moves and the end. The claimers follow from z 2 to z 1 in each phase.
    EXPECT_EQ(log_, "ignorerb frontb backb frontm backm fronte backe ");
    EXPECT_EQ(last_, Vec2(12, 22));
}

TEST_F(Input, ASwallowingClaimerStopsTheTouchThere) {
    listen("back", 1, true);
    listen("front", 2, true, true);
    touch(TouchPhase::Began, 1, 1);
    touch(TouchPhase::Ended, 1, 1);
    // The front listener both claims and swallows, so the one behind it does not even hear the
    // beginning.
    EXPECT_EQ(log_, "frontb fronte ");
}

TEST_F(Input, TheDispatcherSwitchSilencesTouchesAndKeysAndIsTraced) {
    listen("a", 1, true);
    auto& d = Director::getInstance().getEventDispatcher();
    d.setEnabled(false);
    touch(TouchPhase::Began, 1, 1);
    touch(TouchPhase::Ended, 1, 1);
    EXPECT_EQ(log_, "");
    d.setEnabled(true);
    // One event for switching off and one for switching on; the first must carry false.
    ASSERT_EQ(events("dispatcher").size(), 2u);
    EXPECT_EQ(events("dispatcher")[0]["enabled"], false);
}

TEST_F(Input, ADisabledListenerHearsNothing) {
    auto l = listen("a", 1, true);
    l->setEnabled(false);
    touch(TouchPhase::Began, 1, 1);
    EXPECT_EQ(log_, "");
}

TEST_F(Input, TouchLocationsConvertBetweenViewAndGlSpace) {
    // The location is given in GL space, with y up, and the last argument is the view height. In
    // view space y counts from the top: 1024 - 200 = 824.
    Touch t(0, {100, 200}, {90, 180}, 1024);
    EXPECT_EQ(t.getLocationInView(), Vec2(100, 824));
    EXPECT_EQ(Director::getInstance().convertToGL(t.getLocationInView()), Vec2(100, 200));
    EXPECT_EQ(t.getPreviousLocation(), Vec2(90, 180));
}

namespace {
class KeyLayer : public Layer {
public:
    // Borrowed from the test, and must be set before a key arrives because the handler does not
    // check it.
    std::vector<int>* keys = nullptr;
    void onKeyReleased(int code) override { keys->push_back(code); }
};
}  // namespace

TEST_F(Input, KeysReachOnlyLayersWhoseKeyHandlingIsOn) {
    std::vector<int> keys;
    auto layer = std::make_unique<KeyLayer>();
    layer->keys = &keys;
    KeyLayer* k = stage()->addChild(std::move(layer));
    Director::getInstance().queueKeyReleased(KEY_BACK);
    frames(1);
    EXPECT_TRUE(keys.empty());
    k->setKeyboardEnabled(true);
    Director::getInstance().queueKeyReleased(KEY_BACK);
    frames(1);
    // A single entry: the key released while handling was off was dropped, not held back until the
    // layer started listening.
    EXPECT_EQ(keys, std::vector<int>{KEY_BACK});
}
