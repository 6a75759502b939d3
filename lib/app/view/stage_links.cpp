#include "app/view/stage_links.hpp"

#include <filesystem>
#include <string>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "eng/trace.hpp"
#include "game.hpp"

namespace app::view::stage {
namespace {

void tracePanel(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
    fields["name"] = name;
    eng::current().trace().emit("panel", std::move(fields));
}

// The square the share picture is cut from: (0, 120) to (320, 440) of the content area.
struct LinkState;
int& captureSerial();

nlohmann::json captureToTemporaryFile() {
    int& serial = captureSerial();
    auto& engine = eng::current();
    const auto path = engine.config().dataDir / "tmp" / ("capture-" + std::to_string(++serial) + ".jpg");
    const bool ok = engine.native().captureRect(0, 120, 320, 320, path);
    nlohmann::json capture = ok ? nlohmann::json(path.string()) : nlohmann::json(nullptr);
    tracePanel("capture", {{"capture", capture}});
    return capture;
}

void removeTemporaryCapture(const nlohmann::json& capture) {
    if (!capture.is_string()) return;
    std::error_code ec;
    std::filesystem::remove(capture.get<std::string>(), ec);
}

ProgressBarHandle tracedProgressBar(eng::Group& group) {
    ProgressBarHandle bar;
    bar.view = eng::newGroup(group);
    bar.progress = [](double fraction) { tracePanel("progress", {{"fraction", fraction}}); };
    tracePanel("progressbar");
    return bar;
}

}  // namespace

Links defaultLinks() {
    Links l;
    l.openSuccessPanel = [](const nlohmann::json& record) { tracePanel("success", {{"record", record}}); };
    l.openPausePanel = [](eng::Group&, const nlohmann::json& record) { tracePanel("pause", {{"record", record}}); };
    l.showTutorial1 = [] { tracePanel("tutorial", {{"id", 1}}); };
    l.captureScreen = captureToTemporaryFile;
    l.releaseCapture = removeTemporaryCapture;
    l.createProgressBar = tracedProgressBar;
    return l;
}

namespace {
struct LinkState {
    Links links = defaultLinks();
    int captureSerial = 0;
};
int& captureSerial() { return game::part<LinkState>().captureSerial; }
}  // namespace

Links& links() { return game::part<LinkState>().links; }

void resetLinks() {
    if (game::running()) links() = defaultLinks();
}

}  // namespace app::view::stage
