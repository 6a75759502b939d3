#include "report_files.hpp"

#include <cstdio>
#include <fstream>

#include "report_md.hpp"
#include "report_png.hpp"

namespace levelcheck {

std::string chartTitle(const Summary& s) {
    char rate[32] = "";
    if (s.runs > 0) std::snprintf(rate, sizeof rate, " (%.1f%%)", 100.0 * s.cleared / s.runs);
    return std::string("Level check, ") + (s.hard ? "hard" : "normal") + " levels: " + counted(s.levels.size(), "level") +
           " × " + counted(s.seeds.size(), "seed") + ", cleared " + std::to_string(s.cleared) + " of " +
           std::to_string(s.runs) + " runs" + rate;
}

ReportWritten writeReports(const std::vector<Play>& records, const RunInfo& info, bool hard, int unreadableLines,
                           const std::filesystem::path& dir) {
    ReportWritten written;
    written.summary = aggregate(records, hard);
    const auto mdPath = dir / "report.md";
    std::ofstream md(mdPath, std::ios::trunc);
    md << renderMarkdown(written.summary, info, unreadableLines);
    md.close();
    if (!md) written.errors.push_back("cannot write " + mdPath.string());
    if (auto error = writeChart(written.summary, chartTitle(written.summary), dir / "report.png"); !error.empty())
        written.errors.push_back(error);
    return written;
}

}  // namespace levelcheck
