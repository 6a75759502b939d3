#pragma once
// Captured pictures are encoded and written as JPEG files on a worker thread, so a capture costs
// the frame only its drawing and reading back. A file shows under its name only once complete:
// it is written beside it under a temporary name and renamed. Whoever reads a capture's file
// asks finish() first, which waits for a write still under way and says whether it succeeded.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

/// Rows of pixels in one of SDL's pixel formats, with the bytes owned (not zeroed when made).
struct CapturePixels {
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::uint32_t format = 0;  ///< SDL_PIXELFORMAT_*
    std::unique_ptr<std::uint8_t[]> bytes;
    /// Colours premultiplied by their alpha (read from a GPU composite): laid over white when
    /// written, as the picture drawn over white would show.
    bool premultiplied = false;
    /// The picture already encoded (a band at a time, as it was read back): written as it is.
    std::vector<std::uint8_t> jpeg;

    /// `width` x `height` four-byte pixels.
    static CapturePixels make(int width, int height, std::uint32_t format);
};

/// The pixels as the JPEG encoder takes them: RGBA32 packed in place to RGB24 (premultiplied ones
/// laid over white first); other formats are left as they are.
void packForJpeg(CapturePixels& pixels);
/// One row of `width` RGBA32 pixels packed to RGB24, in place when `out` is `in`.
void packRowForJpeg(const std::uint8_t* in, std::uint8_t* out, int width, bool premultiplied);

/// Told on the thread that calls deliver() (or in write() itself when not threaded).
using CaptureDone = std::function<void(bool written)>;

class CaptureWriter {
public:
    /// threaded: a worker encodes and writes; otherwise write() does it before it returns.
    explicit CaptureWriter(bool threaded);
    /// Finishes every write still queued: nothing captured is lost at shutdown.
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    /// Marks `path` as being captured before its pixels are ready: finish() on it then waits
    /// until write() has been called for it and done. Each reserve() is followed by one write()
    /// or one cancel() for the same path.
    void reserve(const std::filesystem::path& path);
    void cancel(const std::filesystem::path& path);
    /// Writes the pixels to `path` as a JPEG of `quality` (1-100), replacing what is there, and
    /// tells `done` whether that worked; a failure is logged with its reason.
    void write(CapturePixels pixels, const std::filesystem::path& path, int quality, CaptureDone done = {},
               bool reserved = false);
    /// Waits until nothing is being written to `path`. True when the file exists and the last
    /// write to it (if any) succeeded.
    bool finish(const std::filesystem::path& path);
    /// Gives up on `path`: writes queued for it are dropped, one under way is removed once done,
    /// and the file goes. Nobody is told of them. Never waits.
    void discard(const std::filesystem::path& path);
    /// True while a write to `path` is reserved, queued or under way.
    bool pending(const std::filesystem::path& path) const;
    /// Runs the `done` of every write finished since the last call, in the order they finished.
    void deliver();

    /// Tests: runs on the worker before each write, so a test can hold a write while it looks.
    void setBeforeWrite(std::function<void()> hook);

private:
    struct Job {
        CapturePixels pixels;
        std::filesystem::path path;
        int quality = 90;
        CaptureDone done;
    };
    struct Finished {
        CaptureDone done;
        bool written = false;
    };
    void work();
    bool writeFile(Job& job) const;
    void finishedLocked(Job& job, bool written);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::vector<Finished> finished_;
    std::map<std::string, int> pending_;     ///< writes reserved, queued or under way, by path
    std::map<std::string, bool> lastWrite_;  ///< how the latest finished write to each path went
    std::map<std::string, int> discarded_;  ///< writes under way whose file goes once written
    std::function<void()> beforeWrite_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng
