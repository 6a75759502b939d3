// monkey: a seeded random player drives the real binary headless through every screen for a few
// game minutes and checks after every frame that no play or screen leaves anything behind.
//
//   monkey --binary build/app/mipotafu --seed N --minutes M [--out DIR]
//
// Exits 0 when every invariant held; 1 with one line naming the broken invariant, the frame and
// the replay (with its seed line) that reproduces it; 2 on a bad command line.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "invariants.hpp"
#include "player.hpp"

namespace fs = std::filesystem;

namespace {

constexpr long long kFramesPerMinute = 60 * 60;
constexpr long long kRunFrames = 30 * 60;  // each run a fresh launch of 30 game seconds

struct Options {
    fs::path binary;
    std::uint64_t seed = 0;
    double minutes = 0;
    fs::path out;
};

[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr, "monkey: %s\nusage: monkey --binary FILE --seed N --minutes M [--out DIR]\n", why.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    bool seeded = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) usage(flag + " needs a value");
        const std::string v = argv[i + 1];
        char* end = nullptr;
        if (flag == "--binary") o.binary = v;
        else if (flag == "--out") o.out = v;
        else if (flag == "--seed") {
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end || v[0] == '-') usage("--seed wants a whole number from 0, not \"" + v + "\"");
            seeded = true;
        } else if (flag == "--minutes") {
            o.minutes = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(o.minutes > 0) || o.minutes > 600) usage("--minutes wants a number above 0 (at most 600), not \"" + v + "\"");
        } else usage("unknown flag " + flag);
    }
    if (o.binary.empty() || !seeded || o.minutes <= 0) usage("--binary, --seed and --minutes are required");
    if (access(o.binary.c_str(), X_OK) != 0) usage("cannot run " + o.binary.string());
    return o;
}

// The player has read the first tutorial and cleared the first levels, so every screen is in
// reach; each run starts from a copy of this.
bool prepareData(const fs::path& binary, const fs::path& dir) {
    fs::create_directories(dir);
    const std::string first = "'" + binary.string() + "' --headless --frames 1 --seed 1 --data-dir '" + dir.string() + "' >/dev/null 2>&1";
    if (std::system(first.c_str()) != 0) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir / "app.db").c_str(), &db) != SQLITE_OK) return false;
    std::string sql = "BEGIN; insert or replace into kvstorage values ('tutorial-stage1', '1');"
                      "insert or replace into kvstorage values ('diary-point', '150');";
    for (int n = 1; n <= 30; ++n) sql += "insert or replace into kvstorage values ('level-star" + std::to_string(n) + "', '2');";
    sql += "COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::vector<nlohmann::json> readTrace(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

// The binary's exit status (-1 when it died of a signal).
int play(const fs::path& binary, const std::vector<std::string>& args, const fs::path& log) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen(log.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(127);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const bool keep = !o.out.empty();
    fs::path dir = o.out;
    if (!keep) {
        char pattern[] = "/tmp/monkey-XXXXXX";
        if (!mkdtemp(pattern)) usage("no temporary directory");
        dir = pattern;
    }
    fs::create_directories(dir);
    dir = fs::absolute(dir);
    const fs::path start = dir / "start-data";
    fs::remove_all(start);
    if (!prepareData(o.binary, start)) {
        std::fprintf(stderr, "monkey: the game did not make its data directory in %s\n", start.c_str());
        return 1;
    }

    std::mt19937_64 seeds(o.seed);
    long long left = static_cast<long long>(o.minutes * kFramesPerMinute);
    for (int run = 1; left > 0; ++run) {
        // A fresh launch on the prepared data, into one of the routes in turn.
        const long long frames = std::min(left, kRunFrames);
        const std::uint64_t seed = seeds() % 1000000007ULL;
        const std::string tag = "run-" + std::to_string(run);
        const fs::path replay = dir / (tag + ".replay"), trace = dir / (tag + ".trace"), data = dir / (tag + "-data");
        std::ofstream(replay) << monkey::randomReplay(seed, frames, static_cast<int>((o.seed + run) % monkey::ROUTES));
        fs::remove_all(data);
        fs::copy(start, data, fs::copy_options::recursive);
        const int status = play(o.binary, {"--headless", "--frames", std::to_string(frames), "--replay", replay.string(),
                                           "--trace", trace.string(), "--data-dir", data.string()},
                                dir / (tag + ".log"));
        const auto lines = readTrace(trace);
        const long long last = lines.empty() ? 0 : lines.back().value("frame", 0LL);
        auto breach = status != 0 ? std::optional<monkey::Breach>({"the game never crashes", last, "exit status " + std::to_string(status)})
                                  : monkey::judge(lines);
        if (breach) {
            std::printf("monkey: \"%s\" broken at frame %lld (%s); replay %s: %s --headless --frames %lld --replay %s "
                        "--data-dir <a copy of %s>\n",
                        breach->invariant.c_str(), breach->frame, breach->detail.c_str(), replay.c_str(), o.binary.c_str(),
                        frames, replay.c_str(), start.c_str());
            return 1;
        }
        fs::remove_all(data);
        left -= frames;
    }
    if (!keep) fs::remove_all(dir);
    std::printf("monkey: seed %llu, %g game minutes: every invariant held\n", static_cast<unsigned long long>(o.seed), o.minutes);
    return 0;
}
