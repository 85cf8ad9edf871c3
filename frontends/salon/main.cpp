// salon: plays the game in a window, or headless from a driver script.
#include <cstdio>

#include "frontends/host/options.h"
#include "frontends/salon/headless_driver.h"
#include "frontends/salon/stop_signals.h"
#include "frontends/salon/window_frontend.h"

int main(int argc, char** argv) {
    std::string error;
    // Wrong options and an unusable asset directory both end with status 2, before any data
    // directory is chosen or front end started.
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "salon: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    // Answered before the asset check, so help works without the game's assets.
    if (options->help) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    if (options->assets.empty()) options->assets = defaultAssetDirectory(argv[0]);
    std::string warning;
    if (!checkAssetDirectory(options->assets, error, warning)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    if (!warning.empty()) std::fprintf(stderr, "salon: warning: %s\n", warning.c_str());
    if (options->data.empty()) options->data = options->headless ? "salon-data" : defaultDataDirectory();
    // Installed before the window front end is built: a signal during launch is noted, and the
    // first frame check then ends the run.
    catchStopSignals();
    if (options->headless) return runHeadless(*options);
    return runWindow(*options);
}
