// Runs the actions of every node. Each frame, actions step in the order they were started;
// an action of a node that is not on stage waits. An action started during a frame (from
// input or a callback) takes its first step on the next frame, so it ends its duration
// after the moment it was started. Stopping actions (even the running one)
// from inside an action's callback is safe: the action object lives until its step ends.
// A frame's tick walks the list in place (no copy), and each node's actions are indexed, so
// the cost per action does not grow with the number of actions. Main thread only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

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
    void beginFrame() { inFrame_ = true; }
    void endFrame();
    void tick(double dt);
    void clear();

private:
    struct Entry {
        Node* target;
        std::unique_ptr<Action> action;
        bool done = false;
        bool fresh = false;  // started during the current frame
    };
    struct PerTarget {
        std::vector<Entry*> entries;  // in order of starting, done ones included until swept
        int running = 0;
    };
    void finish(Entry& e);
    // Drops finished entries from the list and the index.
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, PerTarget> byTarget_;
    std::vector<Entry*> freshEntries_;
    std::vector<const Node*> finishedTargets_;  // targets with done entries to sweep (repeats allowed)
    bool inFrame_ = false;
    bool ticking_ = false;
};

}  // namespace engine
