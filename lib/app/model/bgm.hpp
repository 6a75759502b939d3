#pragma once
// The background music: one looping track on a fixed channel, behind an on/off switch that is kept
// in the one-row table `bgm` and read only at load.
#include <optional>
#include <string>

namespace app::model::bgm {

/// Channels 1..RESERVED_CHANNELS are never handed out to effects played on any free channel.
inline constexpr int RESERVED_CHANNELS = 9;
inline constexpr int FADE_IN_MS = 200;

struct Track {
    const char* name;
    const char* file;
    int channel;
};

/// Every track by name.
inline constexpr Track TRACKS[] = {{"main", "sound/bgm/BGM1.mp3", 1}};

/// Creates the table when missing, reads the switch (on without a row, or when the first row
/// holds 1) and reserves the channels. A second call does nothing.
void load();
/// Forgets the switch and the opened stream, so the next load starts afresh (for tests).
void reset();

/// The switch as read at load and changed since.
bool isEnable();

/// With the switch off, does nothing at all. Otherwise opens the track's stream once, sets its
/// channel's volume when one (0..1) is given, starts the track looping with a 200 ms fade-in
/// unless its channel is already active (then it plays on untouched), and finally moves the channel
/// to `positionMs` when given. Unknown names are logged and ignored.
void play(const std::string& name, std::optional<double> volume = std::nullopt, std::optional<double> positionMs = std::nullopt);
/// Stops the track's channel.
void stop(const std::string& name);
/// Stores the switch as on and plays "main" at its channel's present volume.
void enable();
/// Stores the switch as off and stops "main".
void disable();

}  // namespace app::model::bgm
