#pragma once
// Sound on SDL_mixer with numbered channels 1..N (0 means "any" or "all", as the game counts).
// Effects are decoded into memory when first needed: at their first play, or a frame at a time
// after prepare() (a screen asks for its sounds before it shows); a stream goes through the mixer's music player and is decoded a
// little at a time as it plays, behind whichever channel it was played on (that channel's volume,
// fade-in, pause and seek apply to it). The mixer plays one stream at a time: a second one ends the
// first. Headless runs keep the same bookkeeping on a virtual clock without ever mixing, so tests
// read what was played.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class Engine;
class Audio;

/// A decoded sound. Silent (loaded() false) when its file was missing or unreadable.
class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    const std::string& name() const { return name_; }  ///< file stem: "se_menu_01"
    const std::string& path() const { return path_; }  ///< as asked: "sound/se/se_menu_01.mp3"
    /// False when the file was missing or unreadable: such a sound never plays.
    bool loaded() const { return present_; }
    bool isStream() const { return stream_; }
    double lengthMs() const { return lengthMs_; }  ///< 0 when unknown
    /// Whether the mixer holds its samples (an effect not yet played or prepared holds none).
    bool decoded() const { return chunk_ != nullptr; }

private:
    friend class Audio;
    Sound(std::string path, std::string name, bool stream) : path_(std::move(path)), name_(std::move(name)), stream_(stream) {}
    void release();
    std::string path_, name_, file_;  ///< file_: where the samples are decoded from
    bool stream_;
    bool present_ = false;
    Mix_Chunk* chunk_ = nullptr;  ///< decoded audio; null in headless runs, which only keep the books
    Mix_Music* music_ = nullptr;  ///< a stream's decoder instead of a chunk
    double lengthMs_ = 0;
};
using SoundPtr = std::shared_ptr<Sound>;

/// Told once when a play ends: completed is false when it was stopped rather than ran out.
struct AudioCompletion {
    int channel = 0;
    bool completed = false;
};

/// How to play: positional so that `play(sound, {1, -1, 200})` reads as channel, loops, fade-in.
struct PlayOptions {
    using Listener = std::function<void(const AudioCompletion&)>;
    PlayOptions() = default;
    PlayOptions(int channel_, int loops_ = 0, int fadein_ = 0, Listener onComplete_ = {})
        : channel(channel_), loops(loops_), fadein(fadein_), onComplete(std::move(onComplete_)) {}

    int channel = 0;   ///< 1..N; 0 picks the lowest free unreserved channel
    int loops = 0;     ///< extra repeats: 0 plays once, -1 forever
    int fadein = 0;    ///< ms to rise from silence to the channel's volume
    Listener onComplete;
};

/// One entry of the play log.
struct PlayRecord {
    std::string name;  ///< file stem
    int channel = 0;
    int loops = 0;
    int fadein = 0;
    long long frame = 0;
};

class Audio {
public:
    static constexpr int defaultChannels = 32;

    explicit Audio(Engine& engine);
    /// Without an engine: for tools and tests. Headless keeps bookkeeping only.
    Audio(bool headless, std::string assetDir);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// An effect (relative to the asset directory), checked now and decoded whole when first
    /// needed. A missing or unreadable file logs one line naming it and yields a silent sound; the
    /// same path twice gives the same sound.
    SoundPtr loadSound(const std::string& relativePath);
    /// Decodes the effect before it is played, in a later update() (one sound an update, so that
    /// a screen's sounds asked for at once do not cost one frame all of it).
    void prepare(const SoundPtr& sound);
    /// Opens a long file (music) for streaming: only its header is read now (see the file comment).
    SoundPtr loadStream(const std::string& relativePath);

    /// Channels 1..n are never picked by play with channel 0. Returns the number reserved.
    int reserveChannels(int n);
    int channelCount() const { return static_cast<int>(channels_.size()); }

