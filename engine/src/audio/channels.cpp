// Channel bookkeeping, shared by the mixer and the headless clock. Channels are numbered from 1 here
// and from 0 in the mixer. Completions are handed out in update(), never from the mixer's thread.
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/trace.hpp"

namespace eng {
namespace {
// One update() counts as a sixtieth of a second on the headless clock, however much real time has
// passed. A 90 ms sound with no repeats therefore ends on its sixth update: five make 83.3 ms, six
// make 100.
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr size_t kPlayLogLimit = 20000;  // a long test must not grow without end
bool playLogByDefault = false;
}

// Each Audio copies this setting in its constructor, so a change reaches only those made
// afterwards.
void Audio::keepPlayLogByDefault(bool keep) { playLogByDefault = keep; }
bool Audio::playLogKeptByDefault() { return playLogByDefault; }

// An idle channel keeps only its volume.
void Audio::clearChannel(Channel& ch) {
    const double volume = ch.volume;
    // The reset drops the channel's hold on its sound and forgets the tail pointer without freeing
    // it, so finish() calls releaseTail() first.
    ch = Channel{};
    ch.volume = volume;
}

// Gives nullptr for 0 and for numbers past the last channel. Callers for which 0 has a meaning of
// its own sort that out before they look here.
Audio::Channel* Audio::channel(int number) {
    return number >= 1 && number <= channelCount() ? &channels_[static_cast<size_t>(number - 1)] : nullptr;
}

const Audio::Channel* Audio::channel(int number) const {
    return number >= 1 && number <= channelCount() ? &channels_[static_cast<size_t>(number - 1)] : nullptr;
}

// Reserving only hides the first channels from freeChannel(): with 2 reserved the search starts at
// 3, while a play that names channel 1 still gets it. Returns the count after clamping.
int Audio::reserveChannels(int n) {
    reserved_ = std::clamp(n, 0, channelCount());
    if (mixerOpen_) Mix_ReserveChannels(reserved_);
    return reserved_;
}

int Audio::freeChannel() const {
    for (int n = reserved_ + 1; n <= channelCount(); ++n)
        if (!channel(n)->active) return n;
    // No channel has the number 0, so channel() turns it into nullptr and play() logs the failure.
    return 0;
}

int Audio::play(const SoundPtr& sound, PlayOptions options) {
    if (!sound || !sound->loaded()) return 0;
    // The samples are decoded here on first use unless update() has already done it for a prepared
    // sound; a stream has none to decode.
    if (mixing() && !sound->stream_ && !decodeSamples(*sound)) return 0;
    const int number = options.channel == 0 ? freeChannel() : options.channel;
    Channel* ch = channel(number);
    if (!ch) {
        logLine("audio", options.channel == 0 ? "no free channel for " + sound->name()
                                              : "no channel " + std::to_string(options.channel) + " for " + sound->name());
        return 0;
    }
    // Naming a busy channel cuts off what it plays. This has to come before the new fields are
    // set, because it queues the old listener with completed false and then wipes the channel, all
    // but its volume.
    finish(number, false);
    ch->sound = sound;
    ch->active = true;
    ch->paused = false;
    // Loops count the repeats after the first pass, so 2 means three passes in all; every negative
    // number becomes -1, endless.
    ch->loops = options.loops < 0 ? -1 : options.loops;
    ch->passesLeft = ch->loops;
    ch->elapsedMs = 0;
    ch->onComplete = std::move(options.onComplete);
    // The mixer has a single music player, so a new stream ends the one on another channel. That
    // halts the music, which is why it must happen before startMusic().
    if (sound->music_)
        for (int n = 1; n <= channelCount(); ++n)
            if (n != number && channel(n)->active && channel(n)->sound->music_) finish(n, false);
    if (mixing()) {
        // Runs after the sound and the active flag are set, since playsMusic() reads both to
        // choose between the music's volume and the channel's.
        applyVolume(number);
        int started = 0;
        if (sound->music_) startMusic(*ch, ch->loops, options.fadein, 0);
        else
            started = options.fadein > 0 ? Mix_FadeInChannel(number - 1, sound->chunk_, ch->loops, options.fadein)
                                         : Mix_PlayChannel(number - 1, sound->chunk_, ch->loops);
        if (started < 0) {
            logLine("audio", "could not play " + sound->name() + ": " + Mix_GetError());
            // Cleared without finish(), so the listener is not called for a sound that never
            // began; the caller learns of it from the 0.
            clearChannel(*ch);
            return 0;
        }
    }
    if (keepPlayLog_) {
        // At 20000 entries the oldest 10000 go at once, so the entries are shifted once in 10000
        // plays and not at each one.
        if (played_.size() >= kPlayLogLimit) played_.erase(played_.begin(), played_.begin() + kPlayLogLimit / 2);
        played_.push_back({sound->name(), number, ch->loops, options.fadein, frameNow()});
    }
    emitTrace(*sound);
    return number;
}

void Audio::emitTrace(const Sound& sound) {
    if (engine_) engine_->trace().emit("sound", {{"name", sound.name()}});
}

long long Audio::frameNow() const { return engine_ ? engine_->frame() : ownFrames_; }

// Ends a channel's play; the listener hears it at the next update.
void Audio::finish(int number, bool completed) {
    Channel* ch = channel(number);
    // An idle channel is left alone, so ending one twice queues no second completion.
    if (!ch || !ch->active) return;
    if (mixing()) {
        if (ch->sound->music_) Mix_HaltMusic();
        else Mix_HaltChannel(number - 1);
    }
    releaseTail(*ch);
    // Queued and not called here, so no listener runs in the middle of play() or stop(). The move
    // must come before clearChannel(), which would discard the listener.
    if (ch->onComplete) completions_.emplace_back(std::move(ch->onComplete), AudioCompletion{number, completed});
    clearChannel(*ch);
}

void Audio::releaseTail(Channel& ch) {
    if (ch.tail) Mix_FreeChunk(ch.tail);  // a view: frees the header, not the sound's samples
    ch.tail = nullptr;
}

void Audio::stop(int number) {
    if (number == 0) {
        for (int n = 1; n <= channelCount(); ++n) finish(n, false);
        return;
    }
    finish(number, false);
}

void Audio::pause(int number) {
    // With 0 the loop runs over all channels, otherwise over that one number; channel() weeds out
    // a number that does not exist.
    for (int n = number == 0 ? 1 : number; n <= (number == 0 ? channelCount() : number); ++n) {
        Channel* ch = channel(n);
        if (!ch || !ch->active || ch->paused) continue;
        ch->paused = true;
        if (mixing()) ch->sound->music_ ? Mix_PauseMusic() : Mix_Pause(n - 1);
    }
}

void Audio::resume(int number) {
    for (int n = number == 0 ? 1 : number; n <= (number == 0 ? channelCount() : number); ++n) {
        Channel* ch = channel(n);
        if (!ch || !ch->active || !ch->paused) continue;
        ch->paused = false;
        if (mixing()) ch->sound->music_ ? Mix_ResumeMusic() : Mix_Resume(n - 1);
    }
}

void Audio::rewind(const SoundPtr& sound) { seek(0, sound); }
void Audio::rewindChannel(int number) { seekChannel(0, number); }

// Moves every channel that plays this sound, paused ones included.
void Audio::seek(double ms, const SoundPtr& sound) {
    for (int n = 1; n <= channelCount(); ++n)
        if (channel(n)->active && channel(n)->sound == sound) startFrom(n, ms);
}

void Audio::seekChannel(double ms, int number) {
    const Channel* ch = channel(number);
    if (ch && ch->active) startFrom(number, ms);
}

// The mixer cannot seek a chunk, so the channel restarts on a view of the samples from the seek
// point; when that view runs out, update() goes on with the whole sound for the remaining loops.
void Audio::startFrom(int number, double ms) {
    Channel& ch = *channel(number);
    const double length = ch.sound->lengthMs();
    // A sound of unknown length has length 0, so any seek in it lands at the start.
    ch.elapsedMs = std::clamp(ms, 0.0, std::max(0.0, length));
    // A headless run has only its clock to move; advanceHeadless() goes on from the new time.
    if (!mixing()) return;
    if (ch.sound->music_) {
        startMusic(ch, ch.loops, 0, ch.elapsedMs);
        if (ch.paused) Mix_PauseMusic();
        return;
    }
    Mix_HaltChannel(number - 1);
    releaseTail(ch);
    Mix_Chunk* whole = ch.sound->chunk_;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const Uint32 frameBytes = static_cast<Uint32>(channels * (SDL_AUDIO_BITSIZE(format) / 8));
    // The time is cut to whole frames before the bytes are counted, so the view never begins in
    // the middle of a sample. At 44100 Hz, stereo, 16 bit, a frame is 4 bytes and 500 ms gives
    // 22050 frames, or 88200 bytes.
    const Uint32 offset = frameBytes == 0 ? 0 : static_cast<Uint32>(ch.elapsedMs / 1000.0 * frequency) * frameBytes;
    if (offset == 0 || offset >= whole->alen) {
        Mix_PlayChannel(number - 1, whole, ch.loops < 0 ? -1 : 0);
        ch.passesLeft = ch.loops < 0 ? -1 : 0;
    } else {
        // The view points into the sound's own samples, so the channel must hold the sound for as
        // long as the tail plays.
        ch.tail = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
        Mix_PlayChannel(number - 1, ch.tail, 0);
        // The tail counts as the first pass. With 2 loops, pollMixer() later starts the whole
        // sound with one repeat, which makes three passes.
        ch.passesLeft = ch.loops;
    }
    // A channel that has just been started runs, so without this a paused one would be heard while
    // still marked as paused.
    if (ch.paused) Mix_Pause(number - 1);
}

void Audio::setVolume(double volume, int number) {
    volume = std::clamp(volume, 0.0, 1.0);
    if (number == 0) {
        master_ = volume;
        for (int n = 1; n <= channelCount(); ++n) applyVolume(n);
        return;
    }
    Channel* ch = channel(number);
    if (!ch) {
        logLine("audio", "no channel " + std::to_string(number) + " to set the volume of");
        return;
    }
    ch->volume = volume;
    applyVolume(number);
}

double Audio::getVolume(int number) const {
    if (number == 0) return master_;
    const Channel* ch = channel(number);
    return ch ? ch->volume : 0;
}

void Audio::applyVolume(int number) {
    if (!mixing()) return;
    // Master and channel volume multiply: 0.5 and 0.5 of the mixer's 128 give 32. The channel is
    // not checked here, so the number must be a valid one.
    const int volume = static_cast<int>(std::lround(MIX_MAX_VOLUME * master_ * channel(number)->volume));
    if (playsMusic(number)) Mix_VolumeMusic(volume);
    else Mix_Volume(number - 1, volume);
}

bool Audio::playsMusic(int number) const {
    const Channel* ch = channel(number);
    return ch && ch->active && ch->sound && ch->sound->music_;
}

// The music player counts plays, not repeats; a seek restarts it and moves into the file.
void Audio::startMusic(Channel& ch, int loops, int fadein, double fromMs) {
    Mix_Music* music = ch.sound->music_;
    // No repeats make one play, 2 repeats make three, and endless stays -1.
    const int plays = loops < 0 ? -1 : loops + 1;
    const int started = fadein > 0 ? Mix_FadeInMusic(music, plays, fadein) : Mix_PlayMusic(music, plays);
    if (started < 0) {
        logLine("audio", "could not play " + ch.sound->name() + ": " + Mix_GetError());
        return;
    }
    if (fromMs > 0) Mix_SetMusicPosition(fromMs / 1000.0);
}

bool Audio::isChannelActive(int number) const {
    const Channel* ch = channel(number);
    return ch && ch->active;
}

bool Audio::isChannelPlaying(int number) const {
    const Channel* ch = channel(number);
    return ch && ch->active && !ch->paused;
}

bool Audio::isChannelPaused(int number) const {
    const Channel* ch = channel(number);
    return ch && ch->active && ch->paused;
}

void Audio::update() {
    ++ownFrames_;
    // At most one sound is decoded in an update, to spread the cost over frames. Entries whose
    // sound is gone or already decoded are thrown out on the way and do not use up the turn.
    while (!toPrepare_.empty()) {
        auto next = toPrepare_.front().lock();
        toPrepare_.erase(toPrepare_.begin());
        if (next && !next->chunk_ && next->loaded()) {
            decodeSamples(*next);
            break;
        }
    }
    for (int n = 1; n <= channelCount(); ++n) {
        if (!channel(n)->active || channel(n)->paused) continue;
        if (mixing())
            pollMixer(n);
        else
            advanceHeadless(n, kFrameMs);
    }
    // The list is taken out before any listener runs, because a listener may call play() or stop()
    // and queue more; those are heard at the next update.
    auto due = std::move(completions_);
    completions_.clear();
    for (auto& [listener, event] : due) listener(event);
}

// Each pass of the sound lasts its length; a sound of unknown length ends at once.
void Audio::advanceHeadless(int number, double dtMs) {
    Channel& ch = *channel(number);
    const double length = ch.sound->lengthMs();
    ch.elapsedMs += dtMs;
    // A loop and not a single test, since one frame can hold several passes: a 5 ms sound with 2
    // repeats uses up all three within its first 16.67 ms.
    while (length <= 0 || ch.elapsedMs >= length) {
        if (ch.passesLeft == 0) {
            finish(number, true);
            // finish() has emptied the channel, sound included, so nothing may touch it after
            // this.
            return;
        }
        if (ch.passesLeft > 0) --ch.passesLeft;
        if (length <= 0) return;  // looping with no length: stays on until stopped
        ch.elapsedMs -= length;
    }
}

void Audio::pollMixer(int number) {
    Channel& ch = *channel(number);
    if (ch.sound->music_) {
        if (!Mix_PlayingMusic()) finish(number, true);
        return;
    }
    if (Mix_Playing(number - 1)) return;
    // The mixer counts ordinary repeats itself, so silence means the end unless a tail was
    // playing. In that case the whole sound takes over, and with the tail gone the next silence
    // finishes the channel.
    if (ch.tail && ch.passesLeft != 0) {
        releaseTail(ch);
        const int loops = ch.passesLeft < 0 ? -1 : ch.passesLeft - 1;
        Mix_PlayChannel(number - 1, ch.sound->chunk_, loops);
        ch.passesLeft = loops;
        return;
    }
    finish(number, true);
}

}  // namespace eng
