#pragma once
// What Native keeps between captures in a window: the target texture the screen's renderer draws
// a capture into (made ahead while a capture is expected, as during a play, and let go once nothing
// expects one), the capture being read back from it (or from a saved group's composite) a band of
// rows a step (the step after its drawing, so that the driver has finished drawing it by then),
// and the writer that encodes finished ones.
#include <filesystem>
#include <memory>
#include <optional>

#include "eng/capture_writer.hpp"
#include "eng/render.hpp"
#include "native/jpeg_stream.hpp"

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
        /// Read from this texture, owned (a saved group's composite), instead of the target.
        std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> source{nullptr, nullptr};
    };

    /// A saved group's composite read back while its save is still a tap away, a band a call,
    /// its texture let go once it is read: the save then hands its pixels to the writer.
    /// Where the platform can, each band read goes straight into a JPEG encoder, so the picture's
    /// pixels are never all held: only a band, then the encoded bytes.
    struct ReadAhead {
        std::size_t signature = 0;  ///< the composite's: a save of a group alike may use it
        Renderer::TakenComposite placed;  ///< where it lies (its texture is in `read`)
        Matrix toRoot;
        SDL_Renderer* sdl = nullptr;
        Readback read;  ///< its pixels: the whole picture, or one band while it is encoded
        int height = 0;
        int quality = 90;
        std::unique_ptr<JpegStream> jpeg;  ///< encoding it; gone once it is encoded
        bool whole() const { return read.rowsRead >= height; }
    };
    /// Starts reading `taken` (of `sdl`) back ahead, for a JPEG of `quality`; takes its texture.
    void startReadAhead(SDL_Renderer* sdl, std::size_t signature, const Renderer::TakenComposite& taken,
                        const Matrix& toRoot, int quality);
    /// Reads the next band of the picture read ahead; false when there was none to read (or the
    /// driver or the encoder failed, which drops it).
    bool readAheadBand();
    /// Saves the picture read ahead to `path`: what is left of it is read back over the next steps
    /// (or, where it is encoded as it is read, at once). False, with `done` left as it was, when
    /// that failed: nothing is saved then.
    bool saveReadAhead(const std::filesystem::path& path, int quality, CaptureDone& done);

    /// The kept target for `sdl` at this size, made (or remade) if need be; nullptr on failure.
    /// A capture drawn into it uses up what was expected.
    SDL_Texture* targetFor(SDL_Renderer* sdl, int width, int height);
    /// A capture of this many pixels is expected: its target is made in a step after `frame`
    /// and kept until a capture used it.
    void expect(int width, int height, long long frame);
    /// No capture is expected: an idle target is let go.
    void forget();
    /// Reads `texture` of `sdl` back (premultiplied colours) over the next steps and writes it:
    /// the capture is a picture already drawn. Takes the texture.
    void readFrom(SDL_Renderer* sdl, SDL_Texture* texture, int width, int height, const std::filesystem::path& path,
                  int quality, CaptureDone done, long long frame, long long drawn);
    /// Reads the next rows of the pending readback (all of them with `all`), and hands the
    /// picture to the writer once every row is read.
    void readBack(bool all);
    /// Once a step: continues the readback, tells finished writes, makes an expected target (in
    /// one step, its first clearing in the next) and lets an idle target nobody expects go.
    void update(Engine& engine);
    bool finish(const std::filesystem::path& path);
    void discard(const std::filesystem::path& path);

    const bool window;
    CaptureWriter writer;
    SDL_Renderer* owner = nullptr;
    SDL_Texture* target = nullptr;
    int width = 0;
    int height = 0;
    std::optional<Readback> pending;
    std::optional<ReadAhead> ahead;
    struct Expected {
        int width = 0, height = 0;
        long long from = 0;  ///< made in a step after this one
    };
    std::optional<Expected> expected;
    bool targetCleared = false;  ///< drawn into once: its pages are the driver's already
    long long targetsMade = 0;

    /// Steps between a capture expected and its target's making: not in the step that asks
    /// (a screen's first, often), nor right after it.
    static constexpr long long expectDelaySteps = 30;

private:
    bool readRows(SDL_Renderer* sdl, Readback& r, bool all);
    void releaseTarget();
    void makeExpected(Engine& engine);
};

}  // namespace eng
