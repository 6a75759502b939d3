// Opening the mixer and decoding files. A headless run opens the mixer on SDL's dummy driver only to
// decode (and so learn each sound's length); it never mixes.
#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"

namespace eng {

Audio::Audio(Engine& engine)
    : engine_(&engine), headless_(engine.config().headless), assetDir_(engine.config().assetDir.string()),
      keepPlayLog_(playLogKeptByDefault()) {
    if (engine.config().audioDevice || !headless_)
        openMixer();
    else
        channels_.assign(defaultChannels, Channel{});
}

Audio::Audio(bool headless, std::string assetDir)
    : headless_(headless), assetDir_(std::move(assetDir)), keepPlayLog_(playLogKeptByDefault()) {
    openMixer();
}

Audio::~Audio() {
    stop(0);
    for (auto& [path, weak] : sounds_)
        if (auto sound = weak.lock()) sound->release();  // sounds the game still holds turn silent
    closeMixer();
}

Sound::~Sound() { release(); }

void Sound::release() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    // A channel holds its sound while it plays, so a stream is never freed under the mixer.
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    present_ = false;
}

void Audio::openMixer() {
    channels_.assign(defaultChannels, Channel{});
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // Headless needs no device; a hint (not an override) so that SDL_AUDIODRIVER still wins.
        if (headless_) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine("audio", std::string("no audio: ") + SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine("audio", std::string("no mixer, sounds stay silent: ") + Mix_GetError());
        return;
    }
    mixerOpen_ = true;
    Mix_AllocateChannels(defaultChannels);
    Mix_ReserveChannels(0);
    for (int i = 0; i < defaultChannels; ++i) Mix_Volume(i, MIX_MAX_VOLUME);
}

void Audio::closeMixer() {
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        mixerOpen_ = false;
    }
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
}

SoundPtr Audio::loadSound(const std::string& relativePath) { return load(relativePath, false); }
SoundPtr Audio::loadStream(const std::string& relativePath) { return load(relativePath, true); }

SoundPtr Audio::load(const std::string& relativePath, bool stream) {
    if (auto known = sounds_[relativePath].lock()) return known;
    const std::filesystem::path file = std::filesystem::path(assetDir_) / relativePath;
    auto sound = SoundPtr(new Sound(relativePath, std::filesystem::path(relativePath).stem().string(), stream));
    sounds_[relativePath] = sound;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        logLine("audio", "missing sound file " + file.string() + ", playing nothing for it");
        return sound;
    }
    decode(*sound, file.string());
    return sound;
}

void Audio::decode(Sound& sound, const std::string& file) {
    if (!mixerOpen_) {
        // Without a mixer a headless run still keeps the books; the length stays unknown.
        sound.present_ = headless_;
        return;
    }
    if (sound.stream_) {
        sound.music_ = Mix_LoadMUS(file.c_str());
        if (!sound.music_) {
            logLine("audio", "unreadable sound file " + file + " (" + Mix_GetError() + "), playing nothing for it");
            return;
        }
        sound.present_ = true;
        const double seconds = Mix_MusicDuration(sound.music_);
        sound.lengthMs_ = seconds > 0 ? seconds * 1000.0 : 0;
        return;
    }
    if (mixing()) {
        // Read only far enough to know the file plays and how long: the samples are decoded when
        // the sound is first needed, so a screen holds none of another screen's sounds.
        Mix_Music* probe = Mix_LoadMUS(file.c_str());
        if (!probe) {
            logLine("audio", "unreadable sound file " + file + " (" + Mix_GetError() + "), playing nothing for it");
            return;
        }
        const double seconds = Mix_MusicDuration(probe);
        Mix_FreeMusic(probe);
        sound.file_ = file;
        sound.present_ = true;
        sound.lengthMs_ = seconds > 0 ? seconds * 1000.0 : 0;
        return;
    }
    // A headless run never mixes: the length is all it needs of the sound.
    sound.file_ = file;
    sound.present_ = true;
    if (decodeSamples(sound)) {
        Mix_FreeChunk(sound.chunk_);
        sound.chunk_ = nullptr;
    }
}

// The whole sound in the mixer's format; false (and the sound silent from then on) when it
// cannot be decoded.
bool Audio::decodeSamples(Sound& sound) {
    if (sound.chunk_) return true;
    if (!sound.present_ || sound.stream_ || !mixerOpen_) return false;
    sound.chunk_ = Mix_LoadWAV(sound.file_.c_str());
    if (!sound.chunk_) {
        logLine("audio", "unreadable sound file " + sound.file_ + " (" + Mix_GetError() + "), playing nothing for it");
        sound.present_ = false;
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        sound.lengthMs_ = sound.chunk_->alen / bytesPerSecond * 1000.0;
    }
    return true;
}

void Audio::prepare(const SoundPtr& sound) {
    if (sound && mixing() && sound->loaded() && !sound->stream_ && !sound->chunk_) toPrepare_.push_back(sound);
}

}  // namespace eng
