// Runs the actions of every node. Each frame, actions step in the order they were started;
// an action of a node that is not on stage waits. An action started during a frame (from
// input or a callback) takes its first step on the next frame, so it ends its duration
// after the moment it was started. Stopping actions (even the running one)
// from inside an action's callback is safe: the action object lives until its step ends.
// The entries lie side by side in one array in stepping order, which a frame's tick walks in place
// (no copy, no allocation), and each node's actions are indexed, so the cost per action does not
// grow with the number of actions. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/detail/per_node_list.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    Action* add(Node* target, std::unique_ptr<Action> action);
    void remove(Action* action);
    void removeAll(Node* target);
    int count(const Node* target) const;
    // Marks the span of a frame: actions started inside it skip its tick.
    void beginFrame() { entries_.beginFrame(); }
    void endFrame() { entries_.endFrame(); }
    void tick(double dt);
    void clear();

private:
    struct Entry {
        uint64_t id;
        Node* target;
        std::unique_ptr<Action> action;
        bool retired;  // done or stopped
    };
    PerNodeList<Entry, const Action*> entries_;  // found by the action
};

}  // namespace engine
