#pragma once
// What Native keeps between captures in a window: the target texture the screen's renderer draws
// a capture into (kept while captures come, as at the end of a play and its share picture), the
// capture being read back from it a band of rows a step (the step after its drawing, so that the
// driver has finished drawing it by then), and the writer that encodes finished ones.
#include <filesystem>
#include <optional>

#include "eng/capture_writer.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Engine;

struct Captures {
    /// window: read back over the following steps and write on a worker; otherwise at once.
    explicit Captures(bool window);
    /// Reads back and writes what is still pending, then lets the target go.
    ~Captures();

    struct Readback {
        std::filesystem::path path;
        int quality = 90;
        CaptureDone done;
        CapturePixels pixels;
        int rowsRead = 0;
        long long frame = 0;  ///< the step that drew it
        long long drawn = 0;  ///< frames presented by then
    };

    /// The kept target for `sdl` at this size, made (or remade) if need be; nullptr on failure.
    SDL_Texture* targetFor(SDL_Renderer* sdl, int width, int height, long long frame);
    /// Reads the next rows of the pending readback (all of them with `all`), and hands the
    /// picture to the writer once every row is read.
    void readBack(bool all);
    /// Once a step: continues the readback, tells finished writes, and lets the target and the
    /// spare pixels go after a while without captures.
    void update(Engine& engine);
    bool finish(const std::filesystem::path& path);
    void discard(const std::filesystem::path& path);

    const bool window;
    CaptureWriter writer;
    SDL_Renderer* owner = nullptr;
    SDL_Texture* target = nullptr;
    int width = 0;
    int height = 0;
    long long lastUsedFrame = 0;
    std::optional<Readback> pending;

private:
    void releaseTarget();
};

}  // namespace eng
