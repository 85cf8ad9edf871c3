/*
 * Checks when the timers of nodes fire, in what order, and what cancelling or replacing them does.
 * Each test arms timers under string keys, advances time with `frames`, sixty to the second, and
 * reads what the callbacks left in local variables. The last test does this at random on many
 * nodes and keeps a model of every timer that should be alive. Its callbacks compare themselves
 * with the model as they fire, and the loop looks after each frame for timers that stayed silent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

class Scheduling : public EngineFixture {};

TEST_F(Scheduling, AOneShotTimerFiresOnceAtItsDelay) {
    int calls = 0;
    double at = -1;
    stage()->scheduleOnce(
        "once",
        [&](float) {
            ++calls;
            at = Director::getInstance().getTime();
        },
        2.0f);
    // 119 frames are just under 2 s. The next frame is the one that fires; the many after it show
    // that the timer does not repeat.
    frames(119);
    EXPECT_EQ(calls, 0);
    frames(200);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at, 2.0, 1e-9);
}

TEST_F(Scheduling, TimersFireInTheOrderTheyWereScheduled) {
    std::string order;
    stage()->scheduleOnce(
        "b", [&](float) { order += "b"; }, 0.5f);
    stage()->scheduleOnce(
        "a", [&](float) { order += "a"; }, 0.5f);
    stage()->schedule("every", [&](float) { order += "."; });
    // Thirty frames make 0.5 s, so both one-shots fall due in the last one. The tail "ba." shows
    // that the order is that of scheduling: not that of the keys, nor with the timer that has been
    // running all along put first.
    frames(30);
    EXPECT_EQ(order.substr(order.size() - 3), "ba.");
}

TEST_F(Scheduling, ACallbackMayUnscheduleItselfAndScheduleOthers) {
    int every = 0, later = 0;
    Layer* s = stage();
    s->schedule("every", [&, s](float) {
        ++every;
        // Cancels the timer whose callback is still running; the lines after this one must keep
        // working.
        s->unschedule("every");
        s->scheduleOnce(
            "later", [&](float) { ++later; }, 0.1f);
    });
    frames(30);
    EXPECT_EQ(every, 1);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(s->isScheduled("every"));
}

TEST_F(Scheduling, SchedulingAKeyAgainReplacesIt) {
    int first = 0, second = 0;
    stage()->scheduleOnce(
        "k", [&](float) { ++first; }, 0.1f);
    stage()->scheduleOnce(
        "k", [&](float) { ++second; }, 0.2f);
    // Half a second is long enough for either timer, so a first one that survived would be
    // counted.
    frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Scheduling, APeriodicTimerKeepsItsRhythm) {
    int calls = 0;
    stage()->schedule(
        "tick", [&](float) { ++calls; }, 0.25f);
    // A period is 15 frames, and 600 / 15 = 40. Losing just one frame per period would give only
    // 37 calls.
    frames(600);  // 10 s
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
    // Exactly ten: the frames that passed while stopped are not made up for.
    EXPECT_EQ(calls, 10);
}

// What the churn below asked of each timer, by (node slot, key).
struct Asked {
    int serial;  // order of scheduling
    int due;     // frame it fires on; -1 for an every-frame timer
    int from;    // first frame an every-frame timer fires on
    int lastFired = -1;
};

// Timers on many nodes are cancelled, replaced and re-armed, and their nodes removed, from inside
// callbacks and between frames: each timer fires on the frame its delay says, within a frame in
// the order it was scheduled, never after it was cancelled or its node removed, and none is lost.
TEST_F(Scheduling, TimersKeepTheirFramesAndOrderThroughChurn) {
    constexpr int kNodes = 24, kKeys = 4;
    // A fixed seed makes a failing run repeatable. The numbers are used directly, with `%`,
    // because the standard fixes the engine's output but not that of its distributions.
    std::mt19937 rng(11);
    std::vector<Node*> nodes(kNodes);
    // The model, holding live timers only: an entry goes when its one-shot fires, when it is
    // cancelled or when its node is removed.
    std::map<std::pair<int, int>, Asked> asked;
    // `now` is the number of the current frame, or of the last one run. It is 0 while the first
    // timers are armed, so a delay of d frames then means frame d.
    int serial = 0, now = 0, lastSerial = -1, fired = 0, removed = 0;
    // Faults are collected, not asserted on the spot, so one run can show several along with their
    // frame, node and key.
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what, int n, int k) {
        faults.push_back(what + " (frame " + std::to_string(now) + ", node " + std::to_string(n) + ", key " +
                         std::to_string(k) + ")");
    };

    // Declared before it is defined because `churn` calls `arm`, and the callbacks that `arm`
    // makes call `churn`.
    std::function<void(int, int)> arm;
    auto cancel = [&](int n, int k) {
        if (!nodes[n]) return;
        nodes[n]->unschedule("k" + std::to_string(k));
        asked.erase({n, k});
    };
    // Runs inside a callback of node `self`. Out of 40 equally likely draws, six re-arm a timer on
    // that node, three arm one anywhere, two cancel one and one removes another node; the other 28
    // do nothing.
    auto churn = [&](int self) {
        int n = int(rng() % kNodes), k = int(rng() % kKeys);
        switch (rng() % 40) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                arm(self, k);
                break;
            case 6:
            case 7:
            case 8:
                arm(n, k);
                break;
            case 9:
            case 10:
                cancel(n, k);
                break;
            case 11:
                if (n == self || !nodes[n]) break;
                nodes[n]->removeFromParent();  // destroyed when the frame ends, its timers with it
                // The model forgets these timers at once, although the node lives until the frame
                // ends. One of them firing later in the same frame is therefore a fault.
                for (int key = 0; key < kKeys; ++key) asked.erase({n, key});
                nodes[n] = nullptr;
                ++removed;
                break;
            default:
                break;
        }
    };
    arm = [&](int n, int k) {
        if (!nodes[n]) return;
        bool every = rng() % 5 == 0;
        int d = 1 + int(rng() % 6);
        // Overwriting the entry mirrors how a key scheduled again replaces its timer and goes to
        // the back of the order. Armed in frame 10 with d = 3, a one-shot is due in frame 13,
        // while an every-frame timer starts in frame 11, not in the frame that armed it.
        asked[{n, k}] = Asked{serial++, every ? -1 : now + d, now + 1};
        // `n` and `k` are copied because they end with this call; the rest are locals of the test,
        // which outlive the timers' last frame.
        auto fn = [&, n, k](float) {
            auto it = asked.find({n, k});
            if (it == asked.end()) return fault("a cancelled timer fired", n, k);
            Asked& a = it->second;
            if (a.due >= 0 && a.due != now) fault("fired on the wrong frame", n, k);
            // Serials must rise within a frame. The loop below sets `lastSerial` back before each
            // one.
            if (a.serial <= lastSerial) fault("fired out of order", n, k);
            lastSerial = a.serial;
            a.lastFired = now;
            ++fired;
            // Must come before `churn`, which may arm the same slot again: erasing afterwards
            // would delete the new timer's entry. Neither `a` nor `it` may be used past this
            // point.
            if (a.due >= 0) asked.erase(it);
            churn(n);
        };
        std::string key = "k" + std::to_string(k);
        if (every)
            nodes[n]->schedule(key, fn);
        else
            nodes[n]->scheduleOnce(key, fn, float(d / 60.0));
    };

    for (int n = 0; n < kNodes; ++n) {
        nodes[n] = stage()->addChild(std::make_unique<Node>());
        for (int k = 0; k < kKeys; ++k) arm(n, k);
    }
    // The callbacks read this same `now`, so it has to be set before the frame runs.
    for (now = 1; now <= 400; ++now) {
        lastSerial = -1;
        frames(1);
        for (auto& [slot, a] : asked) {
            // A one-shot leaves the model when it fires, so one still here on or after its due
            // frame never did.
            if (a.due >= 0 && a.due <= now) fault("a timer was lost", slot.first, slot.second);
            if (a.due < 0 && a.from <= now && a.lastFired != now)
                fault("an every-frame timer skipped", slot.first, slot.second);
        }
        // Between frames, as input would: new nodes in the removed ones' places, and now and then
        // a burst of replacements (many cancelled timers at once).
        for (int n = 0; n < kNodes; ++n)
            if (!nodes[n]) {
                nodes[n] = stage()->addChild(std::make_unique<Node>());
                arm(n, int(rng() % kKeys));
            }
        // 150 requests on 24 * 4 = 96 slots are sure to hit some slots more than once.
        if (now % 50 == 0)
            for (int i = 0; i < 150; ++i) arm(int(rng() % kNodes), int(rng() % kKeys));
        for (int i = 0; i < 3; ++i) cancel(int(rng() % kNodes), int(rng() % kKeys));
        if (faults.size() > 5) break;
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    // Guards against passing for lack of action: plenty of timers must have fired and nodes been
    // removed.
    EXPECT_GT(fired, 1000);
    EXPECT_GT(removed, 10);
    // No slot is null here, because the loop refills removed nodes before it can end.
    for (int n = 0; n < kNodes; ++n)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(nodes[n]->isScheduled("k" + std::to_string(k)), asked.count({n, k}) == 1);
}
