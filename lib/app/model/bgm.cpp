/*
 * Plays looping music on fixed channels as long as the on/off switch allows it. One State object
 * holds the switch and the opened streams; load() fills the switch from its table, and until then
 * it counts as on. play() finds the track by name, gets its stream through streamOf() and starts
 * it only on an idle channel. enable() and disable() write the switch to the table and to the
 * State, then start or stop "main".
 */
#include "app/model/bgm.hpp"

#include <map>

#include "app/datasource/local.hpp"
#include "app/model/switch_table.hpp"
#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "game.hpp"

namespace app::model::bgm {
namespace {

namespace local = app::datasource::local;

struct State {
    bool loaded = false;
    bool enabled = true;
    std::map<std::string, eng::SoundPtr> streams;
};

State& state() { return game::part<State>(); }

const Track* findTrack(const std::string& name) {
    for (const Track& t : TRACKS)
        if (name == t.name) return &t;
    return nullptr;
}

bool readSwitch() { return switch_table::read("bgm"); }

void storeSwitch(bool on) { switch_table::store("bgm", on); }

eng::SoundPtr& streamOf(const Track& track) {
    // The map creates an empty slot on first use, and the reference lets the loaded stream fill
    // it. While the slot is empty, each call tries the load again.
    eng::SoundPtr& stream = state().streams[track.name];
    if (!stream) stream = eng::current().audio().loadStream(track.file);
    return stream;
}

}  // namespace

void load() {
    State& s = state();
    if (s.loaded) return;
    switch_table::create("bgm");
    s.enabled = readSwitch();
    eng::current().audio().reserveChannels(RESERVED_CHANNELS);
    s.loaded = true;
}

void reset() {
    if (game::running()) state() = State{};
}

bool isEnable() { return state().enabled; }

void play(const std::string& name, std::optional<double> volume, std::optional<double> positionMs) {
    if (!state().enabled) return;
    const Track* track = findTrack(name);
    if (!track) {
        eng::logLine("bgm", "no track named " + name);
        return;
    }
    eng::Audio& audio = eng::current().audio();
    const eng::SoundPtr& stream = streamOf(*track);
    // Set before the activity check, so play("main", 0.5) also changes the volume of music that is
    // already running.
    if (volume) audio.setVolume(*volume, track->channel);
    if (!audio.isChannelActive(track->channel)) {
        eng::PlayOptions looping;
        looping.channel = track->channel;
        looping.loops = -1;
        looping.fadein = FADE_IN_MS;
        audio.play(stream, looping);
    }
    if (positionMs) audio.seekChannel(*positionMs, track->channel);
}

void stop(const std::string& name) {
    if (const Track* track = findTrack(name)) eng::current().audio().stop(track->channel);
}

void enable() {
    storeSwitch(true);
    // Must come before play(), which returns at once while the switch is off.
    state().enabled = true;
    play("main");
}

void disable() {
    storeSwitch(false);
    state().enabled = false;
    stop("main");
}

}  // namespace app::model::bgm
