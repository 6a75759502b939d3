#pragma once
// --autoplay: the game headless, played by the bot.
#include "eng/engine.hpp"
#include "options.hpp"

namespace app {

/// Checks the bot's part of the command line; empty when good, else one line saying why not.
std::string checkAutoplay(const Options& options);
/// Runs the bot on a fresh headless engine; the exit status of the binary.
int runAutoplay(const Options& options, eng::EngineConfig config);

}  // namespace app
