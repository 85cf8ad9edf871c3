/*
 * Reduces a run's event log to its scene changes, counting a fade once, at its start, and finds
 * the nth arrival at a screen in that same list, so both readers agree on when a screen begins.
 */
#include "tests/game/menus/menu_trace.h"

#include <gtest/gtest.h>

std::vector<SceneChange> sceneChanges(const SalonRun& run) {
    std::vector<SceneChange> changes;
    bool fading = false;  // a fade's own scene event ends it and is no change of its own
    for (const Json& e : run.events) {
        std::string type = e.value("type", "");
        if (type == "transition") {
            changes.push_back({e["t"].get<double>(), e["to"].get<std::string>(), true});
            fading = true;
        } else if (type == "scene") {
            if (!fading) changes.push_back({e["t"].get<double>(), e["class"].get<std::string>(), false});
            fading = false;
        }
    }
    return changes;
}

double screenStart(const SalonRun& run, const std::string& cls, size_t nth) {
    std::vector<double> starts;
    for (const SceneChange& c : sceneChanges(run))
        if (c.to == cls) starts.push_back(c.t);
    EXPECT_LT(nth, starts.size()) << "no start " << nth << " of " << cls;
    // The expectation above does not stop the test, so a missing visit yields -1 here instead of a
    // read past the end.
    return nth < starts.size() ? starts[nth] : -1;
}
