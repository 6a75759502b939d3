/*
 * Replays a game trace line by line against a small model of the game and reports the first line
 * that breaks a rule. For each line, judge points the model at it, asks the checks in table order,
 * and only then lets apply fold the line into the model. A check therefore sees the state left by
 * the earlier lines together with the new line itself. The model lives for one call of judge,
 * while the table of checks is built once and also supplies the list of names.
 */
#include "invariants.hpp"

#include <functional>
#include <map>

namespace monkey {
namespace {

const char* const kStage = "lib/app/view/stage";

// The game as the trace has told it so far.
struct Model {
    std::string scene;
    bool paused = false;
    bool ended = false;          // "success" or "failure" in this visit of the stage
    bool held = false;           // a rescue holds the hero (from "rescue" to "rescued")
    // Scenes are kept oldest first. A kind whose panels have all closed keeps an empty list, so a
    // key being present does not mean a panel is open.
    std::map<std::string, std::vector<std::string>> open;  // kind -> scenes of its open panels
    int quitAlert = 0;           // id of the open quit alert, 0 when none
    bool quitChosen = false;     // "はい" was answered on it
    // Points into the caller's trace and must be set before kind(), name() or a check is used, as
    // they dereference it without a test.
    const nlohmann::json* line = nullptr;

    std::string kind() const { return line->value("kind", ""); }
    std::string name() const { return line->value("name", ""); }
    bool isEvent(const char* n) const { return kind() == "event" && name() == n; }
    int openCount(const std::string& k) const {
        auto it = open.find(k);
        return it == open.end() ? 0 : static_cast<int>(it->second.size());
    }
    bool running() const {
        return scene == kStage && !paused && !ended && !held && openCount("continue") == 0 && openCount("loading") == 0;
    }
};

using Check = std::function<std::string(const Model&)>;  // empty when it holds

struct Invariant {
    const char* name;
    Check check;  // asked before the line changes the model
};

const std::vector<Invariant>& table() {
    // The order matters when one line breaks several rules: judge returns the first that fails.
    static const std::vector<Invariant> checks = {
        {"one scene change at a time",
         [](const Model& m) {
             return m.kind() == "scene-request" && m.line->value("changing", false)
                        ? "a change to " + m.name() + " was asked for while another was under way"
                        : "";
         }},
        {"no panel of a scene that is not current",
         [](const Model& m) {
             // An explicit std::string, since all returns of a lambda without a declared return
             // type must have the same type.
             if (m.kind() != "scene") return std::string();
             for (const auto& [kind, scenes] : m.open)
                 if (!scenes.empty()) return "a " + kind + " panel of " + scenes.front() + " is still open on entering " + m.name();
             return std::string();
         }},
        {"at most one panel of each kind",
         [](const Model& m) {
             // Relies on running before apply: the panel being opened is not yet counted, so a
             // count of 1 already means a second one.
             return m.kind() == "panel" && m.line->value("op", "") == "open" && m.openCount(m.name()) > 0
                        ? "a second " + m.name() + " panel opened"
                        : "";
         }},
        {"no success or failure while paused",
         [](const Model& m) {
             if (!m.paused || !(m.isEvent("success") || m.isEvent("failure"))) return std::string();
             // Appended, not "\"" + name(): GCC 12 at -O3 takes that for an overlapping copy.
             std::string why = "\"";
             why += m.name();
             return why + "\" under the pause panel";
         }},
        {"no sweat sound outside a running play",
         [](const Model& m) {
             return m.kind() == "sweat" && !m.running() ? std::string("the sweat blip sounded in ") + (m.scene == kStage ? "a play that is not running" : m.scene) : "";
         }},
        {"the score never changes after a play has ended",
         [](const Model& m) { return m.ended && m.isEvent("get-score") ? "a block scored after the play ended" : ""; }},
        {"the game exits only through the quit alert",
         [](const Model& m) { return m.kind() == "exit" && !m.quitChosen ? "the game ended without \"はい\" on the quit alert" : ""; }},
    };
    return checks;
}

void apply(Model& m) {
    const std::string kind = m.kind();
    if (kind == "scene") {
        m.scene = m.name();
        // Each scene line starts a fresh visit, even for the same scene. The pause flag is left
        // alone here; only a resume line clears it.
        m.ended = m.held = false;
    } else if (kind == "pause") {
        m.paused = true;
    } else if (kind == "resume") {
        m.paused = false;
    } else if (m.isEvent("success") || m.isEvent("failure")) {
        m.ended = true;
    } else if (m.isEvent("rescue")) {
        m.held = true;
    } else if (m.isEvent("rescued")) {
        m.held = false;
    } else if (kind == "panel") {
        const std::string op = m.line->value("op", "");
        auto& scenes = m.open[m.name()];
        // A close takes off the oldest panel of that kind, whatever scene the line names; a close
        // with none open is ignored.
        if (op == "open") scenes.push_back(m.line->value("scene", ""));
        else if (op == "close" && !scenes.empty()) scenes.erase(scenes.begin());
    } else if (kind == "alert" && m.line->value("title", "") == "ゲームの終了") {
        m.quitAlert = m.line->value("id", 0);
    } else if (kind == "alert-choice" && m.quitAlert && m.line->value("id", 0) == m.quitAlert) {
        // Only index 1 counts as consent. With alert 7 open, a choice with id 7 and index 1 sets
        // the flag, index 0 clears it, and a choice for id 8 never gets here. The id is then
        // reset, so a repeated answer changes nothing.
        m.quitChosen = m.line->value("index", 0) == 1;
        m.quitAlert = 0;
    }
}

}  // namespace

std::vector<std::string> invariantNames() {
    std::vector<std::string> names;
    for (const auto& i : table()) names.push_back(i.name);
    return names;
}

// Stops at the first breach, leaving later lines unread; an empty trace yields nullopt.
std::optional<Breach> judge(const std::vector<nlohmann::json>& trace) {
    Model m;
    long long frame = 0;
    for (const auto& line : trace) {
        m.line = &line;
        // A line without a frame number takes that of the line before it, or 0 at the start, so a
        // breach can still be placed.
        frame = line.value("frame", frame);
        for (const auto& inv : table())
            if (auto why = inv.check(m); !why.empty()) return Breach{inv.name, frame, why};
        apply(m);
    }
    return std::nullopt;
}

}  // namespace monkey
