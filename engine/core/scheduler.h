// Timers keyed by (node, name). Each frame, timers fire in the order they were scheduled;
// a timer whose node is not on stage waits (its time does not advance). Scheduling and
// unscheduling from inside a callback is safe: changes take effect at once. A timer
// scheduled during a frame (from input or another callback) starts counting on the next
// frame, so a delay of d fires d seconds after the moment it was asked for. A frame's tick walks
// the list in place (no copy) and each node's timers are indexed, so the cost per timer does not
// grow with the number of timers. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/per_node_list.h"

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
    void beginFrame() { inFrame_ = true; }
    void endFrame();
    void tick(double dt);
    void clear();

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        bool once;
        double delay;
        double elapsed = 0;
        bool retired = false;  // cancelled, or fired once
        bool fresh = false;    // scheduled during the current frame
    };
    PerNodeList<Timer> timers_;
    bool inFrame_ = false;
    bool ticking_ = false;
};

}  // namespace engine
