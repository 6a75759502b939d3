#pragma once
// What the engine is told about the game before it starts: the window title, the name of the
// picture the share sheet saves, and the game's font names with the files that stand in for them.
namespace eng {
struct EngineConfig;
}

namespace game {

/// Fills in the game's part of an engine config; everything else is left as it was.
void configureEngine(eng::EngineConfig& config);

}  // namespace game
