#include "engine/core/scheduler.h"

#include "engine/core/node.h"

namespace engine {
namespace {
// Frames are 1/60 s; sums of them miss round delays by a few ulps.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn, double interval,
                         bool once, double delay) {
    unschedule(target, key);
    timers_.add(Timer{0, target, std::move(fn), once ? delay : interval, 0, once, false}, key);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    timers_.retireWhere(
        target, [&](const std::string& k) { return k == key; }, [](Timer&) {});
}

void Scheduler::unscheduleAll(Node* target) {
    timers_.retireWhere(
        target, [](const std::string&) { return true; }, [](Timer&) {});
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return timers_.anyOf(target, [&](const std::string& k) { return k == key; });
}

void Scheduler::tick(double dt) {
    // Callbacks may schedule timers (they wait for the next frame) or cancel any, this one too.
    timers_.walk(
        [&](Timer& t) {
            if (!t.target->isRunning()) return false;
            t.elapsed += dt;
            if (t.once) {
                if (t.elapsed + kTimeEpsilon >= t.wait) {
                    timers_.retire(t);  // first, so the callback may schedule its key again
                    t.fn(static_cast<float>(t.elapsed));
                }
            } else if (t.wait <= 0) {
                t.fn(static_cast<float>(dt));
                t.elapsed = 0;
            } else if (t.elapsed + kTimeEpsilon >= t.wait) {
                double fired = t.elapsed;
                t.elapsed -= t.wait;  // keep the remainder so periodic timers do not drift
                t.fn(static_cast<float>(fired));
            }
            return false;
        },
        [](const Timer& t) { __builtin_prefetch(t.target); });
}

void Scheduler::clear() {
    timers_.clear();
}

}  // namespace engine
