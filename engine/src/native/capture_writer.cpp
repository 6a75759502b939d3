/*
 * Saves captures as JPEG files, on one worker thread or, without one, inside the call that asks.
 * On the threaded path write() queues a job, work() encodes it, finishedLocked() books the result,
 * and deliver() runs the callback on the thread that calls it. pending_ counts what is owed per
 * path, from reserve() or write() until the write ends or is dropped, and finish() waits on that
 * count. mutex_ guards this shared state; changed_ wakes both the worker and whoever waits in
 * finish(), hence notify_all.
 */
#include "eng/capture_writer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "eng/log.hpp"

namespace eng {

namespace fs = std::filesystem;

// Rows take four bytes a pixel. The size is multiplied as size_t because an int would overflow on
// a big picture: 20000 x 30000 has a pitch of 80000 and needs 2,400,000,000 bytes.
CapturePixels CapturePixels::make(int width, int height, std::uint32_t format) {
    CapturePixels p;
    p.width = width;
    p.height = height;
    p.pitch = width * 4;
    p.format = format;
    // Left unzeroed: the readback fills every byte.
    p.bytes.reset(new std::uint8_t[static_cast<std::size_t>(p.pitch) * static_cast<std::size_t>(height)]);
    return p;
}

CaptureWriter::CaptureWriter(bool threaded) {
    IMG_Init(IMG_INIT_JPG);  // here, not first on the worker
    if (threaded) worker_ = std::thread([this] { work(); });
}

CaptureWriter::~CaptureWriter() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        if (!queue_.empty()) logLine("native", "finishing " + std::to_string(queue_.size()) + " capture writes before quitting");
        // Set under the lock, or the worker could test it, miss the change and go to sleep after
        // the notify, leaving join() waiting forever.
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void CaptureWriter::reserve(const fs::path& path) {
    std::lock_guard lock(mutex_);
    ++pending_[path.string()];
}

void CaptureWriter::cancel(const fs::path& path) {
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(path.string());
        // A count that reaches zero is erased, since pending() and finish() test for the key and
        // not for its value.
        if (it != pending_.end() && --it->second <= 0) pending_.erase(it);
    }
    changed_.notify_all();
}

void CaptureWriter::write(CapturePixels pixels, const fs::path& path, int quality, CaptureDone done, bool reserved) {
    Job job{std::move(pixels), path, std::clamp(quality, 1, 100), std::move(done)};
    if (!worker_.joinable()) {
        const bool written = writeFile(job);
        std::unique_lock lock(mutex_);
        if (reserved) {
            auto it = pending_.find(path.string());
            if (it != pending_.end() && --it->second <= 0) pending_.erase(it);
        }
        lastWrite_[path.string()] = written;
        // Released first, so the callback may call the writer again without deadlocking on mutex_.
        lock.unlock();
        if (job.done) job.done(written);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A reserved write was counted by reserve(); counting it again would leave 1 behind after
        // the write, and finish() would never return.
        if (!reserved) ++pending_[path.string()];
        queue_.push_back(std::move(job));
    }
    changed_.notify_all();
}

bool CaptureWriter::finish(const fs::path& path) {
    std::unique_lock lock(mutex_);
    const std::string key = path.string();
    changed_.wait(lock, [&] { return pending_.count(key) == 0; });
    auto it = lastWrite_.find(key);
    if (it != lastWrite_.end() && !it->second) return false;  // what lies there is an older picture
    std::error_code ec;
    return fs::exists(path, ec);
}

void CaptureWriter::discard(const fs::path& path) {
    const std::string key = path.string();
    {
        std::lock_guard lock(mutex_);
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (it->path != path) {
                ++it;
                continue;
            }
            if (--pending_[key] <= 0) pending_.erase(key);
            it = queue_.erase(it);
        }
        // What is still counted is not in the queue: the write under way, or a reserved one. With
        // two queued and one being written, the count falls from 3 to 1, and finishedLocked() then
        // removes that one file as it lands.
        if (auto it = pending_.find(key); it != pending_.end()) discarded_[key] = it->second;
    }
    changed_.notify_all();
    std::error_code ec;
    fs::remove(path, ec);
}

bool CaptureWriter::pending(const fs::path& path) const {
    std::lock_guard lock(mutex_);
    return pending_.count(path.string()) > 0;
}

void CaptureWriter::deliver() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        // Swapped out so that callbacks run unlocked; what finishes meanwhile waits for the next
        // call.
        finished.swap(finished_);
    }
    for (auto& f : finished)
        if (f.done) f.done(f.written);
}

void CaptureWriter::setBeforeWrite(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    beforeWrite_ = std::move(hook);
}

void CaptureWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        auto hook = beforeWrite_;
        // The hook and the encoding run unlocked, so write() and pending() are not held up by a
        // picture being saved. The hook is a copy because setBeforeWrite() may replace it
        // meanwhile.
        lock.unlock();
        if (hook) hook();
        const bool written = writeFile(job);
        lock.lock();
        finishedLocked(job, written);
        lock.unlock();
        changed_.notify_all();
        lock.lock();
    }
}

void CaptureWriter::finishedLocked(Job& job, bool written) {
    const std::string key = job.path.string();
    if (auto gone = discarded_.find(key); gone != discarded_.end()) {
        std::error_code ec;
        fs::remove(job.path, ec);
        written = false;
        job.done = nullptr;
        if (--gone->second <= 0) discarded_.erase(gone);
    }
    lastWrite_[key] = written;
    auto it = pending_.find(key);
    if (it != pending_.end() && --it->second <= 0) pending_.erase(it);
    finished_.push_back({std::move(job.done), written});
}

// The encoder takes three bytes a pixel and would otherwise make a converted copy of the whole
// picture: each row is packed in place instead (a row's packed bytes never pass its unread ones).
void packRowForJpeg(const std::uint8_t* in, std::uint8_t* out, int width, bool premultiplied) {
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        // Over white: colour + white x (1 - alpha), white being 255 in every channel.
        const int under = premultiplied ? 255 - in[3] : 0;
        // Colour 100 at alpha 128 gives 100 + 127 = 227. The cap matters when a colour exceeds its
        // alpha: 130 at alpha 128 would make 257 and wrap to 1.
        out[0] = static_cast<std::uint8_t>(std::min(255, in[0] + under));
        out[1] = static_cast<std::uint8_t>(std::min(255, in[1] + under));
        out[2] = static_cast<std::uint8_t>(std::min(255, in[2] + under));
    }
}

void packForJpeg(CapturePixels& p) {
    // Packing turns the format into RGB24, so a second call changes nothing. At width 100, row 1
    // is read from byte 400 and written from byte 300, so rows must go top to bottom.
    if (!p.bytes || p.format != SDL_PIXELFORMAT_RGBA32) return;
    for (int y = 0; y < p.height; ++y)
        packRowForJpeg(p.bytes.get() + static_cast<std::size_t>(y) * p.pitch,
                       p.bytes.get() + static_cast<std::size_t>(y) * p.width * 3, p.width, p.premultiplied);
    p.format = SDL_PIXELFORMAT_RGB24;
    p.pitch = p.width * 3;
    p.premultiplied = false;
}

namespace {
// A picture encoded ahead goes to `part` as it is, then takes its name.
bool writeEncoded(const std::vector<std::uint8_t>& jpeg, const fs::path& part, const fs::path& path) {
    std::FILE* f = std::fopen(part.c_str(), "wb");
    bool ok = f && std::fwrite(jpeg.data(), 1, jpeg.size(), f) == jpeg.size();
    // fclose stands first in the test so that it runs even after a short write; it also flushes,
    // so a full disk may show up only here.
    if (f) ok = std::fclose(f) == 0 && ok;
    std::string why = ok ? std::string() : std::strerror(errno);
    std::error_code ec;
    if (ok) fs::rename(part, path, ec);
    if (ec) why = ec.message();
    if (why.empty()) return true;
    logLine("native", "could not save " + path.string() + ": " + why);
    fs::remove(part, ec);
    return false;
}
}  // namespace

// The JPEG goes to "<name>.part" first: a reader that does not wait still never sees half a file.
bool CaptureWriter::writeFile(Job& job) const {
    CapturePixels& p = job.pixels;
    packForJpeg(p);
    const fs::path part = job.path.string() + ".part";
    std::error_code ec;
    if (job.path.has_parent_path()) fs::create_directories(job.path.parent_path(), ec);
    if (!p.jpeg.empty()) return writeEncoded(p.jpeg, part, job.path);
    // The surface borrows p.bytes without owning them, so they must outlive it.
    SDL_Surface* surface = p.bytes ? SDL_CreateRGBSurfaceWithFormatFrom(p.bytes.get(), p.width, p.height,
                                                                        SDL_BITSPERPIXEL(p.format), p.pitch, p.format)
                                   : nullptr;
    if (!surface) {
        logLine("native", "could not save " + job.path.string() + ": " + (p.bytes ? SDL_GetError() : "no pixels"));
        return false;
    }
    const bool encoded = IMG_SaveJPG(surface, part.string().c_str(), job.quality) == 0;
    const std::string why = encoded ? std::string() : std::string(IMG_GetError());
    SDL_FreeSurface(surface);
    if (encoded) fs::rename(part, job.path, ec);
    if (!encoded || ec) {
        logLine("native", "could not save " + job.path.string() + ": " + (encoded ? ec.message() : why));
        fs::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace eng
