// Timers keyed by (node, name). Each frame, timers fire in the order they were scheduled;
// a timer whose node is not on stage waits (its time does not advance). Scheduling and
// unscheduling from inside a timer callback is safe: changes take effect at once, and a
// timer added during a tick first runs on the next frame. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    // interval 0 = every frame; repeat false = fire once after `delay`.
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn, double interval,
                  bool once, double delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    void tick(double dt);
    void clear() { timers_.clear(); }

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        bool once;
        double delay;
        double elapsed = 0;
        bool cancelled = false;
        bool fresh = true;  // added during the current tick
    };
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace engine
