/*
 * Runs each shard as a child process and turns its output and exit into records, all from one
 * thread. The loop in runShards fills free places from a queue and calls step, which polls the
 * children, reads their lines and closes those that are done. Lines are sorted into the shard's
 * play and the ones not counted; at the end these and the exit status decide whether a broken
 * record is added. Finished shards and failed starts meet in one place that updates the result and
 * reports progress.
 */
#include "runner.hpp"

#include <poll.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <list>
#include <optional>
#include <system_error>
#include <thread>

#include "child.hpp"

namespace levelcheck {
namespace {

using Clock = std::chrono::steady_clock;

/// How long after its exit a child's stdout may stay open (held by something it started) before
/// the shard is closed without it.
constexpr auto DRAIN_GRACE = std::chrono::seconds(2);
// Also caps the sleep between start retries, so a stop request or a timeout is noticed within
// about a tenth of a second.
constexpr int POLL_MS = 100;
// Shortens only the quote inside a reason; the full line is still kept among the uncounted ones.
constexpr std::size_t QUOTE_LIMIT = 160;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Names both the data directory and the log, such as "level-12-hard-seed-7", so two shards alike
// in level, seed and profile must not run at once.
std::string shardName(const Shard& shard, bool hard) {
    return "level-" + std::to_string(shard.level) + (hard ? "-hard" : "") + "-seed-" + std::to_string(shard.seed) +
           (shard.profile.empty() ? "" : "-" + shard.profile);
}

// Play lines are compared with this name, so an empty profile has to be spelled out as the
// default.
std::string profileOf(const Shard& shard) { return shard.profile.empty() ? "expert" : shard.profile; }

struct Running {
    Shard shard;
    Child child;
    Clock::time_point started;
    // Set when the exit is first seen; the entry then lives on until stdout is closed or the grace
    // is over.
    std::optional<Clock::time_point> exitedAt;
    std::filesystem::path logPath, dataDir;
    std::optional<Play> play;  ///< the first play of this shard's level, seed and variant
    std::vector<std::string> badLines;  ///< why each unreadable line could not be read
    std::vector<std::string> uncounted;  ///< lines not taken as the play: unreadable, stray or repeated
    int strays = 0;
    std::string killedFor;  ///< set when we killed it
};

// Owns the running children and the result they add to. It holds the config by reference, so the
// config must outlive it.
class Scheduler {
public:
    Scheduler(const RunConfig& config, int total) : config_(config), total_(total) {}

    /// Starts `shard`, or records it as broken when it cannot start. Returns false, recording nothing,
    /// when the start failed as a rebuild of the binary would make it fail and `lastAttempt` is false.
    bool start(const Shard& shard, bool lastAttempt);
    /// Waits up to one poll period for output, then reads and finishes what can be finished.
    void step();
    void killAll();
    bool busy() const { return !running_.empty(); }
    int runningCount() const { return static_cast<int>(running_.size()); }

    RunResult result;
    RunProgress progress;
    std::function<void(const RunProgress&)> onProgress;

private:
    void take(Running& r, const std::vector<std::string>& lines);
    void finish(Running& r, int waitStatus);
    void record(std::optional<Play> play, std::optional<Play> broken);

