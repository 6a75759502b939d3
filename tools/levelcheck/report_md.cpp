/*
 * Turns aggregated summaries into Markdown, either a full report on one summary or a comparison of
 * several player profiles. The full report comes from helpers that append to one shared stream in
 * reading order; each section opens with a blank line and relies on the one before having ended
 * its last line. Small formatters decide how counts, figures and missing values look, so the
 * tables agree with each other. The result is returned as a string, and writing it to disk is left
 * to the caller.
 */
#include "report_md.hpp"

#include <cmath>
#include <map>
#include <cstdio>
#include <sstream>
#include <utility>

#include "number_list.hpp"

namespace levelcheck {
namespace {

const char* const DASH = "–";

/// `v` with at most `decimals` decimals and no trailing zeros ("2", "2.5").
std::string trimmed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // Zeros are cut only behind a decimal point; without this test "10" printed with no decimals
    // would shrink to "1". With one decimal, 2.0 goes from "2.0" to "2." and then to "2", while
    // 2.5 stays as it is.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A missing figure gives the bare dash without its unit, so it cannot be mistaken for a measured
// zero.
std::string orDash(const std::optional<double>& v, int decimals, bool trim, const char* unit = "") {
    if (!v) return DASH;
    return (trim ? trimmed(*v, decimals) : fixed(*v, decimals)) + unit;
}

std::string ratio(int k, int n) { return std::to_string(k) + "/" + std::to_string(n); }

// 100.0 comes first to force floating-point division: 1 of 3 gives "33.3%". With no runs there is
// no rate, hence the dash.
std::string percent(int k, int n) { return n > 0 ? fixed(100.0 * k / n, 1) + "%" : DASH; }

std::string levelList(const std::vector<int>& levels) {
    if (levels.empty()) return "none";
    // The range formatter is shared with the seeds, so the levels are copied into their wider type
    // first.
    std::vector<std::uint64_t> values(levels.begin(), levels.end());
    return formatRanges(values);
}

// The count follows the ranges because a compact range hides how many seeds it stands for.
std::string seedList(const std::vector<std::uint64_t>& seeds) {
    return seeds.empty() ? "none" : formatRanges(seeds) + " (" + std::to_string(seeds.size()) + ")";
}

std::string binaryLine(const RunInfo& info) {
    const std::string path = info.binary.empty() ? "unknown" : "`" + info.binary + "`";
    return info.build.empty() ? path : path + ", built from " + info.build;
}

void header(std::ostringstream& out, const Summary& summary, const RunInfo& info, int unreadableLines) {
    out << "# Level check: " << (summary.hard ? "hard" : "normal") << " levels"
        << (summary.profile.empty() ? "" : ", " + summary.profile + " player") << "\n\n";
    out << "- Date: " << (info.date.empty() ? "unknown" : info.date);
    if (!info.rebuiltFrom.empty()) out << " (report rebuilt " << localTimeNow() << " from " << info.rebuiltFrom << ")";
    out << "\n- Binary: " << binaryLine(info) << "\n";
    // What the run info states wins; the seeds found in the results stand in only when it names
    // none. The levels below follow the same rule, and the count of levels with results beside
    // them shows how far the two differ.
    out << "- Seeds: " << seedList(info.seeds.empty() ? summary.seeds : info.seeds) << "\n";
    std::vector<int> withResults;
    for (const auto& l : summary.levels) withResults.push_back(l.level);
    out << "- Levels: " << (info.levels.empty() ? levelList(withResults) : info.levels);
    out << " (" << summary.levels.size() << " with results, " << summary.runs << " runs)\n";
    // The sum of the plays' own wall times is no substitute for elapsed time when jobs overlap, so
    // the fallback says that it adds them one after another.
    if (info.wallSeconds) {
        out << "- Total wall time: " << formatDuration(*info.wallSeconds);
        if (info.jobs > 0) out << " with " << info.jobs << " jobs";
        out << "\n";
    } else {
        out << "- Total wall time: unknown (the plays took " << formatDuration(summary.playWallSeconds)
            << " one after another)\n";
    }
    if (!summary.botVersions.empty()) {
        out << "- Bot version:";
        // std::exchange returns the old separator and stores the new one, so the first entry gets
        // a space and each later one a comma.
        const char* sep = " ";
        for (const auto& v : summary.botVersions) out << std::exchange(sep, ", ") << v;
        out << "\n";
    }
    if (info.binaryChanged) out << "- **The binary changed during the run**: the plays may come from different builds\n";
    if (!summary.otherOutcomes.empty()) {
        out << "- Outcomes besides clear, fail and timeout (counted as not cleared):";
        const char* sep = " ";
        for (const auto& [word, n] : summary.otherOutcomes) out << std::exchange(sep, ", ") << word << " (" << n << ")";
        out << "\n";
    }
    if (info.interrupted) {
        out << "- **Interrupted**: " << info.shardsRun << " of " << info.shardsTotal << " runs made\n";
    }
    // Plays of the variant not reported on are counted here, so the name printed is the opposite
    // of the summary's own.
    if (summary.skippedOtherVariant > 0) {
        out << "- Left out: " << counted(summary.skippedOtherVariant, "play") << " of the "
            << (summary.hard ? "normal" : "hard") << " levels\n";
    }
    if (summary.skippedOtherMode > 0) out << "- Left out: " << counted(summary.skippedOtherMode, "play") << " of other modes\n";
    if (unreadableLines > 0) out << "- Left out: " << counted(unreadableLines, "unreadable line") << "\n";
}

void summaryList(std::ostringstream& out, const Summary& s) {
    const auto line = [&](const char* what, const std::vector<int>& levels) {
        out << "- " << what << ": " << counted(levels.size(), "level");
        // The list is printed only when it tells something: none for zero levels, and none when
        // every level qualifies, as the count already says so. With 3 of 200 levels the three are
        // named; with 200 of 200 only "200 levels" appears.
        if (!levels.empty() && levels.size() < s.levels.size()) out << " (" << levelList(levels) << ")";
        out << "\n";
    };
    out << "\n## Summary\n\n";
    out << "- Overall clear rate: " << ratio(s.cleared, s.runs) << " runs (" << percent(s.cleared, s.runs) << ")\n";
    line("Cleared on every seed", s.levelsWhere(everyRun));
    line("Cleared on at least half the seeds", s.levelsWhere(mostRuns));
    line("Cleared on no seed", s.levelsWhere(noRun));
    // Any run that counts is enough here, unlike the next line, which asks for the same majority
    // as the clear rate.
    line("3 stars on at least one seed", s.levelsWhere([](int k, int n) { return n > 0 && k > 0; }, true));
    line("3 stars on at least half the seeds", s.levelsWhere(mostRuns, true));
    out << "- Broken runs: " << s.brokenRuns.size() << "\n";
}

// Lists hangs first, then levels with weak results, then broken runs under their own heading.
// Hangs and broken runs must carry a level, because it is dereferenced without a test.
void problemLevels(std::ostringstream& out, const Summary& s, const RunInfo& info) {
    out << "\n## Problem levels\n\n";
    // Starts from the hangs so that "None." appears only when neither loop printed a line. Broken
    // runs do not count towards it, so their heading can still follow a "None.".
    bool any = !s.hangs.empty();
    for (const auto& h : s.hangs)
        out << "- Level " << *h.level << ", seed " << h.seed << ": the play never ended (" << h.outcomeWord << " after "
            << fixed(h.gameSeconds, 1) << " game s); replay: `" << replayCommand(h, info.binary) << "`\n";
    for (const auto& l : s.levels) {
        // Uses the same predicate as the summary's "at least half" line, negated, so the two
        // sections cannot disagree about a level. Either reason alone lists a level: one cleared
        // on every seed still appears if no seed earned 3 stars, and one that fails both tests
        // gets both reasons, joined by a semicolon.
        const bool fewClears = !mostRuns(l.cleared, l.runs);
        const bool noThreeStars = l.threeStars == 0;
        if (!fewClears && !noThreeStars) continue;
        any = true;
        out << "- Level " << l.level << ": cleared " << ratio(l.cleared, l.runs) << ", 3 stars " << ratio(l.threeStars, l.runs);
        out << " (" << (fewClears ? "cleared on fewer than half the seeds" : "");
        out << (fewClears && noThreeStars ? "; " : "") << (noThreeStars ? "3 stars on no seed" : "") << ")\n";
    }
    if (!any) out << "None.\n";
    if (s.brokenRuns.empty()) return;
    out << "\n### Broken runs\n\n";
    for (const auto& b : s.brokenRuns) {
        out << "- Level " << *b.level << ", seed " << b.seed << ": " << b.reason;
        if (!b.log.empty()) out << " (stderr in `" << b.log << "`)";
        out << "\n";
    }
}

void bandTable(std::ostringstream& out, const Summary& s) {
    out << "\n## Bands of " << BAND_SIZE << " levels\n\n";
    out << "Medians over every play of the band, whatever its outcome.\n\n";
    out << "| levels | clear rate | median taps | median game s |\n|---|---|---|---|\n";
    for (const auto& b : s.bands) {
        // Taps drop a trailing ".0" while seconds keep one decimal; a band without a median shows
        // a dash.
        out << "| " << b.first << "-" << b.last << " | " << ratio(b.cleared, b.runs) << " | "
            << orDash(b.medianTaps, 1, true) << " | " << orDash(b.medianGameSeconds, 1, false) << " |\n";
    }
}

}  // namespace

// Builds the command from the play's own variant, level, seed and profile. A hard play of level 12
// with seed 7 gives "--autoplay level-hard:12 --seed 7 --jobs 1" after the binary. A play without
// a level would come out as level 0, so this is meant for level plays.
std::string replayCommand(const Play& play, const std::string& binary) {
    std::string command = (binary.empty() ? std::string("mipotafu") : binary) + " --autoplay " +
                          (play.hard ? "level-hard:" : "level:") + std::to_string(play.level.value_or(0)) + " --seed " +
                          std::to_string(play.seed);
    // Expert is also what a line without a profile is read as, so leaving it out here fits the
    // default in `Play`.
    if (play.profile != "expert") command += " --profile " + play.profile;
    return command + " --jobs 1";
}

// Expects the summaries to be of one variant, as the heading takes it from the first. Their order
// fixes the order of table rows in the first table and of columns in the band tables.
std::string renderProfiles(const std::vector<Summary>& profiles, const RunInfo& info) {
    std::ostringstream out;
    const bool hard = !profiles.empty() && profiles.front().hard;
    out << "# Level check: " << (hard ? "hard" : "normal") << " levels, " << counted(profiles.size(), "player profile") << "\n\n";
    out << "- Date: " << (info.date.empty() ? "unknown" : info.date) << "\n";
    out << "- Binary: " << binaryLine(info) << "\n";
    if (info.wallSeconds) out << "- Total wall time: " << formatDuration(*info.wallSeconds) << (info.jobs > 0 ? " with " + std::to_string(info.jobs) + " jobs" : "") << "\n";
    if (info.interrupted) out << "- **Interrupted**: " << info.shardsRun << " of " << info.shardsTotal << " runs made\n";
    out << "\nEach profile has its own report and chart: `report-PROFILE.md`, `report-PROFILE.png`.\n";
    out << "\n## Profiles\n\n";
    out << "| profile | seeds | clear rate | stars of the clears 1 / 2 / 3 | hangs | broken |\n|---|---|---|---|---|---|\n";
    // The star counts are indexed by the number of stars, hence 1 to 3.
    for (const auto& s : profiles)
        out << "| " << s.profile << " | " << seedList(s.seeds) << " | " << ratio(s.cleared, s.runs) << " (" << percent(s.cleared, s.runs)
            << ") | " << s.clearStars[1] << " / " << s.clearStars[2] << " / " << s.clearStars[3] << " | " << s.hangs.size() << " | "
            << s.brokenRuns.size() << " |\n";
    out << "\n## Clear rate by band of " << BAND_SIZE << " levels\n\n| levels |";
    for (const auto& s : profiles) out << " " << s.profile << " |";
    out << "\n|---|";
    for (std::size_t i = 0; i < profiles.size(); ++i) out << "---|";
    out << "\n";
    // Lines the profiles' bands up by first level, which the map also sorts by. Each row has one
    // slot per profile, left null where that profile has no such band. The pointers refer to the
    // bands inside `profiles`, which must stay unchanged while the rows are in use.
    std::map<int, std::vector<const BandStats*>> rows;
    for (std::size_t i = 0; i < profiles.size(); ++i)
        for (const auto& b : profiles[i].bands) {
            auto& row = rows[b.first];
            // Sizes the row when a band is first seen; for later profiles it changes nothing, so
            // slots already filled are kept.
            row.resize(profiles.size(), nullptr);
            row[i] = &b;
        }
    for (const auto& [first, row] : rows) {
        const BandStats* any = nullptr;
        // Picks the first band present, for its level range. There is one in each row, because a
        // row is created only when a profile puts a band into it.
        for (const auto* b : row) any = any ? any : b;
        out << "| " << any->first << "-" << any->last << " |";
        for (const auto* b : row) {
            if (!b) out << " " << DASH << " |";
            else out << " " << percent(b->cleared, b->runs) << " (" << ratio(b->cleared, b->runs) << ")"
                     << (b->hangs ? ", " + counted(static_cast<std::size_t>(b->hangs), "hang") : "") << " |";
        }
        out << "\n";
    }
    out << "\n## Stars of the clears by band, 1 / 2 / 3\n\n| levels |";
    for (const auto& s : profiles) out << " " << s.profile << " |";
    out << "\n|---|";
    for (std::size_t i = 0; i < profiles.size(); ++i) out << "---|";
    out << "\n";
    // Goes through the same rows again, so both tables list the same bands in the same order.
    for (const auto& [first, row] : rows) {
        const BandStats* any = nullptr;
        for (const auto* b : row) any = any ? any : b;
        out << "| " << any->first << "-" << any->last << " |";
        for (const auto* b : row) {
            if (!b) out << " " << DASH << " |";
            else out << " " << b->clearStars[1] << " / " << b->clearStars[2] << " / " << b->clearStars[3] << " |";
        }
        out << "\n";
    }
    out << "\n## Hangs\n\n";
    bool any = false;
    for (const auto& s : profiles)
        for (const auto& h : s.hangs) {
            any = true;
            out << "- " << s.profile << ", level " << *h.level << ", seed " << h.seed << ": " << h.outcomeWord << " after "
                << fixed(h.gameSeconds, 1) << " game s; replay: `" << replayCommand(h, info.binary) << "`\n";
        }
    if (!any) out << "None: every play ended in a clear or a fall.\n";
    return out.str();
}

// Only adds an "s", so it suits nouns with a regular plural. Zero takes the plural too: "0
// levels".
std::string counted(std::size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string formatDuration(double seconds) {
    if (seconds < 60) return fixed(seconds, 1) + " s";
    // Rounding to whole seconds comes before the split, so no part can reach 60: 119.6 becomes 120
    // and prints "2m 00s", not "1m 60s". For 3723 the hour branch gives 3723 / 3600 = 1, 62 % 60 =
    // 2 and 3723 % 60 = 3, so "1h 02m 03s".
    const long long total = std::llround(seconds);
    char text[64];
    if (total < 3600) {
        std::snprintf(text, sizeof text, "%lldm %02llds", total / 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", total / 3600, total / 60 % 60, total % 60);
    }
    return text;
}

// The star median doubles as the sign that the level has a play behind it. Without one, both the
// sets and the stars become dashes, and the minimum and maximum are not touched; they must be set
// whenever the median is.
std::string levelRow(const LevelStats& s) {
    std::ostringstream out;
    const std::string sets = s.setsMin == s.setsMax ? std::to_string(s.setsMin)
                                                    : std::to_string(s.setsMin) + "-" + std::to_string(s.setsMax);
    std::string stars = DASH;
    if (s.starsMedian) stars = std::to_string(*s.starsMin) + " / " + trimmed(*s.starsMedian, 1) + " / " + std::to_string(*s.starsMax);
    // The cells must keep the order and number of the nine columns that `renderMarkdown` puts in
    // the table's heading.
    out << "| " << s.level << " | " << (s.starsMedian ? sets : DASH) << " | " << ratio(s.cleared, s.runs) << " | " << stars
        << " | " << ratio(s.threeStars, s.runs) << " | " << orDash(s.medianTaps, 1, true) << " | "
        << orDash(s.medianGameSeconds, 1, false) << " | " << orDash(s.medianKnockedPercent, 0, false, "%") << " | "
        << s.fails << " / " << s.timeouts << " / " << s.others << " / " << s.broken << " |";
    return out.str();
}

// Calls the section helpers in the order they appear in the report; moving a call moves its
// section.
std::string renderMarkdown(const Summary& summary, const RunInfo& info, int unreadableLines) {
    std::ostringstream out;
    header(out, summary, info, unreadableLines);
    summaryList(out, summary);
    problemLevels(out, summary, info);
    bandTable(out, summary);
    out << "\n## Levels\n\n";
    out << "Stars, taps, game seconds and the knocked share (cells knocked away of the whole stack) are over the "
           "plays of each level; a play that did not clear earned no stars, and a broken run without a play counts "
           "as a run that did not clear.\n\n";
    out << "| level | sets | clear rate | stars min / median / max | 3-star seeds | median taps | median game s "
           "| median knocked | fail / timeout / other / broken |\n";
    out << "|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& s : summary.levels) out << levelRow(s) << "\n";
    return out.str();
}

}  // namespace levelcheck
