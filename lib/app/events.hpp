#pragma once
// Every event the game's components exchange over the bus, with its arguments.

namespace app::events {

// The play.
inline constexpr const char* UP = "up";                      ///< (distance > 0): everything scrolls up
inline constexpr const char* ADD_SET = "add-set";            ///< (): insert the next set
inline constexpr const char* GET_SCORE = "get-score";        ///< (points, cells): a block was knocked away
inline constexpr const char* PINCH = "pinch";                ///< (): the hero leans out at an edge
inline constexpr const char* FAILURE = "failure";            ///< (): the play is lost
inline constexpr const char* SUCCESS = "success";            ///< (): the hero rests on the ground
inline constexpr const char* TAP_SCREEN = "tap-screen";      ///< (): a tap on the stage background
inline constexpr const char* RESCUE = "rescue";              ///< (): the witch starts a rescue
inline constexpr const char* RESCUED = "rescued";            ///< (): the rescue's hold ended
inline constexpr const char* COMPLETE_VIDEO = "complete-video";  ///< (): the rewarded video finished

// The screens.
inline constexpr const char* SELECT_MODE = "select-mode";    ///< (): an open mode was chosen on the dial
inline constexpr const char* UP_BUTTON = "up-button";        ///< (): draw the dial above the character
inline constexpr const char* UP_CENTER = "up-center";        ///< (): draw the character above the dial
inline constexpr const char* SHOW_HOME = "show-home";        ///< (): top screen pieces to their places
inline constexpr const char* SCROLL_VIEW = "scroll-view";    ///< (fraction 0..1): level list scrolled
inline constexpr const char* SCROLL_BAR = "scroll-bar";      ///< (fraction): a touch on the scroll track
inline constexpr const char* OBSERVE_PURCHASE = "observe-purchase";  ///< (character id 1..4)
inline constexpr const char* TUTORIAL_OK = "TUTORIAL_OK";    ///< (): OK on the tutorial panel
inline constexpr const char* SHOW_PANEL = "SHOW_PANEL";
inline constexpr const char* CLOSE_PANEL = "CLOSE_PANEL";
inline constexpr const char* READY_PANEL = "READY_PANEL";

}  // namespace app::events
