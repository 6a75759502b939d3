#pragma once
// Frame costs and memory of the bot's own play (never of its look-ahead copies), written as one
// JSON line every ten seconds of game time, for soaks and performance figures.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "autoplay/cost_histogram.hpp"

namespace eng {
class Engine;
}

namespace autoplay {

class Meter {
public:
    /// Writes to the file when one is named.
    explicit Meter(const std::filesystem::path& file);
    ~Meter();
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    /// One frame of the run: the engine's whole step and Box2D's share of it, microseconds;
    /// `inPlay` when a play was going on (not the screens around it, nor a scene change).
    void frame(double stepUs, double box2dUs, bool inPlay);
    /// Every ten seconds of game time: a line with the medians since the last one (of the frame, of
    /// Box2D's step and of each frame's cost beyond its step; the same three over the frames of a
    /// play only), resident memory, bodies in the world and the sets built in the current play.
    void maybeSample(eng::Engine& engine, int setsBuilt, int plays);
    /// One line on stderr over the whole run: frames, median frame cost and Box2D's share, and how
    /// many times faster than real time the play ran (search not counted).
    void summarise() const;
    /// Resident memory of this process in MB (from /proc), 0 when unknown.
    static double residentMb();
    static double residentMbOf(const char* field);

private:
    std::FILE* out_ = nullptr;
    long long frames_ = 0;
    std::vector<double> step_, box2d_, beyondBox2d_;
    std::vector<double> playStep_, playBox2d_, playBeyondBox2d_;
    CostHistogram allSteps_, allBox2d_;  ///< the whole run, for the summary
};

}  // namespace autoplay
