/*
 * Decodes image files on worker threads and keeps each result until someone takes or drops it. A
 * job goes from queued to decoding to done, and all job data is guarded by one mutex, which is
 * released while a file is decoded. The condition variable serves both sides: workers wait on it
 * for jobs, and take waits on it for a decode under way. A surface belongs to this class until
 * take or takeReady hands it over; after that the caller frees it.
 */
#include "assets/decode_ahead.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace eng {

namespace {

// The worker's own decode: no logging here (the main thread logs what take() reports).
SDL_Surface* decode(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return nullptr;
    }
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        // SDL keeps its error text per thread, so it is copied here, on the thread that failed.
        error = IMG_GetError();
        return nullptr;
    }
    // Kept as decoded (a JPEG's three bytes a pixel): the upload converts it a band of rows at a
    // time, so no whole second copy of a big picture is ever made.
    return raw;
}

}  // namespace

DecodeAhead::DecodeAhead(int workers, Finish finish) : finish_(std::move(finish)) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);  // on this thread, before any worker decodes
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    // The lock is released by now, because a worker in mid-decode needs it to finish. Joining
    // waits for that decode.
    for (auto& t : workers_) t.join();
    for (auto& [key, job] : jobs_)
        if (job.picture) SDL_FreeSurface(job.picture);
}

void DecodeAhead::request(const std::string& key, const std::filesystem::path& file) {
    {
        std::lock_guard lock(mutex_);
        // A key that already has a job in any state, even a failed one not yet taken, is not
        // queued twice.
        if (stopping_ || workers_.empty() || jobs_.count(key)) return;
        jobs_[key].file = file;
        queue_.push_back(key);
    }
    changed_.notify_one();
}

void DecodeAhead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::string key = queue_.front();
        queue_.pop_front();
        auto it = jobs_.find(key);
        if (it == jobs_.end()) continue;
        it->second.state = State::decoding;
        // Copied, since the job may be erased while the lock is released.
        const std::filesystem::path file = it->second.file;
        lock.unlock();
        std::string error;
        SDL_Surface* picture = decode(file, error);
        // The finishing step also runs unlocked on the worker. It takes over the picture and may
        // return null with an error.
        if (picture && finish_) picture = finish_(picture, error);
        lock.lock();
        // The old iterator may be dead after the unlocked stretch. If the key was dropped and
        // requested anew, the job may be queued again; this result is then discarded and the
        // queued job runs.
        it = jobs_.find(key);
        if (it == jobs_.end() || it->second.state != State::decoding) {
            if (picture) SDL_FreeSurface(picture);  // dropped while decoding
        } else {
            it->second.state = State::done;
            it->second.doneAt = std::chrono::steady_clock::now();
            it->second.picture = picture;
            it->second.error = std::move(error);
            // Failures are not listed here, so takeReady passes them over; they stay in jobs_ for
            // take to report.
            if (picture) done_.push_back(key);
        }
        changed_.notify_all();
    }
}

bool DecodeAhead::take(const std::string& key, SDL_Surface*& picture, std::string& error) {
    std::unique_lock lock(mutex_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return false;
    // Not started yet: the job is withdrawn and the caller decodes the file itself instead of
    // waiting behind others.
    if (it->second.state == State::queued) {
        forgetLocked(it);
        return false;
    }
    changed_.wait(lock, [&] {
        // Looked up at each wake-up, since the job can be erased while the wait has released the
        // lock.
        it = jobs_.find(key);
        return it == jobs_.end() || it->second.state == State::done;
    });
    if (it == jobs_.end()) return false;
    // The picture is null if the decode failed, and the result is still true. The key may remain
    // in done_, where takeReady skips it.
    picture = it->second.picture;
    error = std::move(it->second.error);
    jobs_.erase(it);
    return true;
}

bool DecodeAhead::takeReady(std::string& key, SDL_Surface*& picture) {
    std::lock_guard lock(mutex_);
    while (!done_.empty()) {
        std::string next = std::move(done_.front());
        done_.pop_front();
        auto it = jobs_.find(next);
        if (it == jobs_.end() || it->second.state != State::done || !it->second.picture) continue;  // taken or dropped since
        key = std::move(next);
        picture = it->second.picture;
        jobs_.erase(it);
        return true;
    }
    return false;
}

// The caller must hold the mutex, and its iterator is dead afterwards, which is why the loops
// below fetch the next one first.
void DecodeAhead::forgetLocked(std::map<std::string, Job>::iterator it) {
    if (it->second.state == State::queued) queue_.erase(std::remove(queue_.begin(), queue_.end(), it->first), queue_.end());
    if (it->second.picture) SDL_FreeSurface(it->second.picture);
    jobs_.erase(it);  // a worker decoding it frees what it makes
}

bool DecodeAhead::has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return jobs_.count(key) > 0;
}

void DecodeAhead::drop(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = jobs_.find(key);
    if (it != jobs_.end()) forgetLocked(it);
}

void DecodeAhead::dropUntaken() {
    std::lock_guard lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        auto next = std::next(it);
        // Only finished jobs go, failed ones included; queued and running ones carry on.
        if (it->second.state == State::done) forgetLocked(it);
        it = next;
    }
}

void DecodeAhead::dropUntakenAfter(double ms) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        auto next = std::next(it);
        // Strictly older: with ms at 100, a result 100 ms old stays and one of 101 ms goes.
        if (it->second.state == State::done && std::chrono::duration<double, std::milli>(now - it->second.doneAt).count() > ms)
            forgetLocked(it);
        it = next;
    }
}

std::size_t DecodeAhead::waiting() const {
    std::lock_guard lock(mutex_);
    // Counts failed decodes too, until they are taken or dropped.
    return static_cast<std::size_t>(std::count_if(jobs_.begin(), jobs_.end(), [](const auto& kv) { return kv.second.state == State::done; }));
}

}  // namespace eng
