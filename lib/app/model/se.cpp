/*
 * Plays short sounds by name and keeps one repeating sound going on a channel of its own. load
 * fills the sound map and starts a timer loop; aseOn and aseOff only flip a flag that sweatTick
 * reads at each tick. Both play and the loop obey the enabled switch, which enable and disable
 * write to the switch table as well as to memory. load has to run before play, since an empty map
 * makes every name unknown.
 */
#include "app/model/se.hpp"

#include <map>

#include "app/datasource/local.hpp"
#include "app/model/switch_table.hpp"
#include "app/model/bgm.hpp"
#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"
#include "game.hpp"

namespace app::model::se {
namespace {

namespace local = app::datasource::local;

struct State {
    bool loaded = false;
    bool enabled = true;
    bool sweating = false;
    std::map<std::string, eng::SoundPtr> sounds;
};

State& state() { return game::part<State>(); }

// Bumped by reset, so that a sweat loop of an earlier load finds itself stale and ends. Kept
// apart from State, which reset replaces.
struct Generation {
    int value = 0;
};
int& generation() { return game::part<Generation>().value; }

bool readSwitch() { return switch_table::read("se"); }

void storeSwitch(bool on) { switch_table::store("se", on); }

void sweatTick() {
    const State& s = state();
    // This return comes before the stop below, so a blip that is sounding when the switch goes off
    // runs out by itself.
    if (!s.enabled) return;
    eng::Audio& audio = eng::current().audio();
    if (!s.sweating) {
        if (audio.isChannelPlaying(ASE_CHANNEL)) audio.stop(ASE_CHANNEL);
        return;
    }
    audio.setVolume(ASE_VOLUME, ASE_CHANNEL);
    eng::current().trace().emit("sweat", nlohmann::json::object());  // every blip, for the flow checks
    // A blip longer than the tick interval is still sounding here. Rewinding it restarts the sound
    // without starting a second play on the channel.
    if (audio.isChannelPlaying(ASE_CHANNEL)) {
        audio.rewindChannel(ASE_CHANNEL);
        return;
    }
    auto it = s.sounds.find("ase");
    if (it == s.sounds.end()) return;
    eng::PlayOptions onSweatChannel;
    onSweatChannel.channel = ASE_CHANNEL;
    audio.play(it->second, onSweatChannel);
}

void startSweatLoop() {
    // The loop remembers the generation it was started in. Started at 0, it finds 0 != 1 at the
    // first tick after a reset and cancels its own timer.
    const int mine = generation();
    eng::current().timers().performWithDelay(
        ASE_INTERVAL_MS,
        [mine](const eng::TimerEvent& event) {
            if (mine != generation()) {
                eng::current().timers().cancel(event.id);
                return;
            }
            sweatTick();
        },
        0);
}

}  // namespace

void load() {
    State& s = state();
    if (s.loaded) return;
    switch_table::create("se");
    s.enabled = readSwitch();
    eng::Audio& audio = eng::current().audio();
    audio.reserveChannels(bgm::RESERVED_CHANNELS);
    for (const Effect& effect : LIST) s.sounds[effect.name] = audio.loadSound(effect.file);
    startSweatLoop();
    s.loaded = true;
}

void prepareAll() {
    eng::Audio& audio = eng::current().audio();
    for (const auto& [name, sound] : state().sounds) audio.prepare(sound);
}

void reset() {
    if (!game::running()) return;
    state() = State{};
    // The fresh State has loaded false, so the next load starts another loop. Without this step
    // the old loop would go on ticking beside it.
    ++generation();
}

bool isEnable() { return state().enabled; }
bool aseActive() { return state().sweating; }

void play(const std::string& name) {
    const State& s = state();
    if (!s.enabled) return;
    auto it = s.sounds.find(name);
    if (it == s.sounds.end()) return;
    eng::current().audio().play(it->second);
}

void enable() {
    storeSwitch(true);
    state().enabled = true;
}

void disable() {
    storeSwitch(false);
    state().enabled = false;
}

void aseOn() { state().sweating = true; }
void aseOff() { state().sweating = false; }

}  // namespace app::model::se
