/*
 * Sorts play records into groups by level and reduces them to figures per level, per band and
 * overall. One pass filters the records and fills the groups, then each group becomes a level's
 * statistics, and the bands are built from those statistics together with the same groups. The
 * groups hold pointers into the caller's records and live only during the call, while the summary
 * holds copies and can outlive the records. Broken records are kept apart from plays throughout,
 * so they never enter a median.
 */
#include "aggregate.hpp"

#include <algorithm>
#include <map>

namespace levelcheck {
namespace {

constexpr int CELLS_PER_SET = 24;

// Points into the records given to aggregate, which must stay in place while the groups are in
// use.
struct LevelPlays {
    std::vector<const Play*> plays;
    std::vector<const Play*> broken;
};

std::vector<double> figure(const std::vector<const Play*>& plays, double (*of)(const Play&)) {
    std::vector<double> values;
    values.reserve(plays.size());
    for (const Play* p : plays) values.push_back(of(*p));
    return values;
}

double taps(const Play& p) { return p.taps; }
double gameSeconds(const Play& p) { return p.gameSeconds; }
/// Stars are earned by landing; whatever else a play reports, it earned none.
int earnedStars(const Play& p) { return p.outcome == Outcome::Clear ? p.stars : 0; }
double stars(const Play& p) { return earnedStars(p); }
// A play that reports no cells counts as 0 percent instead of dividing by zero.
double knockedPercent(const Play& p) { return p.cells > 0 ? 100.0 * p.knocked / p.cells : 0.0; }

LevelStats levelStats(int level, const LevelPlays& group) {
    LevelStats s;
    s.level = level;
    std::set<std::uint64_t> seedsWithPlay;
    for (const Play* p : group.plays) {
        seedsWithPlay.insert(p->seed);
        ++s.runs;
        s.cleared += p->outcome == Outcome::Clear;
        s.threeStars += earnedStars(*p) == 3;
        s.fails += p->outcome == Outcome::Fail;
        s.timeouts += p->outcome == Outcome::Timeout;
        s.others += p->outcome != Outcome::Clear && p->outcome != Outcome::Fail && p->outcome != Outcome::Timeout;
        const int sets = p->cells / CELLS_PER_SET;
        // 0 stands for "no value yet"; without that test the initial 0 would win every comparison.
        // Sets are whole ones: 100 cells / 24 gives 4.
        s.setsMin = s.setsMin == 0 ? sets : std::min(s.setsMin, sets);
        s.setsMax = std::max(s.setsMax, sets);
        // The two start from opposite ends of the scale, so the first play sets both. For plays
        // earning 2 and then 0 stars, starsMin goes 2, 0 and starsMax stays at 2.
        s.starsMin = std::min(s.starsMin.value_or(3), earnedStars(*p));
        s.starsMax = std::max(s.starsMax.value_or(0), earnedStars(*p));
    }
    std::set<std::uint64_t> brokenSeedsWithoutPlay;
    for (const Play* b : group.broken) {
        ++s.broken;
        // Collected as a set so that a seed counts once as a run however often it broke. If seed 5
        // has a play and a broken record, and seed 7 broke twice without a play, broken is 3 but
        // runs is 2.
        if (!seedsWithPlay.count(b->seed)) brokenSeedsWithoutPlay.insert(b->seed);
    }
    s.runs += static_cast<int>(brokenSeedsWithoutPlay.size());
    s.starsMedian = median(figure(group.plays, stars));
    s.medianTaps = median(figure(group.plays, taps));
    s.medianGameSeconds = median(figure(group.plays, gameSeconds));
    s.medianKnockedPercent = median(figure(group.plays, knockedPercent));
    return s;
}

std::vector<BandStats> bandStats(const std::map<int, LevelPlays>& byLevel, const std::vector<LevelStats>& levels) {
    std::map<int, BandStats> bands;
    std::map<int, std::vector<const Play*>> bandPlays;
    for (const auto& s : levels) {
        // Subtracting 1 puts level 20 in band 0 (1-20) and level 21 in band 1 (21-40).
        const int band = (s.level - 1) / BAND_SIZE;
        auto& b = bands[band];
        b.first = band * BAND_SIZE + 1;
        b.last = b.first + BAND_SIZE - 1;
        b.runs += s.runs;
        b.cleared += s.cleared;
        // at() relies on levels having been made from this same map; a level missing from it would
        // throw.
        const auto& plays = byLevel.at(s.level).plays;
        for (const Play* p : plays) {
            b.hangs += isHang(*p);
            // The clamp keeps the index inside the four slots whatever star count was reported.
            if (p->outcome == Outcome::Clear) ++b.clearStars[static_cast<size_t>(std::clamp(p->stars, 0, 3))];
        }
        bandPlays[band].insert(bandPlays[band].end(), plays.begin(), plays.end());
    }
    std::vector<BandStats> out;
    for (auto& [band, b] : bands) {
        // Taken over the pooled plays, not over the level medians, so a level with more plays
        // weighs more.
        b.medianTaps = median(figure(bandPlays[band], taps));
        b.medianGameSeconds = median(figure(bandPlays[band], gameSeconds));
        out.push_back(b);
    }
    return out;
}

}  // namespace

// These tests are false for n = 0, where "every" and "none" would otherwise both hold. For
// mostRuns, exactly half is enough: 3 of 6 passes, 3 of 7 does not.
bool everyRun(int k, int n) { return n > 0 && k == n; }
bool mostRuns(int k, int n) { return n > 0 && 2 * k >= n; }
bool noRun(int k, int n) { return n > 0 && k == 0; }

std::vector<int> Summary::levelsWhere(bool (*test)(int k, int n), bool threeStarsCount) const {
    std::vector<int> out;
    for (const auto& s : levels) {
        if (test(threeStarsCount ? s.threeStars : s.cleared, s.runs)) out.push_back(s.level);
    }
    return out;
}

// Takes the values by copy because it sorts them. For 1, 2, 3, 4 it returns 2.5.
std::optional<double> median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool allLevelPlaysHard(const std::vector<Play>& records) {
    // Stays false when no record has a level, so a file without level plays is not taken for hard.
    bool any = false;
    for (const auto& r : records) {
        if (!r.level) continue;
        if (!r.hard) return false;
        any = true;
    }
    return any;
}

bool isHang(const Play& play) { return play.outcome == Outcome::Timeout || play.outcomeWord == "stuck"; }

std::vector<std::string> profilesIn(const std::vector<Play>& records) {
    static const std::vector<std::string> known = {"expert", "casual", "novice"};
    std::set<std::string> seen;
    for (const auto& r : records)
        if (r.mode == "level") seen.insert(r.profile);
    std::vector<std::string> out;
    for (const auto& k : known)
        if (seen.erase(k)) out.push_back(k);
    out.insert(out.end(), seen.begin(), seen.end());
    return out;
}

Summary aggregate(const std::vector<Play>& records, bool hard, const std::string& profile) {
    Summary summary;
    summary.hard = hard;
    summary.profile = profile;
    std::map<int, LevelPlays> byLevel;
    std::set<std::uint64_t> seeds;
    for (const auto& r : records) {
        // The filters run in this order and each ends with continue, so a left-out record is
        // counted under just one reason.
        if (r.mode != "level" || !r.level) {
            ++summary.skippedOtherMode;
            continue;
        }
        if (r.hard != hard) {
            ++summary.skippedOtherVariant;
            continue;
        }
        if (!profile.empty() && r.profile != profile) {
            ++summary.skippedOtherProfile;
            continue;
        }
        seeds.insert(r.seed);
        auto& group = byLevel[*r.level];
        if (r.outcome == Outcome::Broken) {
            group.broken.push_back(&r);
            summary.brokenRuns.push_back(r);
        } else {
            group.plays.push_back(&r);
            summary.playWallSeconds += r.wallSeconds;
            if (!r.botVersion.empty()) summary.botVersions.insert(r.botVersion);
            // A hang is listed in addition to its outcome: a timeout also counts in its level's
            // timeouts.
            if (isHang(r)) summary.hangs.push_back(r);
            if (r.outcome == Outcome::Clear) ++summary.clearStars[static_cast<size_t>(std::clamp(r.stars, 0, 3))];
            if (r.outcome != Outcome::Clear && r.outcome != Outcome::Fail && r.outcome != Outcome::Timeout)
                ++summary.otherOutcomes[r.outcomeWord];
        }
    }
    for (const auto& [level, group] : byLevel) {
        summary.levels.push_back(levelStats(level, group));
        summary.runs += summary.levels.back().runs;
        summary.cleared += summary.levels.back().cleared;
    }
    summary.bands = bandStats(byLevel, summary.levels);
    summary.seeds.assign(seeds.begin(), seeds.end());
    // The level can be read without a test because records lacking one were dropped above. Records
    // equal in level and seed keep their input order through the stable sorts.
    const auto byLevelThenSeed = [](const Play& a, const Play& b) { return std::pair(*a.level, a.seed) < std::pair(*b.level, b.seed); };
    std::stable_sort(summary.brokenRuns.begin(), summary.brokenRuns.end(), byLevelThenSeed);
    std::stable_sort(summary.hangs.begin(), summary.hangs.end(), byLevelThenSeed);
    return summary;
}

}  // namespace levelcheck