    /// Plays on the given channel (stopping what it played) or on a free one; returns the channel,
    /// or 0 when the sound is silent, the channel is out of range or none is free. Traces
    /// {"kind":"sound","name":<file stem>}.
    int play(const SoundPtr& sound, PlayOptions options = {});
    /// Stops a channel, or every channel with 0. onComplete hears completed = false.
    void stop(int channel = 0);
    void pause(int channel = 0);
    void resume(int channel = 0);
    /// Moves every channel playing the sound back to its start.
    void rewind(const SoundPtr& sound);
    void rewindChannel(int channel);
    /// Moves every channel playing the sound to ms from its start.
    void seek(double ms, const SoundPtr& sound);
    void seekChannel(double ms, int channel);

    /// Volume 0..1 of a channel, or the master volume with channel 0. Out of range values are clamped.
    void setVolume(double volume, int channel = 0);
    double getVolume(int channel = 0) const;

    /// Active: playing or paused. Playing: active and not paused.
    bool isChannelActive(int channel) const;
    bool isChannelPlaying(int channel) const;
    bool isChannelPaused(int channel) const;

    /// The plays so far, in order (the oldest are dropped past some ten thousand), when a play log
    /// is kept: test programs read it back, the game's own runs keep none.
    const std::vector<PlayRecord>& played() const { return played_; }
    void keepPlayLog(bool keep) { keepPlayLog_ = keep; }
    /// Whether Audio made from now on keeps a play log (test programs set it).
    static void keepPlayLogByDefault(bool keep);
    void clearPlayed() { played_.clear(); }
    bool isHeadless() const { return headless_; }
    /// Whether the mixer could be opened (sounds decode only then).
    bool hasMixer() const { return mixerOpen_; }

    /// Once a frame: finds channels that ran out (headless: by the sound's length on the virtual
    /// clock) and tells their onComplete.
    void update();

private:
    struct Channel {
        SoundPtr sound;
        bool active = false, paused = false;
        int loops = 0;
        double volume = 1;
        double elapsedMs = 0;       ///< into the current pass (headless clock)
        int passesLeft = 0;         ///< after the current one; -1 forever
        Mix_Chunk* tail = nullptr;  ///< mixer: a view into the sound from a seek point, played once
        std::function<void(const AudioCompletion&)> onComplete;
    };

    void openMixer();
    void closeMixer();
    SoundPtr load(const std::string& relativePath, bool stream);
    void decode(Sound& sound, const std::string& file);
    bool decodeSamples(Sound& sound);
    Channel* channel(int number);
    const Channel* channel(int number) const;
    int freeChannel() const;
    void finish(int number, bool completed);
    void applyVolume(int number);
    void startFrom(int number, double ms);
    void releaseTail(Channel& ch);
    static void clearChannel(Channel& ch);
    static bool playLogKeptByDefault();
    void advanceHeadless(int number, double dtMs);
    void pollMixer(int number);
    bool playsMusic(int number) const;
    void startMusic(Channel& ch, int loops, int fadein, double fromMs);
    bool mixing() const { return mixerOpen_ && !headless_; }
    void emitTrace(const Sound& sound);
    long long frameNow() const;

    Engine* engine_ = nullptr;
    bool headless_ = true;
    std::string assetDir_;
    bool mixerOpen_ = false;
    bool ownsAudioSubsystem_ = false;
    int reserved_ = 0;
    double master_ = 1;
    std::vector<Channel> channels_;
    std::unordered_map<std::string, std::weak_ptr<Sound>> sounds_;  ///< by path as asked
    std::vector<PlayRecord> played_;
    std::vector<std::weak_ptr<Sound>> toPrepare_;  ///< oldest first
    bool keepPlayLog_;
    std::vector<std::pair<std::function<void(const AudioCompletion&)>, AudioCompletion>> completions_;
    long long ownFrames_ = 0;
};

}  // namespace eng
