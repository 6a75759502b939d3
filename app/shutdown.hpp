#pragma once
// Ending the game without losing what it holds in memory: a polite signal ends the loop like the
// window's close button, and the database is closed on the way out.
#include "eng/engine.hpp"

namespace app {

/// Turns SIGTERM, SIGINT and SIGHUP into a quit request seen within a tenth of a second. A window
/// leaves SIGTERM and SIGINT to SDL, which turns them into its own quit event.
void quitOnSignals(eng::Engine& engine);

}  // namespace app
