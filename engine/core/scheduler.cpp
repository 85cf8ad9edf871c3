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
    auto t = std::make_unique<Timer>(Timer{target, key, std::move(fn), interval, once, delay});
    t->fresh = inFrame_;
    if (t->fresh) freshTimers_.push_back(t.get());
    byTarget_[target].push_back(t.get());
    timers_.push_back(std::move(t));
}

void Scheduler::cancel(Timer& t) {
    if (t.cancelled) return;
    t.cancelled = true;
    cancelledTargets_.push_back(t.target);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Timer* t : it->second)
        if (t->key == key) cancel(*t);
}

void Scheduler::unscheduleAll(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Timer* t : it->second) cancel(*t);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Timer* t) { return !t->cancelled && t->key == key; });
}

void Scheduler::endFrame() {
    inFrame_ = false;
    for (Timer* t : freshTimers_) t->fresh = false;
    freshTimers_.clear();
}

void Scheduler::tick(double dt) {
    // Callbacks may add timers (they land at the end, fresh) or cancel any: only the first n
    // run now, and nothing is removed until the walk is over.
    ticking_ = true;
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer& t = *timers_[i];
        if (t.cancelled || t.fresh || !t.target->isRunning()) continue;
        t.elapsed += dt;
        if (t.once) {
            if (t.elapsed + kTimeEpsilon >= t.delay) {
                cancel(t);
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
    sweep();
}

void Scheduler::sweep() {
    if (cancelledTargets_.empty() || ticking_) return;
    auto isCancelled = [](const Timer* t) { return t->cancelled; };
    for (const Node* target : cancelledTargets_) {
        auto it = byTarget_.find(target);
        if (it == byTarget_.end()) continue;
        std::erase_if(it->second, isCancelled);
        if (it->second.empty()) byTarget_.erase(it);
    }
    cancelledTargets_.clear();
    std::erase_if(freshTimers_, isCancelled);
    std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

void Scheduler::clear() {
    if (ticking_) {
        // Called from a timer's callback: the timers go at the end of this tick.
        for (auto& t : timers_) cancel(*t);
        return;
    }
    timers_.clear();
    byTarget_.clear();
    freshTimers_.clear();
    cancelledTargets_.clear();
}

}  // namespace engine
