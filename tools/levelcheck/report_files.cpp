/*
 * Turns a list of plays into report files in one directory and gathers an error line for each file
 * that fails. The number of player profiles among the plays picks the path: with more than one,
 * each profile gets its own pair of files and a comparison takes the plain names; otherwise one
 * report covers all the plays. Text and charts are rendered elsewhere from the same aggregated
 * summary, so both show the same figures.
 */
#include "report_files.hpp"

#include <cstdio>
#include <fstream>

#include "report_md.hpp"
#include "report_png.hpp"

namespace levelcheck {

std::string chartTitle(const Summary& s) {
    // Stays empty when there are no runs, which avoids dividing by zero; 45 cleared of 60 gives "
    // (75.0%)".
    char rate[32] = "";
    if (s.runs > 0) std::snprintf(rate, sizeof rate, " (%.1f%%)", 100.0 * s.cleared / s.runs);
    return std::string("Level check, ") + (s.hard ? "hard" : "normal") + " levels: " + counted(s.levels.size(), "level") +
           " × " + counted(s.seeds.size(), "seed") + ", cleared " + std::to_string(s.cleared) + " of " +
           std::to_string(s.runs) + " runs" + rate;
}

namespace {

std::string writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.close();
    return out ? std::string() : "cannot write " + path.string();
}

// The returned summary covers the plays of all profiles together, while `each` holds one summary
// per profile in the order of `profiles`, which is also the column order of the comparison.
ReportWritten writeProfileReports(const std::vector<Play>& records, const RunInfo& info, bool hard, int unreadableLines,
                                  const std::filesystem::path& dir, const std::vector<std::string>& profiles) {
    ReportWritten written;
    written.summary = aggregate(records, hard);
    std::vector<Summary> each;
    for (const auto& profile : profiles) {
        each.push_back(aggregate(records, hard, profile));
        const Summary& s = each.back();
        // Both files are attempted while the list is built, before the loop looks at either error,
        // so a failed text file does not hold back the chart.
        for (const auto& error : {writeText(dir / ("report-" + profile + ".md"), renderMarkdown(s, info, unreadableLines)),
                                  writeChart(s, chartTitle(s) + ", " + profile, dir / ("report-" + profile + ".png"))})
            if (!error.empty()) written.errors.push_back(error);
    }
    const std::string title = std::string("Level check, ") + (hard ? "hard" : "normal") + " levels: " +
                              std::to_string(profiles.size()) + " player profiles, clear rate and stars by band";
    for (const auto& error : {writeText(dir / "report.md", renderProfiles(each, info)), writeProfileChart(each, title, dir / "report.png")})
        if (!error.empty()) written.errors.push_back(error);
    return written;
}

}  // namespace

ReportWritten writeReports(const std::vector<Play>& records, const RunInfo& info, bool hard, int unreadableLines,
                           const std::filesystem::path& dir) {
    const auto profiles = profilesIn(records);
    if (profiles.size() > 1) return writeProfileReports(records, info, hard, unreadableLines, dir, profiles);
    ReportWritten written;
    written.summary = aggregate(records, hard);
    const auto mdPath = dir / "report.md";
    std::ofstream md(mdPath, std::ios::trunc);
    md << renderMarkdown(written.summary, info, unreadableLines);
    // Must come before the test, since buffered text may fail only when it is flushed.
    md.close();
    if (!md) written.errors.push_back("cannot write " + mdPath.string());
    if (auto error = writeChart(written.summary, chartTitle(written.summary), dir / "report.png"); !error.empty())
        written.errors.push_back(error);
    return written;
}

}  // namespace levelcheck
