/*
 * Keeps running actions in one list indexed by node. add() starts an action at once and files it,
 * tick() steps it until it reports done, and removal stops it as its entry is retired.
 */
#include "engine/core/action_manager.h"

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

Action* ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    Action* raw = action.get();
    action->startWithTarget(target);
    entries_.add(Entry{0, target, std::move(action), false}, raw);
    return raw;
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    // The target read from the action narrows the search to one node's entries, so the pointer
    // must still refer to a live action.
    entries_.retireWhere(
        action->getTarget(), [&](const Action* a) { return a == action; },
        [](Entry& e) { e.action->stop(); });
}

void ActionManager::removeAll(Node* target) {
    entries_.retireWhere(
        target, [](const Action*) { return true; }, [](Entry& e) { e.action->stop(); });
}

int ActionManager::count(const Node* target) const {
    return int(entries_.countOf(target));
}

void ActionManager::tick(double dt) {
    // Actions started by a step wait for the next frame; a step may stop any action, its own too.
    entries_.walk(
        [&](Entry& e) {
            // Returning false keeps the entry without passing on dt, so a waiting action later
            // continues where it was.
            if (!e.target->isRunning()) return false;
            e.action->step(dt);
            return e.action->isDone();
        },
        [](const Entry& e) {
            __builtin_prefetch(e.target);
            __builtin_prefetch(e.action.get());
        });
}

void ActionManager::clear() {
    entries_.clear();
}

}  // namespace engine
