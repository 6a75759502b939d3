/*
 * Reads and writes the text form of recorded input, one event a line: frame, kind, then the fields
 * of that kind. parseReplay() cuts comments, splits a line into words and hands them to
 * parseTokens(), which fills an event or returns the reason it is wrong; formatReplayEvent()
 * writes the same layout back. The seed travels in a comment of the header, so parsing the events
 * passes over it and replaySeed() reads the file separately.
 */
#include "eng/replay.hpp"

#include "eng/charconv.hpp"
#include <fstream>
#include <sstream>

#include "eng/input.hpp"
#include "eng/log.hpp"

namespace eng {

namespace {
// The whole token must be the number: for an int, "12x" and "3.5" fail because characters are left
// over.
template <class T>
bool number(const std::string& s, T& out) {
    auto [end, ec] = eng::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

std::string exact(double v) {
    char buf[64];
    auto [end, ec] = eng::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::to_string(v);
}

// The inverse of touchPhaseName(): the two lists of names must agree, or recorded touches stop
// being readable.
int touchPhase(const std::string& s) {
    if (s == "began") return static_cast<int>(TouchPhase::began);
    if (s == "moved") return static_cast<int>(TouchPhase::moved);
    if (s == "ended") return static_cast<int>(TouchPhase::ended);
    if (s == "cancelled") return static_cast<int>(TouchPhase::cancelled);
    return -1;
}

// Empty when the tokens make a good event, else what is wrong with them.
std::string parseTokens(const std::vector<std::string>& t, ReplayEvent& e) {
    // Reads t[0] before the size check, so the caller must not pass an empty list; parseReplay()
    // skips lines without words.
    if (!number(t[0], e.frame) || e.frame < 1) return "frame must be a whole number from 1, not \"" + eng::shownInLog(t[0]) + "\"";
    if (t.size() < 2) return "missing event kind after the frame";
    const std::string& kind = t[1];
    if (kind == "touch") {
        if (t.size() != 6) return "expected: <frame> touch <id> began|moved|ended|cancelled <x> <y>";
        e.kind = ReplayEvent::Kind::touch;
        if (!number(t[2], e.touchId) || e.touchId < 0) return "bad touch id \"" + eng::shownInLog(t[2]) + "\"";
        e.phase = touchPhase(t[3]);
        if (e.phase < 0) return "bad touch phase \"" + eng::shownInLog(t[3]) + "\"";
        if (!number(t[4], e.x) || !number(t[5], e.y)) return "bad position \"" + eng::shownInLog(t[4]) + " " + eng::shownInLog(t[5]) + "\"";
        return {};
    }
    if (kind == "key") {
        if (t.size() != 4) return "expected: <frame> key <name> down|up";
        e.kind = ReplayEvent::Kind::key;
        e.key = t[2];
        if (t[3] != "down" && t[3] != "up") return "bad key phase \"" + eng::shownInLog(t[3]) + "\"";
        e.phase = static_cast<int>(t[3] == "down" ? KeyPhase::down : KeyPhase::up);
        return {};
    }
    if (kind == "alert") {
        if (t.size() != 3) return "expected: <frame> alert <button number from 1>";
        e.kind = ReplayEvent::Kind::alert;
        if (!number(t[2], e.button) || e.button < 1) return "bad alert button \"" + eng::shownInLog(t[2]) + "\"";
        return {};
    }
    return "unknown event kind \"" + eng::shownInLog(kind) + "\"";
}
}  // namespace

// Stops at the first bad line, keeping the events before it. Blank and comment lines are counted
// too, so errorLine matches the line in the file.
ReplayParse parseReplay(std::istream& in) {
    ReplayParse out;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;
        ReplayEvent e;
        std::string err = parseTokens(tokens, e);
        // Frames may repeat but not go back, since InputService::deliver() takes events in order
        // up to the current frame: 5, 5, 7 passes, while 7, 5 is an error.
        if (err.empty() && !out.events.empty() && e.frame < out.events.back().frame)
            err = "frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(out.events.back().frame);
        if (!err.empty()) {
            out.errorLine = lineNo;
            out.error = err;
            return out;
        }
        out.events.push_back(std::move(e));
    }
    return out;
}

ReplayParse parseReplayFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        ReplayParse out;
        out.error = "cannot read " + file.string();
        return out;
    }
    return parseReplay(in);
}

std::optional<std::uint64_t> replaySeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] != '#') break;  // the header ends at the first event
        std::istringstream words(line.substr(first + 1));
        std::string word;
        unsigned long long seed = 0;
        // "# seed 42" gives 42. The first line that startRecording() writes begins with "input"
        // and is passed over, as is a seed word without a number.
        if (words >> word && word == "seed" && words >> seed) return seed;
    }
    return std::nullopt;
}

// Must stay readable by parseTokens(): key "a" pressed at frame 12 gives "12 key a down", and the
// second alert button gives "12 alert 2".
std::string formatReplayEvent(const ReplayEvent& e) {
    std::string frame = std::to_string(e.frame);
    switch (e.kind) {
    case ReplayEvent::Kind::touch:
        return frame + " touch " + std::to_string(e.touchId) + " " + touchPhaseName(static_cast<TouchPhase>(e.phase)) +
               " " + exact(e.x) + " " + exact(e.y);
    case ReplayEvent::Kind::key:
        return frame + " key " + e.key + " " + keyPhaseName(static_cast<KeyPhase>(e.phase));
    case ReplayEvent::Kind::alert:
        return frame + " alert " + std::to_string(e.button);
    }
    return frame;
}

}  // namespace eng
