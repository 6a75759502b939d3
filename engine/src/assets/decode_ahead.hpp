#pragma once
// Pictures decoded on worker threads before the screen first draws them: a scene places its
// pictures while the previous one is still on screen or fading, and by the time they show their
// pixels are ready for upload. Only decoding happens off the main thread (SDL surfaces may be
// made anywhere); textures are made on the main thread from what take() hands over.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace eng {

class DecodeAhead {
public:
    /// What a worker does to a decoded picture before handing it over (it owns both; nullptr
    /// with `error` set when it cannot).
    using Finish = std::function<SDL_Surface*(SDL_Surface* decoded, std::string& error)>;
    explicit DecodeAhead(int workers, Finish finish = {});
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    /// Queues the file for decoding under `key`, unless it is queued or decoded already.
    void request(const std::string& key, const std::filesystem::path& file);
    /// Hands over what was decoded for `key`, waiting if a worker is on it now. False when it was
    /// never asked for or no worker had started on it (then the caller decodes it itself). True
    /// with `picture` nullptr and `error` set when the file could not be read. A picture comes
    /// as the file decodes (a JPEG as three bytes a pixel); the caller frees it.
    bool take(const std::string& key, SDL_Surface*& picture, std::string& error);
    /// Hands over the picture decoded longest ago, without waiting: false when none is ready.
    /// Files that could not be read stay, so that take() reports their error where they are drawn.
    bool takeReady(std::string& key, SDL_Surface*& picture);
    /// Forgets `key`: queued it is not decoded, decoded it is freed.
    void drop(const std::string& key);
    /// Frees every decoded picture nobody took (what was placed and never drawn).
    void dropUntaken();
    /// Frees decoded pictures nobody took within `ms` of their decoding (placed, hidden).
    void dropUntakenAfter(double ms);
    /// Pictures decoded and not taken yet (for tests).
    std::size_t waiting() const;
    /// Whether `key` is queued, being decoded or decoded and not taken.
    bool has(const std::string& key) const;

private:
    enum class State { queued, decoding, done };
    struct Job {
        State state = State::queued;
        std::filesystem::path file;
        SDL_Surface* picture = nullptr;
        std::string error;
        std::chrono::steady_clock::time_point doneAt;
    };
    void work();
    void forgetLocked(std::map<std::string, Job>::iterator it);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Job> jobs_;
    std::deque<std::string> queue_;
    std::deque<std::string> done_;  ///< decoded pictures, oldest first (some may be gone since)
    Finish finish_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace eng
