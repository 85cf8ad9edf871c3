/*
 * Follows touches and key releases from the Director's queue through the event dispatcher to the
 * listeners and layers that should hear them. Listeners hang on child nodes of the stage, whose z
 * decides who is asked first, and the return value of `onTouchBegan` decides who hears the rest of
 * that finger's touch. Most callbacks append a short mark to one shared string, which the tests
 * compare whole, so a missing, extra or misplaced call fails. Input is only queued at first and is
 * delivered when a frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

// Googletest builds a new fixture for each test, so the log starts empty every time. The callbacks
// write into it through `this`.
class Input : public EngineFixture {
protected:
    // A listener on a new child of the stage at `z`, logging its phases into `log_`.
    std::shared_ptr<TouchListener> listen(const std::string& name, int z, bool claim, bool swallow = false) {
        // The stage owns the node. The pointer is kept only to tie the listener to the node's
        // place in the scene.
        Node* n = stage()->addChild(std::make_unique<Node>(), z);
        auto l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // Phases of fingers other than 0 are logged with their id: "frontm1".
        auto finger = [](Touch* t) { return t->getId() == 0 ? std::string() : std::to_string(t->getId()); };
        // `name` and `claim` are captured by copy because the callback runs long after `listen`
        // has returned. A mark is the name, a phase letter, the finger's id unless it is 0, and a
        // space.
        l->onTouchBegan = [=, this](Touch* t) {
            log_ += name + "b" + finger(t) + " ";
            return claim;
        };
        l->onTouchMoved = [=, this](Touch* t) { log_ += name + "m" + finger(t) + " "; };
        l->onTouchEnded = [=, this](Touch* t) {
            log_ += name + "e" + finger(t) + " ";
            last_ = t->getLocation();
        };
        l->onTouchCancelled = [=, this](Touch* t) { log_ += name + "c" + finger(t) + " "; };
        Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(l, n);
        return l;
    }
    // Runs a frame for each event, so one is delivered before the next is queued and the log
    // follows the order of the calls.
    void touch(TouchPhase p, float x, float y, int id = 0) {
        Director::getInstance().queueTouch(p, {x, y}, id);
        frames(1);
    }
    std::string log_;
    Vec2 last_;
};

TEST_F(Input, TheFrontMostListenerHearsFirstAndClaimersGetMovesAndEnd) {
    // Added from back to front, so the expected order can only come from z, not from the order of
    // adding. The ignorer stands in front and hears the start, but returns false: the touch passes
    // on and it gets no move or end.
    listen("back", 1, true);
    listen("front", 2, true);
    listen("ignorer", 3, false);
    touch(TouchPhase::Began, 10, 20);
    touch(TouchPhase::Moved, 11, 21);
    touch(TouchPhase::Ended, 12, 22);
    EXPECT_EQ(log_, "ignorerb frontb backb frontm backm fronte backe ");
    EXPECT_EQ(last_, Vec2(12, 22));
}

TEST_F(Input, ASwallowingClaimerStopsTheTouchThere) {
    listen("back", 1, true);
    // The last argument makes this listener swallow what it claims, so the back one hears neither
    // the start nor the end.
    listen("front", 2, true, true);
    touch(TouchPhase::Began, 1, 1);
    touch(TouchPhase::Ended, 1, 1);
    EXPECT_EQ(log_, "frontb fronte ");
}

TEST_F(Input, TheDispatcherSwitchSilencesTouchesAndKeysAndIsTraced) {
    listen("a", 1, true);
    auto& d = Director::getInstance().getEventDispatcher();
    d.setEnabled(false);
    // Frames run while the switch is off, so these touches reach a silent dispatcher and do not
    // just wait in the queue.
    touch(TouchPhase::Began, 1, 1);
    touch(TouchPhase::Ended, 1, 1);
    EXPECT_EQ(log_, "");
    d.setEnabled(true);
    // One event for each of the two switches; the first is the switching off.
    ASSERT_EQ(events("dispatcher").size(), 2u);
    EXPECT_EQ(events("dispatcher")[0]["enabled"], false);
}

TEST_F(Input, ADisabledListenerHearsNothing) {
    auto l = listen("a", 1, true);
    // Here the listener's own switch is off while the dispatcher stays on.
    l->setEnabled(false);
    touch(TouchPhase::Began, 1, 1);
    EXPECT_EQ(log_, "");
}

TEST_F(Input, EachFingerIsClaimedOnItsOwnAndHeardByItsClaimersOnly) {
    // The front listener claims only touches that begin on the right half, swallowing them.
    Node* n = stage()->addChild(std::make_unique<Node>(), 2);
    // Built by hand because `listen` gives a fixed answer, while this claim depends on where the
    // touch begins. Its marks carry the id even for finger 0.
    auto front = TouchListener::create();
    front->setSwallowTouches(true);
    front->onTouchBegan = [this](Touch* t) {
        log_ += "frontb" + std::to_string(t->getId()) + " ";
        return t->getLocation().x > 100;
    };
    front->onTouchMoved = [this](Touch* t) { log_ += "frontm" + std::to_string(t->getId()) + " "; };
    front->onTouchEnded = [this](Touch* t) { log_ += "fronte" + std::to_string(t->getId()) + " "; };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(front, n);
    listen("back", 1, true);

    touch(TouchPhase::Began, 10, 10, 0);   // left: passes on to the back listener
    touch(TouchPhase::Began, 200, 10, 3);  // right: swallowed by the front one
    touch(TouchPhase::Moved, 12, 10, 0);
    touch(TouchPhase::Moved, 202, 10, 3);
    touch(TouchPhase::Ended, 202, 10, 3);
    touch(TouchPhase::Moved, 14, 10, 0);
    touch(TouchPhase::Ended, 14, 10, 0);
    // Finger 0 begins at x = 10, so the front listener declines and the back one claims it:
    // "frontb0 backb". Finger 3 begins at 200 and is swallowed, so there is no "backb3". The later
    // events are interleaved, yet each goes only to the listener that claimed its finger.
    EXPECT_EQ(log_, "frontb0 backb frontb3 backm frontm3 fronte3 backm backe ");
}

TEST_F(Input, AListenerHoldsSeveralFingersAndAFingerNotDownReachesNobody) {
    listen("a", 1, true);
    touch(TouchPhase::Moved, 1, 1, 4);  // never down
    touch(TouchPhase::Ended, 1, 1, 4);
    touch(TouchPhase::Began, 1, 1, 0);
    touch(TouchPhase::Began, 2, 2, 1);
    touch(TouchPhase::Moved, 3, 3, 1);
    touch(TouchPhase::Moved, 4, 4, 0);
    touch(TouchPhase::Ended, 4, 4, 0);
    touch(TouchPhase::Moved, 5, 5, 0);  // lifted already
    touch(TouchPhase::Cancelled, 5, 5, 1);
    touch(TouchPhase::Ended, 5, 5, 1);  // cancelled already
    // Ten events leave six marks. Finger 4 never began, finger 0 moves once more after lifting,
    // and finger 1 ends after being cancelled: these four reach nobody.
    EXPECT_EQ(log_, "ab ab1 am1 am ae ac1 ");
}

TEST_F(Input, EachFingerHasItsOwnPreviousLocation) {
    std::vector<std::pair<int, Vec2>> previous;
    Node* n = stage()->addChild(std::make_unique<Node>());
    auto l = TouchListener::create();
    l->onTouchBegan = [](Touch*) { return true; };
    l->onTouchMoved = [&](Touch* t) { previous.push_back({t->getId(), t->getPreviousLocation()}); };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(l, n);
    touch(TouchPhase::Began, 10, 10, 0);
    touch(TouchPhase::Began, 50, 50, 1);
    touch(TouchPhase::Moved, 11, 11, 0);
    touch(TouchPhase::Moved, 51, 51, 1);
    touch(TouchPhase::Moved, 12, 12, 0);
    using P = std::pair<int, Vec2>;
    // The third entry belongs to finger 0 and holds its own last place, (11, 11), although finger
    // 1 had moved to (51, 51) in between.
    EXPECT_EQ(previous, (std::vector<P>{P{0, {10, 10}}, P{1, {50, 50}}, P{0, {11, 11}}}));
}

TEST_F(Input, TenFingersAtMostTheEleventhIsLeftOutUntilOneLifts) {
    listen("a", 1, true);
    auto& d = Director::getInstance().getEventDispatcher();
    // Ids 0 to 10 make eleven fingers, so id 9 takes the tenth place and id 10 finds none.
    for (int id = 0; id < 11; ++id) touch(TouchPhase::Began, 1, 1, id);
    EXPECT_TRUE(d.isTouchDown(9));
    EXPECT_FALSE(d.isTouchDown(10));
    log_.clear();
    touch(TouchPhase::Moved, 2, 2, 10);
    touch(TouchPhase::Ended, 2, 2, 10);
    EXPECT_EQ(log_, "") << "the eleventh finger's moves and end are left out with it";
    // Lifting finger 4 frees a place, but finger 10 must begin again to take it: its earlier start
    // was dropped, not kept waiting.
    touch(TouchPhase::Ended, 1, 1, 4);
    touch(TouchPhase::Began, 1, 1, 10);
    EXPECT_EQ(log_, "ae4 ab10 ");
    EXPECT_TRUE(d.isTouchDown(10));
}

TEST_F(Input, TheSameFingerDownAgainStartsAFreshTouchAndTheOldClaimHearsNoMore) {
    Node* n = stage()->addChild(std::make_unique<Node>(), 2);
    auto picky = TouchListener::create();
    picky->setSwallowTouches(true);
    picky->onTouchBegan = [](Touch* t) { return t->getLocation().x > 100; };
    picky->onTouchEnded = [this](Touch*) { log_ += "pickye "; };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(picky, n);
    listen("back", 1, true);
    touch(TouchPhase::Began, 200, 1);
    // Finger 0 goes down again without having ended. This time x = 10 is not past 100, so the
    // first claim must be forgotten; if it were kept, "pickye" would show up in the log.
    touch(TouchPhase::Began, 10, 1);
    touch(TouchPhase::Ended, 10, 1);
    EXPECT_EQ(log_, "backb backe ");
}

TEST_F(Input, ASceneChangeForgetsEveryFinger) {
    listen("a", 1, true);
    touch(TouchPhase::Began, 1, 1, 0);
    touch(TouchPhase::Began, 1, 1, 1);
    auto& d = Director::getInstance().getEventDispatcher();
    // Called directly here in place of a real scene change. The log is cleared afterwards, so only
    // what later events do is checked, not whether the reset itself calls a listener.
    d.resetTouch();
    EXPECT_FALSE(d.isTouchDown(0));
    EXPECT_FALSE(d.isTouchDown(1));
    log_.clear();
    touch(TouchPhase::Ended, 1, 1, 1);
    EXPECT_EQ(log_, "");
}

TEST_F(Input, TouchLocationsConvertBetweenViewAndGlSpace) {
    // The last argument is the view height. View space counts y from the top, so 200 becomes 1024
    // - 200 = 824, and converting back gives 1024 - 824 = 200.
    Touch t(0, {100, 200}, {90, 180}, 1024);
    EXPECT_EQ(t.getLocationInView(), Vec2(100, 824));
    EXPECT_EQ(Director::getInstance().convertToGL(t.getLocationInView()), Vec2(100, 200));
    EXPECT_EQ(t.getPreviousLocation(), Vec2(90, 180));
}

namespace {
// Writes the released keys into a vector owned by the test. `keys` must be set before a key
// arrives, since it is used without a null check.
class KeyLayer : public Layer {
public:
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
    // Exactly one entry: the key released while handling was off is lost, not delivered once it is
    // turned on.
    EXPECT_EQ(keys, std::vector<int>{KEY_BACK});
}
