#pragma once
// What the game did, as JSON lines: {"frame":N,"kind":...,...}. Tools outside the game read it,
// so the line format is fixed. Lines are kept in memory only for a reader that asks for them (a test,
// a tool driving the game in-process): a long play without one holds none.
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
    /// Appends one line: the fields plus "frame" and "kind". Nothing happens when no one listens.
    void emit(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    /// Whether a line would go anywhere; callers can skip building costly fields when it is false.
    bool listening() const { return keep_ || out_.is_open(); }
    /// Keeps the lines in memory from now on (or stops keeping new ones).
    void keepLines(bool keep) { keep_ = keep; }
    /// Whether traces made from now on keep their lines from the start (test programs set it).
    static void keepLinesByDefault(bool keep);
    /// Every line kept so far, in order.
    const std::vector<nlohmann::json>& lines() const { return lines_; }
    /// The lines of one kind.
    std::vector<nlohmann::json> linesOf(const std::string& kind) const;
    void clear() { lines_.clear(); }
    /// Stops writing the file (lines already written stay).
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
    bool keep_;
};

}  // namespace eng
