/*
 * Passes usage events to the engine's native analytics call; both log() and logPlay() end in
 * send(), the one place that adds the device name. log() goes through a task chain, while
 * logPlay() calls send() directly.
 */
#include "app/model/logger.hpp"

#include "app/common/globals.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "uncle.hpp"

namespace app::model::logger {
namespace {

void send(const std::string& action, const std::string& label, long long value) {
    auto& native = eng::current().native();
    native.analyticsLog(native.deviceName(), action, label, value);
}

}  // namespace

void log(const std::string& action, const std::string& label, long long value) {
    if (app::common::globals().DEBUG) return;
    // Sent as a one-step task chain like the game's other sequences; the step runs at once.
    uncle::Uncle::create()
        ->firstDo([action, label, value](uncle::Uncle&, const uncle::Values&) { send(action, label, value); })
        .run();
}

void logPlay(const std::string& action, const std::string& mode, std::optional<int> level, bool isHard) {
    send(action, playLabel(mode, level, isHard), 1);
}

// The parts are joined without a separator. The level is tested for presence and not for its
// value, so level 0 is still written: "level" with 0 and hard gives "level0hard".
std::string playLabel(const std::string& mode, std::optional<int> level, bool isHard) {
    std::string label = mode;
    if (level) label += std::to_string(*level);
    if (isHard) label += "hard";
    return label;
}

}  // namespace app::model::logger
