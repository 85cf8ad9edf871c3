/*
 * Plays actions on nodes and reads their position, rotation, opacity or visibility after a counted
 * number of frames. A frame is 1/60 s, so 30 frames are half of a one-second action. runAction()
 * hands an action to a node, frames() lets time pass, and getNumberOfRunningActions() drops once
 * the action has ended. Besides end states, the tests fix three rules: time left over when one
 * action ends goes to the next, callbacks may stop or start actions while nodes are being stepped,
 * and relative actions continue from wherever the node was put.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

class Actions : public EngineFixture {};

TEST_F(Actions, AMoveReachesItsTargetExactlyAfterItsDuration) {
    Node* n = stage();
    n->runAction(MoveTo::create(1.0, {100, 50}));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    frames(30);
    // The end is held to float precision, unlike the halfway point: a finished move has to stand
    // on its target, not merely near it.
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getPositionY(), 50);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, ASequenceCarriesOvershootIntoItsNextAction) {
    Node* n = stage();
    // 0.25 s is 15 frames, but 0.26 s ends inside frame 16: the rest goes to the move.
    n->runAction(Sequence::create(DelayTime::create(0.26), MoveBy::create(1.0, {60, 0})));
    frames(16);
    // 16 frames are 0.26667 s, so the move has had 0.00667 s and stands at x = 0.4. Without the
    // carry it would still be at 0.
    double overshoot = 16.0 / 60.0 - 0.26;
    EXPECT_NEAR(n->getPositionX(), 60 * overshoot, 1e-3);
}

TEST_F(Actions, ALongLoopDoesNotDrift) {
    Node* n = stage();
    // One rotation step of 0.35 s never lines up with frames; after 600 rounds it must
    // still be exact.
    n->runAction(RepeatForever::create(RotateBy::create(0.35, 10)));
    // 210 s are 12600 frames, and 600 turns of 10 degrees make 6000, so the rotation is not
    // wrapped at 360. Rounding matters because a product just under 12600 would be cut to 12599 by
    // int().
    frames(int(std::lround(600 * 0.35 * 60)));
    EXPECT_NEAR(n->getRotation(), 6000, 1e-2);
}

TEST_F(Actions, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* n = stage();
    int calls = 0;
    n->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { ++calls; })), 3));
    // Three rounds need only 0.3 s, or 18 frames. The remaining frames would expose a fourth call.
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, ARepeatCarriesOvershootFromOneRoundIntoTheNext) {
    Node* n = stage();
    // Rounds of 0.11 s end between frames; after 5 rounds and one more frame the move
    // stands where continuous time puts it.
    n->runAction(Repeat::create(MoveBy::create(0.11, {11, 0}), 10));
    frames(34);  // 0.5667 s: five rounds (0.55 s) plus 0.0167 s into the sixth
    // The move runs at 100 units a second, so it stands at 56.67. If every round waited for a
    // whole frame, it would take 7 frames instead of 6.6, and x would be only 54.
    EXPECT_NEAR(n->getPositionX(), 100.0 * 34 / 60, 1e-3);
}

TEST_F(Actions, SpawnLastsAsLongAsItsLongerAction) {
    Node* n = stage();
    n->runAction(Spawn::create(MoveTo::create(0.5, {10, 0}), FadeTo::create(1.0, 0)));
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    // The move is done at 0.5 s, but the spawn counts as one running action until the fade ends
    // too.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    frames(30);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, AJumpEndsOnItsTargetAndRisesInBetween) {
    Node* n = stage();
    n->setPosition(5, 5);
    n->runAction(JumpBy::create(1.0, {0, 0}, 10, 2));
    // Two jumps share the second, so each lasts 0.5 s and peaks after 0.25 s, at 5 + 10 = 15.
    frames(15);  // a quarter: the top of the first jump
    EXPECT_NEAR(n->getPositionY(), 15, 1e-3);
    frames(45);
    EXPECT_FLOAT_EQ(n->getPositionY(), 5);
}

TEST_F(Actions, EasingsFollowPennersCurves) {
    struct Case {
        EaseAction::Curve curve;
        double t, expected;
    };
    // The Back curves overshoot the range 0 to 1. With the usual constant 1.70158, BackIn at 0.5
    // is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and BackOut mirrors it to 1.0876975.
    // SineIn at 0.5 is 1 - cos(45 degrees).
    const Case cases[] = {
        {EaseAction::Curve::BackIn, 0.5, -0.0876975},     {EaseAction::Curve::BackOut, 0.5, 1.0876975},
        {EaseAction::Curve::BackInOut, 0.25, -0.0996818}, {EaseAction::Curve::BackInOut, 0.75, 1.0996818},
        {EaseAction::Curve::SineIn, 0.5, 0.2928932},      {EaseAction::Curve::BackOut, 1.0, 1.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseAction::apply(c.curve, c.t), c.expected, 1e-6) << c.t;
}

TEST_F(Actions, InstantActionsAndCallbacksFireOncePerRun) {
    Node* n = stage();
    int calls = 0;
    n->runAction(Sequence::create(Hide::create(), CallFunc::create([&] { ++calls; }), DelayTime::create(0.1),
                                  Show::create()));
    // Hide and the callback take no time, so both happen in the first frame, and the sequence then
    // waits in its delay.
    frames(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(calls, 1);
    frames(10);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, ACallbackMayStopAllActionsOfItsOwnNode) {
    Node* n = stage();
    n->runAction(
        Sequence::create(CallFunc::create([n] { n->stopAllActions(); }), MoveTo::create(0.1, {50, 0})));
    n->runAction(MoveTo::create(1.0, {0, 90}));
    // The callback stops the very sequence that is calling it. The MoveTo behind it must not
    // start, which x = 0 shows, and the separately started upward move must be gone as well.
    frames(20);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, ActionsOfANodeOffStageWait) {
    auto loose = Sprite::create();
    loose->runAction(MoveTo::create(0.1, {10, 0}));
    // Longer than the 0.1 s move, yet nothing happens: time spent off stage is not made up later,
    // and the full 6 frames are still needed after addChild().
    frames(10);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    Node* n = stage()->addChild(std::move(loose));
    frames(6);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(Actions, AnActionOrTimerStartedByATouchCountsFromThatMoment) {
    Node* n = stage();
    auto l = TouchListener::create();
    double fired = -1, began = -1;
    l->onTouchBegan = [&, n](Touch*) {
        began = Director::getInstance().getTime();
        n->scheduleOnce(
            "later", [&](float) { fired = Director::getInstance().getTime(); }, 0.1f);
        n->runAction(MoveBy::create(0.1, {6, 0}));
        return true;
    };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(l, n);
    Director::getInstance().queueTouch(TouchPhase::Began, {1, 1});
    // The touch arrives in the first of these frames, and that frame's own 1/60 s must not count.
    // Five more frames make 0.0833 s, so both the timer and the move end on the seventh.
    frames(6);  // the frame that delivers the touch, and five more
    EXPECT_LT(n->getPositionX(), 6);
    EXPECT_LT(fired, 0);
    frames(1);
    EXPECT_NEAR(fired - began, 0.1, 1e-9);
    EXPECT_FLOAT_EQ(n->getPositionX(), 6);
}

TEST_F(Actions, StoppingSomeOfANodesActionsFromACallbackLeavesTheRestInOrder) {
    Node* n = stage()->addChild(std::make_unique<Node>());
    std::string steps;
    // Makes an endless action that appends its letter once a frame, so `steps` shows who was
    // stepped and in what order.
    auto marker = [&steps](char c) {
        return RepeatForever::create(
            Sequence::create(DelayTime::create(1 / 60.0), CallFunc::create([&steps, c] { steps += c; })));
    };
    std::vector<Action*> started;
    // Started first, so it steps before the markers: on frame 3 it stops two not yet stepped.
    stage()->runAction(Sequence::create(DelayTime::create(2.5 / 60), CallFunc::create([&] {
                                            n->stopAction(started[2]);
                                            n->stopAction(started[0]);
                                            n->runAction(marker('f'));
                                            steps += '|';
                                        })));
    for (char c : std::string("abcde")) started.push_back(n->runAction(marker(c)));
    frames(4);
    // Two full frames come first. In frame 3 the stage's callback writes '|' and stops 'c' and 'a'
    // before their turn, leaving "bde". The new 'f' waits until frame 4, which gives "bdef".
    EXPECT_EQ(steps, "abcdeabcde|bdebdef");
    EXPECT_EQ(n->getNumberOfRunningActions(), 4);
}

// Relative actions add their change to wherever the node is; absolute ones set the position.
TEST_F(Actions, ANodeMovedFromOutsideKeepsTheMoveAndTheRelativeActionGoesOnFromThere) {
    struct Case {
        const char* name;
        // A function rather than a finished action, so each case makes a fresh one for its own
        // node.
        std::function<ActionPtr()> action;
        Vec2 end;  // where the node ends when nothing moves it
    };
    const Case cases[] = {
        {"move-by",
         [] {
             return MoveBy::create(1.0, {100, -20});
         },
         {100, -20}},
        {"jump-by",
         [] {
             return JumpBy::create(1.0, {60, 0}, 10, 2);
         },
         {60, 0}},
        {"sequence of moves",
         [] {
             return Sequence::create(MoveBy::create(0.5, {50, 0}), MoveBy::create(0.5, {0, 30}));
         },
         {50, 30}},
        {"repeated jump",
         [] {
             return Repeat::create(JumpBy::create(0.25, {10, 0}, 5, 1), 4);
         },
         {40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = stage()->addChild(std::make_unique<Node>());
        n->runAction(c.action());
        frames(15);  // a quarter of the way
        const Vec2 quarter = n->getPosition();
        n->setPosition(300, 200);
        frames(1);
        // One frame of these actions moves x by less than 2, so a tolerance of 10 tells a kept
        // move from a jump back to the old path.
        EXPECT_NEAR(n->getPositionX(), 300, 10) << "the outside move stays";
        frames(44);
        // Only the part still to come is added. The move-by has done (25, -5) after a quarter, so
        // it ends at (375, 185).
        EXPECT_NEAR(n->getPositionX(), 300 + c.end.x - quarter.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 200 + c.end.y - quarter.y, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    }
    // Far from the origin, where floats are coarse, an outside move lands exactly.
    Node* parked = stage()->addChild(std::make_unique<Node>());
    // Neighbouring floats are 8 apart at this size, so an offset found by subtracting such
    // positions could be off by whole units.
    parked->setPosition(1e8f, 1e8f);
    parked->runAction(RepeatForever::create(JumpBy::create(1.0, {0, 0}, 5, 2)));
    frames(7);
    parked->setPosition(310, 521);
    // The jump has no sideways part, so x must stay exactly 310, while y may leave 521 by at most
    // the jump height of 5.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_EQ(parked->getPositionX(), 310);
        EXPECT_NEAR(parked->getPositionY(), 521, 5 + 1e-3);
    }
    // An absolute move ends at its target whatever moved the node meanwhile.
    Node* absolute = stage()->addChild(std::make_unique<Node>());
    absolute->runAction(MoveTo::create(1.0, {100, 50}));
    frames(30);
    absolute->setPosition(-400, 900);
    frames(30);
    EXPECT_FLOAT_EQ(absolute->getPositionX(), 100);
    EXPECT_FLOAT_EQ(absolute->getPositionY(), 50);
}
