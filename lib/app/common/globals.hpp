#pragma once
// The little state every module reads: screen sizes, the cache record, the dial's transitions,
// the panel stack and the server's base URL. Set once at start-up, lives for the whole run.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "eng/object.hpp"
#include "eng/transition.hpp"

namespace app::common {

/// A panel that the back key can close: it fades out and takes itself off the stack.
struct StackedPanel {
    eng::WeakObject object;
    std::function<void()> fadeOut;
};

/// An open panel of the current screen (see panels.hpp). Every panel of the game is listed,
/// from the bottom up; leaving the screen closes them all.
struct OpenPanel {
    eng::WeakObject object;
    std::string kind;                ///< "setting", "collection", "pause", ...
    std::string scene;               ///< the screen it was opened in
    std::function<void()> back;      ///< what the back key does to it; empty: nothing
    std::function<void()> dismiss;   ///< how leaving the screen closes it at once
};

struct AppStatus {
    int status = 0;  ///< the server's application status; 0 is normal
};

struct Cache {
    bool isHard = false;  ///< level select plays and reads the hard variant (nothing sets it)
    AppStatus app;
    nlohmann::json user;        ///< the login answer's "user" object; null before a login
    std::string mode;           ///< the version sheet's "mode" of its first data row
    std::optional<double> version;  ///< that row's "version"; empty when it is not a number
    bool isAm = false;          ///< this build is newer than the store's (under review)
    /// The master sheet: each row (column name to text) under its "name".
    std::map<std::string, std::map<std::string, std::string>> master;
};

struct Globals {
    double deviceW = 320, deviceH = 480;  ///< visible width/height in content units
    double screenW = 320, screenH = 480;
    double centerX = 160, centerY = 240;
    std::string domain;   ///< the game server's base URL, ending in "/"
    bool DEBUG = false;
    bool cacheCreated = false;
    Cache cache;
    std::vector<eng::TransitionId> transList;
    std::vector<StackedPanel> panelStack;
    std::vector<OpenPanel> openPanels;
    /// The scene entry (SceneManager::entries) whose screen has started to leave, if any.
    std::optional<unsigned> leavingEntry;
    eng::WeakObject leavingCover;  ///< swallows touches from a departure to the scene change
    eng::WeakObject loading;  ///< the loading panel until the first scene is entered
};

Globals& globals();
/// Back to a fresh run (for tests).
void resetGlobals();

/// Pushes a back-closable panel; removePanel takes it off again (by object, harmless when absent).
void pushPanel(StackedPanel panel);
void removePanel(const eng::DisplayObject* object);

}  // namespace app::common
