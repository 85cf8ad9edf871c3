#include "frontends/salon/window_frontend.h"

#include <cstdio>

#include "frontends/salon/headless_driver.h"

int runWindow(const Options& options) {
    // No window yet: fall back to the headless demo so the play command always works.
    std::fprintf(stderr, "salon: the window is not available in this build; running the headless demo\n");
    Options o = options;
    o.headless = true;
    return runHeadless(o);
}
