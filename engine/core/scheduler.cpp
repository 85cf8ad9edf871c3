#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {
namespace {
// Frames are 1/60 s; sums of them miss round delays by a few ulps.
constexpr double kTimeEpsilon = 1e-7;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                         double interval, bool once, double delay) {
    unschedule(target, key);
    timers_.add(std::make_unique<Timer>(Timer{target, key, std::move(fn), interval, once, delay}), inFrame_);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (const std::vector<Timer*>* list = timers_.of(target))
        for (Timer* t : *list)
            if (t->key == key) timers_.retire(*t);
}

void Scheduler::unscheduleAll(Node* target) {
    if (const std::vector<Timer*>* list = timers_.of(target))
        for (Timer* t : *list) timers_.retire(*t);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    const std::vector<Timer*>* list = timers_.of(target);
    return list && std::any_of(list->begin(), list->end(),
                               [&](const Timer* t) { return !t->retired && t->key == key; });
}

void Scheduler::endFrame() {
    inFrame_ = false;
    timers_.endFrame();
}

void Scheduler::tick(double dt) {
    // Callbacks may add timers (they land at the end, fresh) or cancel any: only the first n
    // run now, and nothing is removed until the walk is over.
    ticking_ = true;
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer& t = timers_[i];
        if (t.retired || t.fresh || !t.target->isRunning()) continue;
        t.elapsed += dt;
        if (t.once) {
            if (t.elapsed + kTimeEpsilon >= t.delay) {
                timers_.retire(t);
                t.fn(static_cast<float>(t.elapsed));
            }
        } else if (t.interval <= 0) {
            t.fn(static_cast<float>(dt));
            t.elapsed = 0;
        } else if (t.elapsed + kTimeEpsilon >= t.interval) {
            double fired = t.elapsed;
            t.elapsed -= t.interval;  // keep the remainder so periodic timers do not drift
            t.fn(static_cast<float>(fired));
        }
    }
    ticking_ = false;
    timers_.sweep();
}

void Scheduler::clear() {
    if (ticking_) {
        // Called from a timer's callback: the timers go at the end of this tick.
        for (size_t i = 0; i < timers_.size(); ++i) timers_.retire(timers_[i]);
        return;
    }
    timers_.clear();
}

}  // namespace engine
