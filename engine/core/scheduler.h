// Timers keyed by (node, name). Each frame, timers fire in the order they were scheduled;
// a timer whose node is not on stage waits (its time does not advance). Scheduling and
// unscheduling from inside a callback is safe: changes take effect at once. A timer
// scheduled during a frame (from input or another callback) starts counting on the next
// frame, so a delay of d fires d seconds after the moment it was asked for. The timers lie side by
// side in one array in firing order, which a frame's tick walks in place (no copy, no allocation);
// their keys are kept apart in a per-node index, so the cost per timer does not grow with the
// number of timers. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/detail/per_node_list.h"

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

    // Marks the span of a frame: timers scheduled inside it skip its tick.
    void beginFrame() { timers_.beginFrame(); }
    void endFrame() { timers_.endFrame(); }
    void tick(double dt);
    void clear();

private:
    // Only what a tick reads (72 bytes): the key lives in the list's index.
    struct Timer {
        uint64_t id;
        Node* target;
        std::function<void(float)> fn;
        double wait;  // a one-shot timer's delay, a periodic timer's interval (0: every frame)
        double elapsed;
        bool once;
        bool retired;  // cancelled, or fired once
    };
    PerNodeList<Timer, std::string> timers_;
};

}  // namespace engine
