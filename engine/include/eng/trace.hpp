#pragma once
// What the game did, as JSON lines: {"frame":N,"kind":...,...}. Tools outside the game read it,
// so the line format is fixed. Without a file the trace still keeps the lines in memory for tests.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
public:
    explicit Trace(std::function<long long()> frameSource);
    /// Opens (truncates) the trace file; returns false when it cannot be written.
    bool open(const std::filesystem::path& file);
    /// Appends one line: the fields plus "frame" and "kind".
    void emit(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    /// Every line emitted so far, in order (kept for tests; bounded by the run).
    const std::vector<nlohmann::json>& lines() const { return lines_; }
    /// The lines of one kind.
    std::vector<nlohmann::json> linesOf(const std::string& kind) const;
    void clear() { lines_.clear(); }
    /// Stops writing the file (lines already written stay); the lines are still kept in memory.
    void closeFile() { out_.close(); }
    /// True when a trace file is open and a write to it failed (a full disk, /dev/full).
    bool fileFailed() {
        if (!out_.is_open()) return false;
        out_.flush();
        return !out_;
    }

private:
    std::function<long long()> frameSource_;
    std::ofstream out_;
    std::vector<nlohmann::json> lines_;
};

}  // namespace eng
