#include "platform/desktop/termination.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t gRequested = 0;

extern "C" void OnTermination(int /*signal*/) {
    gRequested = 1;
}

}  // namespace

void CatchTermination() {
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    // Slow calls are interrupted, so that a sleeping loop wakes up.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TerminationRequested() {
    return gRequested != 0;
}

void ClearTermination() {
    gRequested = 0;
}

}  // namespace platform
