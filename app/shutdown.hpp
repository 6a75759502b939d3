#pragma once
// Ending the game without losing what it holds in memory: a polite signal ends the loop like the
// window's close button, and the database is closed on the way out.
#include "eng/engine.hpp"

namespace app {

/// Notes SIGHUP, and headless also SIGTERM and SIGINT, from now on. Called before the engine is
/// made, so that a signal during start-up is remembered rather than lost to SDL's own handler.
/// A window leaves SIGTERM and SIGINT to SDL, which turns them into its own quit event.
void noteQuitSignals(bool headless);

/// Turns a noted signal, also one that came before this call, into a quit request seen within a
/// tenth of a second.
void quitOnSignals(eng::Engine& engine);

}  // namespace app
