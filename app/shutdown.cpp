/*
 * Carries a signal into the game loop: the handler sets a flag, and a repeating timer reads it and
 * asks the engine to quit.
 */
#include "shutdown.hpp"

#include <csignal>

#include "eng/backend.hpp"
#include "eng/timer.hpp"

namespace app {
namespace {

volatile std::sig_atomic_t signalled = 0;

// Does no more than set the flag, since little else is allowed inside a signal handler.
extern "C" void noteSignal(int) { signalled = 1; }

}  // namespace

void noteQuitSignals(bool headless) {
    signalled = 0;
    std::signal(SIGHUP, noteSignal);
    if (headless) {
        std::signal(SIGTERM, noteSignal);
        std::signal(SIGINT, noteSignal);
    }
}

void quitOnSignals(eng::Engine& engine) {
    engine.timers().performWithDelay(
        100,
        [&engine](const eng::TimerEvent&) {
            if (signalled) engine.requestQuit();
        },
        0);
}

}  // namespace app
