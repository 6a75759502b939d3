#pragma once
// Short sound effects by name, behind an on/off switch kept in the one-row table `se`, and the sweat
// loop: while the hero sweats, the blip "ase" restarts on its own channel every 240 ms.
#include <string>

namespace app::model::se {

inline constexpr int ASE_CHANNEL = 5;
inline constexpr double ASE_INTERVAL_MS = 240;
inline constexpr double ASE_VOLUME = 0.4;

struct Effect {
    const char* name;
    const char* file;
};

/// Every effect by name; several names may share a file.
inline constexpr Effect LIST[] = {
    {"pyu", "sound/se/pyu2.mp3"},
    {"ase", "sound/se/pyu3.mp3"},
    {"tap", "sound/se/se_menu_01.mp3"},
    {"cancel", "sound/se/se_menu_02.mp3"},
    {"decide", "sound/se/se_sys_07.mp3"},
    {"pafu", "sound/se/se_game_02.mp3"},
    {"poko", "sound/se/se_menu_05.mp3"},
    {"poko2", "sound/se/putting_a_cup2.mp3"},
    {"sui", "sound/se/se_menu_03.mp3"},
    {"witch", "sound/se/trick.mp3"},
    {"deden", "sound/se/se_sys_11.mp3"},
    {"hyuru", "sound/se/se_sys_14.mp3"},
    {"success", "sound/se/blackout_harp1.mp3"},
    {"sorry", "sound/se/sorry.mp3"},
    {"kyukei", "sound/se/voice_kyuukei_001.mp3"},
    {"start", "sound/se/voice_start_001.mp3"},
    {"waai", "sound/se/voice_waai_001.mp3"},
    {"poiin", "sound/se/se_game_08b.mp3"},
    {"cheer", "sound/se/se_game_10.mp3"},
    {"block1", "sound/se/se_game_01b.mp3"},
    {"block2", "sound/se/se_game_01b.mp3"},
    {"block3", "sound/se/se_game_01c.mp3"},
    {"block4", "sound/se/se_game_01d.mp3"},
    {"block5", "sound/se/se_game_01e.mp3"},
    {"fail1", "sound/se_lose_001.mp3"},
    {"fail2", "sound/se_lose_002.mp3"},
    {"fail3", "sound/se_lose_003.mp3"},
    {"fail4", "sound/se_lose_004.mp3"},
    {"fail5", "sound/se_lose_005.mp3"},
    {"stupid", "sound/se/stupid3.mp3"},
    {"fall", "sound/se/fall02.mp3"},
};

/// Creates the table when missing, reads the switch, reserves the music model's channels, loads
/// every effect (each decoded at its first play, or after prepareAll) and starts the sweat loop for
/// the life of the engine. A second call does nothing.
void load();
/// Has every effect not yet decoded decoded over the next frames: the stage plays most of them,
/// the screens before it a few.
void prepareAll();
/// Forgets the switch, the sounds and the sweat state; a sweat loop still running stops itself at
/// its next tick (for tests).
void reset();

/// The switch as read at load and changed since.
bool isEnable();
/// Whether the hero sweats (false at load).
bool aseActive();

/// Plays the named effect once on any free channel, overlapping whatever plays. Does nothing when
/// the switch is off or the name is unknown.
void play(const std::string& name);
/// Store the switch and set or clear isEnable; nothing playing is stopped.
void enable();
void disable();
/// Set or clear aseActive; the sweat loop follows at its next tick.
void aseOn();
void aseOff();

}  // namespace app::model::se
