#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

Action* ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    Action* raw = action.get();
    action->startWithTarget(target);
    entries_.add(std::make_unique<Entry>(Entry{target, std::move(action)}), inFrame_);
    return raw;
}

void ActionManager::finish(Entry& e) { entries_.retire(e); }

void ActionManager::remove(Action* action) {
    if (!action) return;
    const std::vector<Entry*>* list = entries_.of(action->getTarget());
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        Entry* e = (*list)[i];
        if (e->action.get() == action && entries_.retire(*e)) e->action->stop();
    }
}

void ActionManager::removeAll(Node* target) {
    const std::vector<Entry*>* list = entries_.of(target);
    if (!list) return;
    // A stop may start other actions on the node: only those there now are stopped.
    for (size_t i = 0, n = list->size(); i < n; ++i) {
        Entry* e = (*list)[i];
        if (entries_.retire(*e)) e->action->stop();
    }
}

int ActionManager::count(const Node* target) const {
    const std::vector<Entry*>* list = entries_.of(target);
    if (!list) return 0;
    return int(std::count_if(list->begin(), list->end(), [](const Entry* e) { return !e->retired; }));
}

void ActionManager::endFrame() {
    inFrame_ = false;
    entries_.endFrame();
}

void ActionManager::tick(double dt) {
    // Actions started by a step land at the end and are fresh: only the first n step now.
    ticking_ = true;
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = entries_[i];
        if (e.retired || e.fresh || !e.target->isRunning()) continue;
        e.action->step(dt);
        if (e.action->isDone()) finish(e);
    }
    ticking_ = false;
    entries_.sweep();
}

void ActionManager::clear() {
    if (ticking_) {
        // Called from an action's step: the entries go at the end of this tick.
        for (size_t i = 0; i < entries_.size(); ++i) finish(entries_[i]);
        return;
    }
    entries_.clear();
}

}  // namespace engine
