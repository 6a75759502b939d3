/*
 * Hands out file paths as handles and counts a handle as valid for as long as it stands in the
 * live set. create enters it before the picture is drawn, a failed draw or write takes it out, and
 * release takes it out and deletes the file. The set and the serial belong to the running game.
 */
#include "app/component/capture.hpp"

#include <set>

#include "eng/assets.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "game.hpp"

namespace app::component::capture {
namespace {

struct State {
    // Raised before use, so the first name ends in 1.
    unsigned long serial = 0;
    std::set<std::string> live;
};
State& state() { return game::part<State>(); }

std::filesystem::path nextFile() {
    auto& engine = eng::current();
    auto name = "play-capture-" + std::to_string(++state().serial) + ".jpg";
    return engine.config().dataDir / "tmp" / name;
}

}  // namespace

std::string create() {
    const std::string handle = nextFile().string();
    auto notWritten = [handle] { eng::logLine("capture", "no capture: " + handle + " could not be written"); };
    // Live from the start: in a window the file is written over the next frames, and a failure
    // told then takes the handle out again (headless, before captureRect returns).
    state().live.insert(handle);
    const bool drawn = eng::current().native().captureRect(LEFT, TOP, SIZE, SIZE, handle, [handle, notWritten](bool written) {
        if (written) return;
        notWritten();
        // The write may end after the game has, and then there is no state left to edit.
        if (game::running()) state().live.erase(handle);
    });
    if (!drawn) {
        notWritten();
        state().live.erase(handle);
    }
    // The callback can already have reported a failure although drawn is true, so the live set
    // decides.
    return isLive(handle) ? handle : std::string();
}

bool isLive(const std::string& handle) { return !handle.empty() && state().live.count(handle) > 0; }

void release(const std::string& handle) {
    if (!isLive(handle)) return;
    state().live.erase(handle);
    if (eng::hasCurrent()) {
        eng::current().assets().forget(handle);
        eng::current().native().discardCapture(handle);  // also one still being written
        return;
    }
    // Without an engine the file is removed directly; ec takes a failure in place of an exception.
    std::error_code ec;
    std::filesystem::remove(handle, ec);
}

void releaseIn(nlohmann::json& record) {
    if (!record.is_object()) return;
    auto it = record.find("capture");
    if (it == record.end()) return;
    if (it->is_string()) release(it->get<std::string>());
    record.erase(it);
}

void reset() {
    if (game::running()) state() = State{};
}

}  // namespace app::component::capture
