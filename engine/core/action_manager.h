// Runs the actions of every node. Each frame, actions step in the order they were started;
// an action of a node that is not on stage waits. An action started during a frame (from
// input or a callback) takes its first step on the next frame, so it ends its duration
// after the moment it was started. Stopping actions (even the running one)
// from inside an action's callback is safe: the action object lives until its step ends.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    Action* add(Node* target, std::unique_ptr<Action> action);
    void remove(Action* action);
    void removeAll(Node* target);
    int count(const Node* target) const;
    // Marks the span of a frame: actions started inside it skip its tick.
    void beginFrame() { inFrame_ = true; }
    void endFrame();
    void tick(double dt);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Node* target;
        std::unique_ptr<Action> action;
        bool done = false;
        bool fresh = false;  // started during the current frame
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    bool inFrame_ = false;
};

}  // namespace engine
