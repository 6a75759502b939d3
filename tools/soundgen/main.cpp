// soundgen --out DIR: writes every sound of the game under DIR ("sound/se/...", "sound/bgm/...").
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "catalogue.hpp"
#include "mp3_writer.hpp"
#include "music.hpp"

namespace {

int usage() {
    std::fprintf(stderr, "usage: soundgen --out DIR\n");
    return 2;
}

}  // namespace

// Needs a non-empty --out value: a trailing --out without one is a usage error, and of repeated
// ones the last wins. Exit codes are 0 for success, 1 for an exception and 2 for bad usage.
int main(int argc, char** argv) {
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else
            return usage();
    }
    if (out.empty()) return usage();
    auto started = std::chrono::steady_clock::now();
    try {
        int count = 0;
        for (const soundgen::EffectFile& effect : soundgen::allEffects()) {
            soundgen::Buffer samples = effect.make();
            // This only lowers the level: an effect below the ceiling keeps its own loudness, so
            // differences set by the makers survive.
            if (soundgen::peakOf(samples) > soundgen::effectPeak) soundgen::normalize(samples, soundgen::effectPeak);
            soundgen::writeMp3(out / effect.path, samples);
            ++count;
        }
        // renderLoop() has already scaled both channels to a common peak of 0.8, so the effect
        // ceiling is not applied here.
        soundgen::Stereo theme = soundgen::renderLoop(soundgen::mainTheme());
        soundgen::writeMp3(out / soundgen::mainThemePath, theme.left, theme.right);
        ++count;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("soundgen: %d files in %s (%.1f s)\n", count, out.string().c_str(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
