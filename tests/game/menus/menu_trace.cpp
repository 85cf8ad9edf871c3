/*
 * Finds when a screen started in a run's events, so that tests can time things from that moment.
 */
#include "tests/game/menus/menu_trace.h"

#include <gtest/gtest.h>

#include <vector>

double screenStart(const SalonRun& run, const std::string& cls, size_t nth) {
    std::vector<double> starts;
    // Set while a fade to the screen awaits its scene event. That event then clears it instead of
    // counting the same start twice.
    double lastFade = -1;
    for (const Json& e : run.events) {
        std::string type = e.value("type", "");
        if (type == "transition" && e["to"] == cls) {
            starts.push_back(e["t"].get<double>());
            lastFade = starts.back();
        } else if (type == "scene" && e["class"] == cls && lastFade < 0) {
            starts.push_back(e["t"].get<double>());
        } else if (type == "scene") {
            lastFade = -1;
        }
    }
    EXPECT_LT(nth, starts.size()) << "no start " << nth << " of " << cls;
    return nth < starts.size() ? starts[nth] : -1;
}
