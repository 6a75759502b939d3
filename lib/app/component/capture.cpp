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
    const auto file = nextFile();
    if (!eng::current().native().captureRect(LEFT, TOP, SIZE, SIZE, file)) {
        eng::logLine("capture", "no capture: " + file.string() + " could not be written");
        return {};
    }
    state().live.insert(file.string());
    return file.string();
}

bool isLive(const std::string& handle) { return !handle.empty() && state().live.count(handle) > 0; }

void release(const std::string& handle) {
    if (!isLive(handle)) return;
    state().live.erase(handle);
    if (eng::hasCurrent()) eng::current().assets().forget(handle);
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
