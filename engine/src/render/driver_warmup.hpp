#pragma once
// Readying the GL driver for the states a masked composite uses, ahead of the frame that needs
// them (see driver_warmup.cpp).
#include <SDL.h>

#include <chrono>
#include <cstddef>

namespace eng {

struct WarmState;

/// Draws, once, each state a masked composite and its draw on the screen use, where nothing
/// shows: pictures and texts into a composite, coverage multiplying it, and the
/// composite drawn with its premultiplied blend.
class DriverWarmUp {
public:
    explicit DriverWarmUp(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~DriverWarmUp();
    DriverWarmUp(const DriverWarmUp&) = delete;
    DriverWarmUp& operator=(const DriverWarmUp&) = delete;

    /// Draws the next states until `deadline`, at least one; false once all are drawn.
    bool drawUntil(std::chrono::steady_clock::time_point deadline);
    /// States drawn so far, and how many there are.
    std::size_t drawn() const { return next_; }
    static std::size_t states();

private:
    bool drawNext();
    void draw(const WarmState& s);
    SDL_Renderer* sdl_;
    SDL_Texture* composite_ = nullptr;  ///< a tiny stand-in for a composite's target
    std::size_t next_ = 0;
};

}  // namespace eng
