#pragma once
// Small builders shared by the levelcheck tests: plays written as the autoplay prints them, and a
// temporary directory removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "play_line.hpp"

namespace levelcheck::testing {

struct PlaySpec {
    int level = 1;
    std::uint64_t seed = 1;
    const char* outcome = "clear";
    int stars = 3;
    int taps = 10;
    double gameSeconds = 20;
    int knocked = 36;
    int cells = 72;
    bool hard = false;
    const char* profile = nullptr;  ///< none: the line names no profile, as the expert's older lines
};

/// The line the autoplay would print for `p`.
inline std::string playLine(const PlaySpec& p) {
    return "{\"mode\":\"level\",\"level\":" + std::to_string(p.level) + ",\"hard\":" + (p.hard ? "true" : "false") +
           ",\"seed\":" + std::to_string(p.seed) + ",\"outcome\":\"" + p.outcome + "\",\"stars\":" +
           std::to_string(p.stars) + ",\"score\":100,\"knocked\":" + std::to_string(p.knocked) + ",\"cells\":" +
           std::to_string(p.cells) + ",\"taps\":" + std::to_string(p.taps) + ",\"game_s\":" +
           std::to_string(p.gameSeconds) + ",\"wall_s\":1.5" + (p.profile ? ",\"profile\":\"" + std::string(p.profile) + "\"" : "") + "}";
}

/// `p` parsed; the builders above always give a good line.
inline Play play(const PlaySpec& p) { return *parsePlayLine(playLine(p)).play; }

/// Three normal levels (1, 2, 25) with clears, a fail, a timeout and two broken runs, plus a hard play
/// and a challenge play that a normal report leaves out.
inline std::vector<Play> fixture() {
    return {
        // Level 1: two clears and a fail.
        play({.level = 1, .seed = 1, .stars = 3, .taps = 10, .gameSeconds = 20, .knocked = 36, .cells = 72}),
        play({.level = 1, .seed = 2, .stars = 2, .taps = 14, .gameSeconds = 30, .knocked = 54, .cells = 72}),
        play({.level = 1, .seed = 3, .outcome = "fail", .stars = 0, .taps = 6, .gameSeconds = 8, .knocked = 18, .cells = 72}),
        // Level 2: a timeout, a clear, and a run that broke without a play.
        play({.level = 2, .seed = 1, .outcome = "timeout", .stars = 0, .taps = 40, .gameSeconds = 180, .knocked = 0, .cells = 96}),
        play({.level = 2, .seed = 2, .stars = 1, .taps = 20, .gameSeconds = 40, .knocked = 48, .cells = 96}),
        makeBroken(2, false, 3, "killed by signal 11 (Segmentation fault)", ""),
        // Level 25: one clear whose child still exited non-zero afterwards.
        play({.level = 25, .seed = 1, .stars = 3, .taps = 30, .gameSeconds = 50, .cells = 120}),
        makeBroken(25, false, 1, "exit status 3", "logs/level-25-seed-1.log"),
        // Left out: the hard variant and another mode.
        play({.level = 1, .seed = 1, .outcome = "fail", .stars = 0, .hard = true}),
        *parsePlayLine(R"({"mode":"challenge","level":null,"hard":false,"seed":1,"outcome":"end","stars":1,)"
                       R"("score":5,"knocked":1,"cells":24,"taps":1,"game_s":1,"wall_s":1})")
             .play,
    };
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "levelcheck-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace levelcheck::testing
