// Runs the actions of every node. Each frame, actions step in the order they were started;
// an action of a node that is not on stage waits. Stopping actions (even the running one)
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
    void tick(double dt);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Node* target;
        std::unique_ptr<Action> action;
        bool done = false;
        bool fresh = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
