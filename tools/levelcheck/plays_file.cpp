/*
 * Moves plays between a JSON Lines file and memory. Reading turns each line into either a record
 * or a numbered problem, so a bad line costs only itself. Writing sends out each record's stored
 * line instead of formatting its fields again, so fields the parser ignores survive a rewrite.
 */
#include "plays_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <tuple>

namespace levelcheck {

PlaysFile readPlaysFile(const std::filesystem::path& path) {
    PlaysFile result;
    std::ifstream in(path);
    if (!in) {
        result.error = path.string() + ": " + std::strerror(errno);
        return result;
    }
    std::string line;
    // Blank lines are counted too, so the number in a problem matches what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        auto parsed = parsePlayLine(line);
        if (parsed.play) {
            result.records.push_back(std::move(*parsed.play));
        } else {
            result.problems.push_back(path.string() + ":" + std::to_string(number) + ": " + parsed.error);
        }
    }
    return result;
}

namespace {
/// Lines of other modes carry no level; they sort after every level.
constexpr int NO_LEVEL = std::numeric_limits<int>::max();
}  // namespace

// The profile is the last key; records equal in all three keep their arrival order.
void sortRecords(std::vector<Play>& records) {
    std::stable_sort(records.begin(), records.end(), [](const Play& a, const Play& b) {
        return std::tuple(a.level.value_or(NO_LEVEL), a.seed, a.profile) < std::tuple(b.level.value_or(NO_LEVEL), b.seed, b.profile);
    });
}

std::string writePlaysFile(const std::filesystem::path& path, const std::vector<Play>& records) {
    std::ofstream out(path, std::ios::trunc);
    for (const auto& r : records) out << r.line << '\n';
    // Closing flushes the buffer, so a late write failure shows in the test below.
    out.close();
    if (!out) return "cannot write " + path.string();
    return {};
}

}  // namespace levelcheck
