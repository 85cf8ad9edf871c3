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
    auto t = std::make_shared<Timer>(Timer{target, key, std::move(fn), interval, once, delay});
    t->fresh = inFrame_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_) {
        if (t->target == target && t->key == key) t->cancelled = true;
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->cancelled = true;
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
        return !t->cancelled && t->target == target && t->key == key;
    });
}

void Scheduler::endFrame() {
    inFrame_ = false;
    for (auto& t : timers_) t->fresh = false;
}

void Scheduler::tick(double dt) {
    // Iterate over a snapshot: callbacks may add or cancel timers.
    auto snapshot = timers_;
    for (auto& t : snapshot) {
        if (t->cancelled || t->fresh || !t->target->isRunning()) continue;
        t->elapsed += dt;
        if (t->once) {
            if (t->elapsed + kTimeEpsilon >= t->delay) {
                t->cancelled = true;
                t->fn(static_cast<float>(t->elapsed));
            }
        } else if (t->interval <= 0) {
            t->fn(static_cast<float>(dt));
            t->elapsed = 0;
        } else if (t->elapsed + kTimeEpsilon >= t->interval) {
            double fired = t->elapsed;
            t->elapsed -= t->interval;  // keep the remainder so periodic timers do not drift
            t->fn(static_cast<float>(fired));
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
                  timers_.end());
}

}  // namespace engine
