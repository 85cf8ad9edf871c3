#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace engine {

Action* ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    Action* raw = action.get();
    action->startWithTarget(target);
    auto entry = std::make_shared<Entry>(Entry{target, std::move(action)});
    entry->fresh = inFrame_;
    entries_.push_back(std::move(entry));
    return raw;
}

void ActionManager::remove(Action* action) {
    for (auto& e : entries_) {
        if (!e->done && e->action.get() == action) {
            e->done = true;
            e->action->stop();
        }
    }
}

void ActionManager::removeAll(Node* target) {
    for (auto& e : entries_) {
        if (!e->done && e->target == target) {
            e->done = true;
            e->action->stop();
        }
    }
}

int ActionManager::count(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const auto& e) { return !e->done && e->target == target; }));
}

void ActionManager::endFrame() {
    inFrame_ = false;
    for (auto& e : entries_) e->fresh = false;
}

void ActionManager::tick(double dt) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        if (e->done || e->fresh || !e->target->isRunning()) continue;
        e->action->step(dt);
        if (e->action->isDone()) e->done = true;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->done; }),
                   entries_.end());
}

}  // namespace engine
