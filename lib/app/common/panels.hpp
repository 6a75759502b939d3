#pragma once
// Every panel the game opens, listed per screen from the bottom up. A panel belongs to the screen
// it was opened in: when a scene change starts, every listed panel closes at once, so none rides
// over the next screen. The back key acts on the topmost (as its close, OK or decline button
// would); a button that opens a panel opens at most one of its kind.
#include <functional>
#include <string>
#include <string_view>

#include "eng/object.hpp"

namespace app::common::panels {

/// Whether a panel of that kind may open now: none of it is open and the screen is not leaving.
bool mayOpen(std::string_view kind);
/// Lists an open panel of the current screen and writes a trace line {"kind":"panel","name":kind,
/// "op":"open","scene":...}. back: what the back key does to it (empty: the key does nothing
/// while it is on top). dismiss: how leaving the screen closes it (empty: it is removed).
/// The entry goes when the object is removed, with an "op":"close" line.
void opened(const eng::ObjectPtr& panel, std::string kind, std::function<void()> back = {},
            std::function<void()> dismiss = {});
/// True while a listed panel is open.
bool anyOpen();
/// How many panels of that kind are open.
int count(std::string_view kind);
/// The back key with a panel open: the topmost panel's back action, if it has one.
void backOnTop();
/// Closes every listed panel at once (a scene change is starting).
void closeAll();

}  // namespace app::common::panels
