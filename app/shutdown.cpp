#include "shutdown.hpp"

#include <csignal>

#include "eng/backend.hpp"
#include "eng/timer.hpp"

namespace app {
namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void noteSignal(int) { signalled = 1; }

}  // namespace

void quitOnSignals(eng::Engine& engine) {
    signalled = 0;
    std::signal(SIGHUP, noteSignal);
    if (engine.backend().isHeadless()) {
        std::signal(SIGTERM, noteSignal);
        std::signal(SIGINT, noteSignal);
    }
    engine.timers().performWithDelay(
        100,
        [&engine](const eng::TimerEvent&) {
            if (signalled) engine.requestQuit();
        },
        0);
}

}  // namespace app
