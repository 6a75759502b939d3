/*
 * Records events as JSON objects: one per line in an open file and, when keeping is on, in memory
 * for linesOf to search.
 */
#include "eng/trace.hpp"

namespace eng {

namespace {
bool keepByDefault = false;
}

// Read only in the constructor, so it affects just the traces built afterwards.
void Trace::keepLinesByDefault(bool keep) { keepByDefault = keep; }

Trace::Trace(std::function<long long()> frameSource) : frameSource_(std::move(frameSource)), keep_(keepByDefault) {}

bool Trace::open(const std::filesystem::path& file) {
    out_.open(file, std::ios::out | std::ios::trunc);
    return out_.good();
}

void Trace::emit(const std::string& kind, nlohmann::json fields) {
    if (!listening()) return;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = frameSource_ ? frameSource_() : 0;
    line["kind"] = kind;
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) line[k] = v;
    }
    if (out_.is_open()) {
        // The replace handler swaps invalid UTF-8 for a replacement character; the default one
        // would throw.
        out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out_.flush();
    }
    // Must follow the dump, since the move empties line.
    if (keep_) lines_.push_back(std::move(line));
}

std::vector<nlohmann::json> Trace::linesOf(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines_)
        if (l.value("kind", "") == kind) out.push_back(l);
    return out;
}

}  // namespace eng
