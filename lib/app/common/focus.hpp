#pragma once
// The app losing focus or going to the background, as phone games take it: the sound pauses
// until the player is back, and a running play opens its pause panel so that it waits for them.

namespace app::common::focus {

/// Starts listening for the "focus" key on the current engine (down: away, up: back).
void listen();
/// What going away (focused false) or coming back does.
void onFocus(bool focused);

}  // namespace app::common::focus
