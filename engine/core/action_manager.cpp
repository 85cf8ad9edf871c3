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
    auto entry = std::make_unique<Entry>(Entry{target, std::move(action)});
    entry->fresh = inFrame_;
    if (entry->fresh) freshEntries_.push_back(entry.get());
    PerTarget& index = byTarget_[target];
    index.entries.push_back(entry.get());
    ++index.running;
    entries_.push_back(std::move(entry));
    return raw;
}

void ActionManager::finish(Entry& e) {
    if (e.done) return;
    e.done = true;
    finishedTargets_.push_back(e.target);
    auto it = byTarget_.find(e.target);
    if (it != byTarget_.end()) --it->second.running;
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    auto it = byTarget_.find(action->getTarget());
    if (it == byTarget_.end()) return;
    for (Entry* e : it->second.entries) {
        if (!e->done && e->action.get() == action) {
            finish(*e);
            e->action->stop();
        }
    }
}

void ActionManager::removeAll(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // A stop may start or stop other actions; walk by index over what was there.
    for (size_t i = 0, n = it->second.entries.size(); i < n; ++i) {
        Entry* e = byTarget_[target].entries[i];
        if (e->done) continue;
        finish(*e);
        e->action->stop();
    }
}

int ActionManager::count(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : it->second.running;
}

void ActionManager::endFrame() {
    inFrame_ = false;
    for (Entry* e : freshEntries_) e->fresh = false;
    freshEntries_.clear();
}

void ActionManager::tick(double dt) {
    // Actions started by a step land at the end and are fresh: only the first n step now.
    ticking_ = true;
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.done || e.fresh || !e.target->isRunning()) continue;
        e.action->step(dt);
        if (e.action->isDone()) finish(e);
    }
    ticking_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (finishedTargets_.empty() || ticking_) return;
    auto isDone = [](const Entry* e) { return e->done; };
    for (const Node* target : finishedTargets_) {
        auto it = byTarget_.find(target);
        if (it == byTarget_.end()) continue;
        std::erase_if(it->second.entries, isDone);
        if (it->second.entries.empty()) byTarget_.erase(it);
    }
    finishedTargets_.clear();
    std::erase_if(freshEntries_, isDone);
    std::erase_if(entries_, [](const auto& e) { return e->done; });
}

void ActionManager::clear() {
    if (ticking_) {
        // Called from an action's step: the entries go at the end of this tick.
        for (auto& e : entries_) finish(*e);
        return;
    }
    entries_.clear();
    byTarget_.clear();
    freshEntries_.clear();
    finishedTargets_.clear();
}

}  // namespace engine
