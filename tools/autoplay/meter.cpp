#include "autoplay/meter.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <numeric>

#include <nlohmann/json.hpp>

#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/physics.hpp"

namespace autoplay {
namespace {

constexpr long long framesPerSample = 600;  // ten seconds of game time

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The game's cost beyond Box2D's step over a window's sums: the part of the simulation's time it
// takes, whatever the mix of resting and moving frames.
double shareOfSums(const std::vector<double>& beyond, const std::vector<double>& box2d) {
    const double box2dSum = std::accumulate(box2d.begin(), box2d.end(), 0.0);
    return box2dSum > 0 ? std::accumulate(beyond.begin(), beyond.end(), 0.0) / box2dSum : 0;
}

}  // namespace

Meter::Meter(const std::filesystem::path& file) {
    if (file.empty()) return;
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) eng::logLine("autoplay", "cannot write the stats file " + file.string());
}

Meter::~Meter() {
    if (out_) std::fclose(out_);
}

void Meter::frame(double stepUs, double box2dUs, bool inPlay) {
    ++frames_;
    step_.push_back(stepUs);
    box2d_.push_back(box2dUs);
    beyondBox2d_.push_back(stepUs - box2dUs);
    if (inPlay) {
        playStep_.push_back(stepUs);
        playBox2d_.push_back(box2dUs);
        playBeyondBox2d_.push_back(stepUs - box2dUs);
    }
    allSteps_.add(stepUs);
    allBox2d_.add(box2dUs);
}

void Meter::summarise() const {
    if (allSteps_.count() == 0) return;
    const double frame = allSteps_.median(), box2d = allBox2d_.median();
    char text[256];
    std::snprintf(text, sizeof text, "%lld frames, median frame %.1f us (Box2D step %.1f us), %.0fx real time, %.1f MB resident",
                  frames_, frame, box2d, frame > 0 ? eng::Engine::frameMs * 1000 / frame : 0, residentMb());
    eng::logLine("autoplay", text);
}

double Meter::residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Resident memory by kind, from /proc/self/status: "RssAnon" (the heap and other private data) or
// "RssFile" (pages of the program and its libraries, which grow as code runs for the first time).
double Meter::residentMbOf(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == std::string(field) + ":" && status >> kb) return kb / 1024.0;
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void Meter::maybeSample(eng::Engine& engine, int setsBuilt, int plays) {
    if (frames_ == 0 || frames_ % framesPerSample != 0) return;
    const nlohmann::json line = {{"game_s", frames_ / 60},
                                 {"rss_mb", residentMb()},
                                 {"rss_anon_mb", residentMbOf("RssAnon")},
                                 {"rss_file_mb", residentMbOf("RssFile")},
                                 {"frame_us", median(step_)},
                                 {"box2d_us", median(box2d_)},
                                 {"game_us", median(beyondBox2d_)},
                                 // The screens between plays step a world with little or nothing
                                 // in it, which pulls the medians above towards zero.
                                 {"play_frame_us", median(playStep_)},
                                 {"play_box2d_us", median(playBox2d_)},
                                 {"play_game_us", median(playBeyondBox2d_)},
                                 {"game_share_of_sums", shareOfSums(beyondBox2d_, box2d_)},
                                 {"play_game_share_of_sums", shareOfSums(playBeyondBox2d_, playBox2d_)},
                                 {"bodies", engine.physics().bodyCount()},
                                 {"sets", setsBuilt},
                                 {"plays", plays}};
    step_.clear();
    box2d_.clear();
    beyondBox2d_.clear();
    playStep_.clear();
    playBox2d_.clear();
    playBeyondBox2d_.clear();
    if (!out_) return;
    std::fprintf(out_, "%s\n", line.dump().c_str());
    std::fflush(out_);
}

}  // namespace autoplay