    const RunConfig& config_;
    int total_;
    std::list<Running> running_;
    Clock::time_point begun_ = Clock::now();
};

bool Scheduler::start(const Shard& shard, bool lastAttempt) {
    const auto logDir = config_.workDir / "logs";
    const auto dataDir = config_.workDir / "tmp" / shardName(shard, config_.hard);
    std::error_code ec;
    std::filesystem::create_directories(logDir, ec);
    // Clears what an earlier run may have left under the same name, so the child starts with an
    // empty directory.
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    const auto logPath = logDir / (shardName(shard, config_.hard) + ".log");
    std::string error;
    int code = 0;
    auto child = Child::spawn(childArguments(config_, shard, dataDir), logPath, error, code);
    if (!child) {
        std::filesystem::remove_all(dataDir, ec);
        std::filesystem::remove(logPath, ec);
        // The errors a binary gives while it is being replaced: missing, not yet executable, still
        // open for writing, or not yet a valid program. Any other error is recorded at once.
        const bool rebuilding = code == ENOENT || code == EACCES || code == ETXTBSY || code == ENOEXEC;
        if (rebuilding && !lastAttempt) return false;
        record({}, makeBroken(shard.level, config_.hard, shard.seed, error, "", {}, profileOf(shard)));
        return true;
    }
    // The values follow the order of Running's members; those after dataDir keep their defaults.
    running_.push_back(Running{shard, std::move(*child), Clock::now(), std::nullopt, logPath, dataDir});
    return true;
}

void Scheduler::take(Running& r, const std::vector<std::string>& lines) {
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        auto parsed = parsePlayLine(line);
        const auto& p = parsed.play;
        // Once a play is held, a second matching line fails this test and counts as a repeat.
        if (p && !r.play && p->mode == "level" && p->level == r.shard.level && p->seed == r.shard.seed &&
            p->hard == config_.hard && p->profile == profileOf(r.shard)) {
            r.play = std::move(*parsed.play);
            continue;
        }
        // Counting a stray or repeated play would give its level a run it did not have.
        if (p) {
            ++r.strays;
        } else {
            const bool cut = line.size() > QUOTE_LIMIT;
            // A line of 200 characters is quoted as its first 160 and "...".
            r.badLines.push_back(parsed.error + ": " + line.substr(0, QUOTE_LIMIT) + (cut ? "..." : ""));
        }
        r.uncounted.push_back(line);
    }
}

void Scheduler::step() {
    // Built anew each time, without the children whose stdout is closed. With no descriptors left,
    // poll simply waits out its period, which keeps the loop from spinning until the exits come.
    std::vector<pollfd> fds;
    for (const auto& r : running_) {
        if (r.child.stdoutFd() >= 0) fds.push_back({r.child.stdoutFd(), POLLIN, 0});
    }
    ::poll(fds.data(), fds.size(), POLL_MS);  // EINTR is fine: everything below is checked anyway
    for (auto it = running_.begin(); it != running_.end();) {
        Running& r = *it;
        take(r, r.child.readLines());
        const auto status = r.child.poll();
        if (status && !r.exitedAt) r.exitedAt = Clock::now();
        const bool timedOut = config_.timeoutSeconds > 0 && secondsSince(r.started) > config_.timeoutSeconds;
        // A child that has already exited is not timed out, even if its stdout is still held open
        // past the limit.
        if (!status && timedOut) {
            r.killedFor = "timed out after " + std::to_string(std::lround(config_.timeoutSeconds)) + " s and was killed";
            r.child.killAndReap();
            // Picks up what the child printed before the kill, so a play finished in time still
            // counts.
            take(r, r.child.readLines());
            // Dated back by the whole grace, so the test below passes at once and the shard is
            // finished in this same pass.
            r.exitedAt = Clock::now() - DRAIN_GRACE;
        }
        const bool drained = r.child.stdoutFd() < 0 || (r.exitedAt && Clock::now() - *r.exitedAt >= DRAIN_GRACE);
        if (r.exitedAt && drained) {
            // Relies on Child::poll still giving the status after the child has been reaped.
            finish(r, *r.child.poll());
            it = running_.erase(it);
        } else {
            ++it;
        }
    }
}

// Gathers every reason the run counts as broken, joined by "; ". A play and a broken record can
// both come from one shard.
void Scheduler::finish(Running& r, int waitStatus) {
    std::vector<std::string> reasons;
    // Our own kill explains the exit better than the signal it left in the wait status, so that is
    // not described as well.
    if (!r.killedFor.empty()) {
        reasons.push_back(r.killedFor);
    } else if (auto status = describeWaitStatus(waitStatus); !status.empty()) {
        reasons.push_back(status);
    }
    if (!r.badLines.empty()) {
        reasons.push_back("unreadable line (" + r.badLines.front() + ")");
        // Three unreadable lines give the first one quoted, then " and 2 more".
        if (r.badLines.size() > 1) reasons.back() += " and " + std::to_string(r.badLines.size() - 1) + " more";
    }
    if (r.strays > 0) reasons.push_back(std::to_string(r.strays) + " play lines of another run or repeated");
    if (!r.play && reasons.empty()) reasons.push_back("exited without a play line for its level and seed");
    std::error_code ec;
    std::filesystem::remove_all(r.dataDir, ec);
    std::optional<Play> broken;
    if (!reasons.empty()) {
        std::string reason = reasons.front();
        for (std::size_t i = 1; i < reasons.size(); ++i) reason += "; " + reasons[i];
        // On failure file_size returns the largest value, which is above 0, so the error code must
        // be tested after it.
        const bool logKept = std::filesystem::file_size(r.logPath, ec) > 0 && !ec;
        if (!logKept) std::filesystem::remove(r.logPath, ec);
        const auto relative = std::filesystem::relative(r.logPath, config_.workDir, ec);
        broken = makeBroken(r.shard.level, config_.hard, r.shard.seed, reason, logKept ? relative.string() : "",
                            r.uncounted, profileOf(r.shard));
    } else {
        // A run without fault leaves no log, even if it wrote to stderr.
        std::filesystem::remove(r.logPath, ec);
    }
    record(std::move(r.play), std::move(broken));
}

// Counts the shard once however many records it adds: a play with a stray line beside it adds two
// records, one shard done and one broken.
void Scheduler::record(std::optional<Play> play, std::optional<Play> broken) {
    if (play) result.records.push_back(std::move(*play));
    if (broken) {
        result.records.push_back(std::move(*broken));
        ++progress.broken;
    }
    ++result.shardsRun;
    progress.done = result.shardsRun;
    progress.total = total_;
    progress.elapsedSeconds = secondsSince(begun_);
    if (onProgress) onProgress(progress);
}

// The children killed here are not recorded, so a play already read from them is lost and
// shardsRun leaves them out.
void Scheduler::killAll() {
    std::error_code ec;
    for (auto& r : running_) {
        r.child.killAndReap();
        std::filesystem::remove_all(r.dataDir, ec);
        std::filesystem::remove(r.logPath, ec);
    }
    running_.clear();
}

}  // namespace

