// levelcheck: plays every level with several seeds through the game's autoplay bot and reports how
// the levels fare (see --help).

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <set>
#include <thread>

#include "options.hpp"
#include "plays_file.hpp"
#include "report_files.hpp"
#include "report_md.hpp"
#include "runner.hpp"

namespace {

using namespace levelcheck;

// Zero until a stop signal arrives, then the number of the latest one. The handler writes it while
// the lambda that run() hands to runShards reads it, and volatile sig_atomic_t is a type the
// language lets a handler write.
volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int sig) { stopSignal = sig; }

// The flags stay zero, so SA_RESTART is off: a blocking system call that a signal cuts short fails
// with EINTR instead of resuming.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

void printProgress(const RunProgress& p) {
    // Asked once and kept, as the function runs again for each progress report.
    static const bool terminal = isatty(STDERR_FILENO);
    std::string line = "levelcheck: " + std::to_string(p.done) + "/" + std::to_string(p.total) + " runs done";
    if (p.broken) line += ", " + std::to_string(p.broken) + " broken";
    line += ", " + formatDuration(p.elapsedSeconds) + " elapsed";
    // The average time per finished run is applied to the runs that remain: 40 of 100 done in 120
    // s gives 3 s each, so about 180 s left.
    if (p.done < p.total) line += ", about " + formatDuration(p.elapsedSeconds / p.done * (p.total - p.done)) + " left";
    if (terminal) {
        // The carriage return and erase sequence redraw one line in place, so a shorter text
        // leaves no remains of a longer one. The newline comes only with the last run.
        std::fprintf(stderr, "\r\033[K%s%s", line.c_str(), p.done == p.total ? "\n" : "");
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// Shared last step of run() and rebuild(), giving the exit status: a report that could not be
// written (2) outranks a failed run (1).
int finishReports(const std::vector<Play>& records, const RunInfo& info, bool hard, int unreadable,
                  const std::filesystem::path& out, bool runFailed) {
    const auto written = writeReports(records, info, hard, unreadable, out);
    for (const auto& e : written.errors) std::cerr << "levelcheck: " << e << "\n";
    std::cerr << "levelcheck: " << chartTitle(written.summary) << "; " << written.summary.brokenRuns.size()
              << " broken; wrote " << (out / "report.md").string() << "\n";
    if (!written.errors.empty()) return 2;
    return runFailed ? 1 : 0;
}

/// The binary's size and modification time, to notice a rebuild during a long run; empty when the
/// binary is found on PATH rather than named by a path.
std::string binaryStamp(const std::string& binary) {
    // With a bare name there is no path to look at, so both stamps of a run are empty and compare
    // equal.
    if (binary.find('/') == std::string::npos) return {};
    std::error_code ec;
    // The error_code overloads return fixed values on failure instead of throwing, so a binary
    // that vanishes during the run also changes the stamp.
    const auto size = std::filesystem::file_size(binary, ec);
    const auto time = std::filesystem::last_write_time(binary, ec);
    return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
}

int run(const Options& o) {
    std::vector<Shard> shards;
    // One empty name stands for the bot's default profile; with an empty list the loops below
    // would make no shards. Two levels and three seeds then give 2 × 3 × 1 = 6.
    const std::vector<std::string> profiles = o.profiles.empty() ? std::vector<std::string>{""} : o.profiles;
    for (const auto& profile : profiles)
        for (auto level : o.levels)
            for (auto seed : o.seeds) shards.push_back({static_cast<int>(level), seed, profile});
    // A name without a slash is left to the PATH lookup at spawn time.
    if (o.binary.find('/') != std::string::npos && access(o.binary.c_str(), X_OK) != 0) {
        std::cerr << "levelcheck: " << o.binary << " is not an executable file\n";
        return 2;
    }
    const RunConfig config{o.binary, o.hard, o.jobs, o.timeoutSeconds, o.out};
    RunInfo info;
    info.date = localTimeNow();
    info.binary = o.binary;
    info.build = o.build;
    info.levels = o.levelsText;
    info.seeds = o.seeds;
    info.hard = o.hard;
    info.jobs = o.jobs;
    info.shardsTotal = static_cast<int>(shards.size());
    std::cerr << "levelcheck: " << counted(shards.size(), "run") << " (" << counted(o.levels.size(), "level") << " × "
              << counted(o.seeds.size(), "seed") << " × " << counted(profiles.size(), "profile") << "), " << o.jobs << " at once\n";
    // From here a stop signal only sets the flag instead of ending the process, so the runs
    // already made still reach the reports.
    catchStopSignals();
    const std::string stamp = binaryStamp(o.binary);
    const auto started = std::chrono::steady_clock::now();
    auto result = runShards(shards, config, printProgress, [] { return stopSignal != 0; });
    info.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    info.shardsRun = result.shardsRun;
    info.interrupted = result.interrupted;
    info.binaryChanged = binaryStamp(o.binary) != stamp;
    if (info.binaryChanged) std::cerr << "levelcheck: warning: " << o.binary << " changed during the run\n";
    // The leading newline steps off a progress line that was left open on a terminal.
    if (result.interrupted) std::cerr << "\nlevelcheck: interrupted; reporting the " << result.shardsRun << " runs made\n";
    sortRecords(result.records);
    int status = 0;
    // Both writes happen while the list is built, before the loop body starts, so a failure of the
    // first does not keep the second from being tried.
    for (const auto& error : {writePlaysFile(o.out / "plays.jsonl", result.records), writeRunInfo(o.out / "run.json", info)}) {
        if (!error.empty()) {
            std::cerr << "levelcheck: " << error << "\n";
            status = 2;
        }
    }
    const bool broke = std::any_of(result.records.begin(), result.records.end(),
                                   [](const Play& p) { return p.outcome == Outcome::Broken; });
    const int reportStatus = finishReports(result.records, info, o.hard, 0, o.out, broke || result.interrupted);
    // The larger status wins, so a failed write of plays.jsonl or run.json (2) is not hidden by a
    // report status of 0 or 1.
    return std::max(status, reportStatus);
}

int rebuild(const Options& o) {
    auto file = readPlaysFile(o.from);
    if (!file.error.empty()) {
        std::cerr << "levelcheck: " << file.error << "\n";
        return 2;
    }
    for (const auto& problem : file.problems) std::cerr << "levelcheck: skipped " << problem << "\n";
    auto& records = file.records;
    const std::set<std::uint64_t> levels(o.levels.begin(), o.levels.end()), seeds(o.seeds.begin(), o.seeds.end());
    // A filter applies only when its flag was given; otherwise the default lists would drop plays
    // outside 1-200 or seeds 1 to 3. Plays without a level number go as soon as --levels is given,
    // and that test also guards the dereference.
    std::erase_if(records, [&](const Play& p) {
        return (o.levelsGiven && (!p.level || !levels.count(static_cast<std::uint64_t>(*p.level)))) ||
               (o.seedsGiven && !seeds.count(p.seed));
    });
    // Looked up beside the plays file, not in the output directory.
    const auto saved = readRunInfo(o.from.parent_path() / "run.json");
    RunInfo info = saved.value_or(RunInfo{});
    info.rebuiltFrom = o.from.string();
    if (o.levelsGiven) info.levels = o.levelsText;
    // Without a saved run.json or --seeds the list stays empty, since the default seeds say
    // nothing about what was played.
    if (o.seedsGiven || !saved) info.seeds = o.seedsGiven ? o.seeds : std::vector<std::uint64_t>{};
    // An explicit --hard wins, then the saved run, then what the plays themselves show.
    const bool hard = o.hardGiven ? o.hard : saved ? saved->hard : allLevelPlaysHard(records);
    // Passing false means broken plays in the file do not affect the status: a rebuild ends with 0
    // or 2.
    return finishReports(records, info, hard, static_cast<int>(file.problems.size()), o.out, false);
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), std::thread::hardware_concurrency());
    if (parsed.options.help) {
        std::cout << usage();
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "levelcheck: " << parsed.error << "\n";
        return 2;
    }
    const auto& o = parsed.options;
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    if (ec) {
        std::cerr << "levelcheck: cannot make " << o.out.string() << ": " << ec.message() << "\n";
        return 2;
    }
    // parseOptions has made sure that exactly one of --from and --binary is set.
    return o.from.empty() ? run(o) : rebuild(o);
}
