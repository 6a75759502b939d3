#pragma once
// The game's state for one engine. Every module keeps what it remembers (the block manager's
// stack, the ad cover, the sound models, the database handle, the globals...) in a
// part of the Game rather than in statics of its own, so a fresh engine is a fresh game and
// nothing needs resetting. The Game is made by the game's first use of an engine (start() or any
// module a test calls) and destroyed with that engine.
//
// A module's part is a type private to the module's .cpp, default-constructed on first use:
//     struct State { ... };
//     State& state() { return game::part<State>(); }
#include <memory>
#include <typeindex>
#include <vector>

#include "eng/engine.hpp"

namespace game {

class Game final : public eng::ProgramState {
public:
    Game() = default;
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The part of type Part, made on first use; it lives as long as the Game.
    template <typename Part>
    Part& part() {
        const std::type_index type(typeid(Part));
        for (const Entry& e : parts_)
            if (e.type == type) return *static_cast<Part*>(e.object.get());
        // Made before it is listed: a part's constructor may ask for other parts.
        auto made = std::unique_ptr<void, void (*)(void*)>(new Part(), [](void* p) { delete static_cast<Part*>(p); });
        Part& ref = *static_cast<Part*>(made.get());
        parts_.push_back({type, std::move(made)});
        return ref;
    }

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    std::vector<Entry> parts_;  // in the order made; destroyed in reverse
};

/// Whether an engine runs, and with it a game (a module's reset has nothing to do otherwise).
inline bool running() { return eng::hasCurrent(); }

/// The game of this engine, made on first use.
Game& of(eng::Engine& engine);
/// The game of the current engine (eng::current()).
Game& current();

/// A part of the current engine's game.
template <typename Part>
Part& part() {
    return current().part<Part>();
}

}  // namespace game
