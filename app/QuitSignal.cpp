#include "app/QuitSignal.h"

#include <unistd.h>

#include <csignal>

namespace {
// Written only by the handler, read by the frame loop: a lock-free flag is all a signal handler
// may touch.
volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int sig) {
    if (signalled) _exit(128 + sig);  // asked twice: the player means now
    signalled = sig;
}
}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking wait wakes up and the loop sees the flag
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled() { return signalled != 0; }
