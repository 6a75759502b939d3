#pragma once
// The block manager: builds and runs the stack of one play (sets, blocks, stones, the hill), knocks
// blocks away, and holds the state that the hero watch and the witch share. One per program; the
// stage re-initialises it for every play.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/component/block/block.hpp"
#include "app/component/block/hero.hpp"
#include "app/component/block/witch.hpp"
#include "eng/object.hpp"
#include "eng/timer.hpp"
#include "eng/transition.hpp"

namespace app::component::block::manager {

struct State {
    int ngId = 999;          ///< no block in a layout; a taken or forbidden cell while generating
    double xOffset = 30;     ///< x of grid column 1
    double yOffset = 120;    ///< y of the first row of set 0
    double setHeight = 144;  ///< four rows of 36
    double movedY = 0;       ///< scroll tally, lowered by every distance the hero watch scrolls
    bool canSuccess = false; ///< a hero part has touched the hill
    bool shownPanel = false; ///< a continue has been offered in this play
    bool paused = false;     ///< the pause panel is up: the hero watch samples nothing
    bool ended = false;      ///< "success" or "failure" has come: blocks take no more taps
    /// Blocks and stones of this play in creation order; entries of removed blocks are dropped.
    std::vector<std::weak_ptr<Block>> blockList;
    std::string mode;            ///< "level", "timeattack" or "challenge"
    std::optional<int> level;    ///< the level number in mode "level", none otherwise
    std::vector<int> templateList;  ///< template numbers of the sets still to build, next first
    std::weak_ptr<Hero> grumbo;
    std::weak_ptr<Witch> witch;
    eng::TransitionId witchTransId = eng::noTransition;  ///< the witch's pending start move
    eng::TimerId timerId = eng::noTimer;                 ///< the hero watch
    std::weak_ptr<Ground> bottom;    ///< the hill
    std::weak_ptr<Ground> progress;  ///< the progress mark
};

/// The manager's state. Also makes sure the "complete-video" observer is registered on the
/// current engine's bus (once per engine).
State& state();
/// Back to a fresh program: default state, no hooks, the observer registered anew on next use.
void reset();

/// The play stands still (the pause panel is up): the hero watch skips its ticks and the sweat
/// stops; resumePlay lets it go on. Each writes a trace line ("pause", "resume") when it changes.
void pausePlay();
void resumePlay();

/// Resets the state for a new play (a running hero watch is cancelled; the previous hero and
/// witch are forgotten, not removed) and copies the template list of the level, or of the time
/// attack, to be consumed set by set. `level` counts only in mode "level".
void init(const std::string& mode, std::optional<int> level = std::nullopt);

struct SetArgs {
    eng::Group& group;      ///< stack layer
    eng::Group& backGroup;  ///< where knocked blocks go
    int setId = 1;          ///< from 1
    int blockKinds = 1;     ///< random sets draw kinds 1..blockKinds
};
/// Builds one set: the next entry of templateList names its template (0 or none: random).
void createSet(const SetArgs& args);

/// Cell i of a set (1..32) holds the kind anchored there, or ngId.
using Layout = std::array<int, 33>;
/// Consumes the next template entry and returns the layout of the set it asks for.
Layout nextLayout(int blockKinds);
/// A random layout: every usable cell filled with kinds 1..blockKinds, no holes, no wraps.
Layout randomLayout(int blockKinds);
/// Centre of cell i (1..32) of set s, with the current scroll tally.
double cellX(int cell);
double cellY(int cell, int setId);

struct CreateArgs {
    int id = 1;                          ///< block kind
    eng::Group& group;
    eng::Group* backGroup = nullptr;     ///< none: a knocked block stays in its group
    double x = 0, y = 0;                 ///< anchor cell centre
    std::optional<int> setId;            ///< sets 1..3 fade in
};
/// Creates one block (or stone) with its body, its "up" observer and, unless a stone, its touch.
BlockPtr create(const CreateArgs& args);

/// Creates the hill below set setId - 1, stores it in `bottom` and returns it.
GroundPtr createBottom(eng::Group& group, int setId);
/// Drops a stone (kind 48 or 49) from above the screen at a random x.
BlockPtr addStone(eng::Group& group);
/// The progress mark at `percent` of `height` below the top; nothing for a percent of 0 or 1.
GroundPtr createProgress(eng::Group& group, double height, double percent);

/// Moves an object up by the distance.
void moveUp(eng::DisplayObject& object, double distance);
/// Blocks below this y have fallen off the stack and out of sight.
inline constexpr double CLEAN_BELOW_Y = 1000;
/// Removes blocks that have fallen below y 1000 and forgets the entries of removed blocks.
void cleanBlocks();
/// Cancels the hero watch if it runs and clears timerId.
void cancelTimer();

struct StarArgs {
    eng::Group& group;  ///< block layer
    bool isHard = false;
    std::vector<int> starList;  ///< accepted; no rule reads it
    int charId = 1;
};
/// Creates the hero at (160, 180), makes it follow the scrolling and starts the hero watch.
HeroPtr createStar(const StarArgs& args);

/// Creates the witch in the group at (160, 100) and stores it in `witch`.
std::shared_ptr<Witch> createWitch(eng::Group& group);
/// Hangs the hero from the witch and lifts the witch to the hero's startY over 600 ms.
void startGrumbo();
/// As startGrumbo; once the move ends the witch (and the hero on its rope) sways sideways.
void startTutorialGrumbo(eng::Group& group);
/// Cancels the start move and, while the hero hangs, drops it and moves the witch back up.
void releaseGrumbo();

/// Makes the hero of a play. Tests may replace it; the default builds the player's hero.
using HeroFactory = std::function<HeroPtr(eng::Group& group, int charId, bool isHard)>;
void setHeroFactory(HeroFactory factory);

/// Offers a continue after a fall (the continue panel). Without one a trace line
/// {"kind":"continue-offer"} records the offer and the watch stays paused.
using ContinueOffer = std::function<void(eng::Group& group, int level, std::string mode, eng::TimerId watch)>;
void setContinueOffer(ContinueOffer offer);

}  // namespace app::component::block::manager
