#pragma once
// The hardware back key (Escape on the desktop). Only the release counts and it is always taken,
// so the system never leaves the game behind the player's back.

namespace app::common::backkey {

/// Starts listening to keys on the current engine.
void listen();
/// What one release of the back key does: nothing while the screen is leaving; with a panel open,
/// what the topmost panel's close button does (nothing for one without); otherwise leaves the
/// level select for the top screen, or asks before quitting on the top screen; nothing elsewhere.
void onRelease();

}  // namespace app::common::backkey
