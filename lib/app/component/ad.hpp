#pragma once
// The game's single door to advertising: the rewarded video that pays for a continue, and the
// hand-over points between a play and the next scene.
#include <functional>

namespace app::component::ad {

/// On a phone, registers the component's listener with the video ad network of the current
/// engine; in the desktop simulator nothing is registered. A second call does nothing.
void load();
/// Forgets a pending video, its cover and its callback (for tests and a new engine).
void reset();

/// Marks where a finished or abandoned play hands over to another scene: shows nothing and runs
/// the callback, when one is given, before returning.
void show(const std::function<void()>& callback);

/// The rewarded video. In the simulator the callback runs before this returns and nothing is
/// shown. On a phone: covers the screen with the loading panel (no background), silences the
/// sweat blip and the music, and asks the network for one video; the first event the network
/// reports afterwards, whatever it says, lifts the cover, runs the callback once and brings the
/// music back if it was on. The music switch itself is never written: a process that ends during
/// the video starts the next time with the player's setting. A second request while one waits
/// replaces its callback. A network that stays silent for VIDEO_TIMEOUT_MS counts as declined:
/// the cover goes, the music comes back and onTimeout runs instead of the callback; a report
/// after that changes nothing.
void showVideoReward(std::function<void()> callback, std::function<void()> onTimeout = {});

/// How long a rewarded video may keep the player waiting for the network's first report.
inline constexpr double VIDEO_TIMEOUT_MS = 30000;

/// True while a video has been asked for and the network has not reported back.
bool isWaiting();

}  // namespace app::component::ad