// The binary comes first, as the program name. Level 12 becomes "level:12", or "level-hard:12" for
// the hard variant.
std::vector<std::string> childArguments(const RunConfig& config, const Shard& shard, const std::filesystem::path& dataDir) {
    std::vector<std::string> args{config.binary,
                                  "--autoplay",
                                  std::string(config.hard ? "level-hard:" : "level:") + std::to_string(shard.level),
                                  "--seed",
                                  std::to_string(shard.seed),
                                  "--jobs",
                                  "1",
                                  "--data-dir",
                                  dataDir.string()};
    if (!shard.profile.empty()) args.insert(args.end(), {"--profile", shard.profile});
    return args;
}

RunResult runShards(const std::vector<Shard>& shards, const RunConfig& config,
                    const std::function<void(const RunProgress&)>& progress,
                    const std::function<bool()>& stopRequested) {
    Scheduler scheduler(config, static_cast<int>(shards.size()));
    scheduler.onProgress = progress;
    std::deque<Shard> pending(shards.begin(), shards.end());
    // With no job allowed, nothing would ever start and the loop would never end.
    const int jobs = std::max(1, config.jobs);
    const auto retryDelay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(config.startRetrySeconds));
    int attempts = 0;  // of the shard at the front of `pending`
    Clock::time_point retryAt = Clock::now();
    while (!pending.empty() || scheduler.busy()) {
        if (stopRequested && stopRequested()) {
            scheduler.killAll();
            scheduler.result.interrupted = true;
            break;
        }
        while (!pending.empty() && scheduler.runningCount() < jobs && Clock::now() >= retryAt) {
            // With 30 attempts, calls 1 to 29 may ask for a retry and the 30th must settle the
            // shard. Meanwhile the shards behind it wait too, while running children are still
            // served below.
            if (!scheduler.start(pending.front(), ++attempts >= config.startAttempts)) {
                retryAt = Clock::now() + retryDelay;
                break;
            }
            // Reached both when the child started and when its failure was recorded; either way
            // the shard is dealt with.
            pending.pop_front();
            attempts = 0;
        }
        if (scheduler.busy()) {
            scheduler.step();
        } else if (!pending.empty()) {
            // Nothing is running here, so only the retry time matters; if it has just passed, the
            // negative duration returns at once.
            std::this_thread::sleep_for(std::min<Clock::duration>(retryAt - Clock::now(), std::chrono::milliseconds(POLL_MS)));
        }
    }
    std::error_code ec;
    std::filesystem::remove(config.workDir / "tmp", ec);  // only when empty
    // Stays in place when a broken run has left its log there.
    std::filesystem::remove(config.workDir / "logs", ec);
    // The result is a member and not a local variable, so without the move all records would be
    // copied.
    return std::move(scheduler.result);
}

}  // namespace levelcheck
