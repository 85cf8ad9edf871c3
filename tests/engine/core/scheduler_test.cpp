/*
 * Checks when and in what order node timers fire, counting calls over a known number of frames. A
 * frame is a sixtieth of a second, so delays turn directly into frame counts. Timers are keyed by
 * name on a node, and the callbacks write to locals of the test, which stay alive while frames are
 * stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

class Scheduling : public EngineFixture {};

TEST_F(Scheduling, AOneShotTimerFiresOnceAtItsDelay) {
    int calls = 0;
    double at = -1;
    stage()->scheduleOnce("once", [&](float) { ++calls; at = Director::getInstance().getTime(); }, 2.0f);
    // 119 frames end just short of 2 s; the next one reaches it. The 200 frames after that leave
    // time for a wrong second call.
    frames(119);
    EXPECT_EQ(calls, 0);
    frames(200);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at, 2.0, 1e-9);
}

TEST_F(Scheduling, TimersFireInTheOrderTheyWereScheduled) {
    std::string order;
    stage()->scheduleOnce("b", [&](float) { order += "b"; }, 0.5f);
    stage()->scheduleOnce("a", [&](float) { order += "a"; }, 0.5f);
    stage()->schedule("every", [&](float) { order += "."; });
    frames(30);
    // The timer that runs every frame fills the string with dots first. Only the last frame, at
    // 0.5 s, shows all three in scheduling order.
    EXPECT_EQ(order.substr(order.size() - 3), "ba.");
}

TEST_F(Scheduling, ACallbackMayUnscheduleItselfAndScheduleOthers) {
    int every = 0, later = 0;
    Layer* s = stage();
    s->schedule("every", [&, s](float) {
        ++every;
        // The timer removes itself while its own callback is running, then adds another to the
        // same node.
        s->unschedule("every");
        s->scheduleOnce("later", [&](float) { ++later; }, 0.1f);
    });
    frames(30);
    EXPECT_EQ(every, 1);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(s->isScheduled("every"));
}

TEST_F(Scheduling, SchedulingAKeyAgainReplacesIt) {
    int first = 0, second = 0;
    stage()->scheduleOnce("k", [&](float) { ++first; }, 0.1f);
    stage()->scheduleOnce("k", [&](float) { ++second; }, 0.2f);
    frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Scheduling, APeriodicTimerKeepsItsRhythm) {
    int calls = 0;
    stage()->schedule("tick", [&](float) { ++calls; }, 0.25f);
    frames(600);  // 10 s
    // 10 s / 0.25 s = 40, so rounding of frame times must not add or lose a call.
    EXPECT_EQ(calls, 40);
}

TEST_F(Scheduling, NothingRunsWhileAnimationIsStopped) {
    int calls = 0;
    stage()->schedule("every", [&](float) { ++calls; });
    Director::getInstance().stopAnimation();
    frames(10);
    EXPECT_EQ(calls, 0);
    Director::getInstance().startAnimation();
    frames(10);
    EXPECT_EQ(calls, 10);
}
