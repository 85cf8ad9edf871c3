/*
 * Keeps the latest stop signal's number in one flag, written by the handler and read through
 * stopSignal(). The flag stays 0 until catchStopSignals() has run and a signal has come.
 */
#include "frontends/salon/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace {
volatile std::sig_atomic_t g_stop = 0;

extern "C" void noteStop(int signal) {
    g_stop = signal;
}
}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes resume; the next signal takes the default way out.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int stopSignal() {
    return g_stop;
}

// SIGINT (2) gives 130 and SIGTERM (15) gives 143, as shells report them.
int stopStatus(int signal) {
    return 128 + signal;
}

std::string stopSignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "signal " + std::to_string(signal);
}
