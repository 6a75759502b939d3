#include "game.hpp"

namespace game {

Game::~Game() {
    // Reverse order of making, as statics would go: a later part may refer to an earlier one.
    while (!parts_.empty()) parts_.pop_back();
}

Game& of(eng::Engine& engine) {
    // The game is the only program that sets the engine's program state.
    if (auto* state = engine.programState()) return *static_cast<Game*>(state);
    auto made = std::make_unique<Game>();
    Game& game = *made;
    engine.setProgramState(std::move(made));
    return game;
}

Game& current() { return of(eng::current()); }

}  // namespace game
