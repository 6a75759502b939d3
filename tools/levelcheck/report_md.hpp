#pragma once

// report.md: the header, the summary, the problem levels, the bands and one table row per level.

#include <string>

#include "aggregate.hpp"
#include "run_info.hpp"

namespace levelcheck {

/// Renders the whole report. `unreadableLines` counts lines of a plays file that were skipped.
std::string renderMarkdown(const Summary& summary, const RunInfo& info, int unreadableLines = 0);

/// The report of several player profiles side by side: clear rate, stars and hangs per profile and
/// per band of levels, and every hang with the command line that replays it.
std::string renderProfiles(const std::vector<Summary>& profiles, const RunInfo& info);

/// The command line that plays `play` again exactly (the bot is deterministic for a seed).
std::string replayCommand(const Play& play, const std::string& binary);

/// One row of the per-level table (without a trailing newline), so that it can be checked alone.
std::string levelRow(const LevelStats& s);

/// "1 level", "2 levels": `n` and `noun` with an "s" unless n is 1.
std::string counted(std::size_t n, const std::string& noun);

/// "1h 02m 03s", "4m 05s" or "12.3 s".
std::string formatDuration(double seconds);

}  // namespace levelcheck
