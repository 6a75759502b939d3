/*
 * Supplies a complete set of links that run without the real panels. The panel openers and the
 * progress bar only write trace lines, while the two capture functions do real work through the
 * native layer. A capture travels between them as a JSON value, a path string on success and null
 * on failure, and only a string is ever discarded.
 */
#include "app/view/stage_links.hpp"

#include <filesystem>
#include <string>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "eng/trace.hpp"

namespace app::view::stage {
namespace {

// The square the share picture is cut from: (0, 120) to (320, 440) of the content area. The
// serial numbers the files of the links that share it.
nlohmann::json captureToTemporaryFile(int& serial) {
    auto& engine = eng::current();
    // The serial is raised before use and even when the capture then fails, so the first name is
    // capture-1.jpg and a failed attempt leaves a gap.
    const auto path = engine.config().dataDir / "tmp" / ("capture-" + std::to_string(++serial) + ".jpg");
    const bool ok = engine.native().captureRect(0, 120, 320, 320, path);
    nlohmann::json capture = ok ? nlohmann::json(path.string()) : nlohmann::json(nullptr);
    tracePanel("capture", {{"capture", capture}});
    return capture;
}

void removeTemporaryCapture(const nlohmann::json& capture) {
    if (capture.is_string()) eng::current().native().discardCapture(capture.get<std::string>());
}

ProgressBarHandle tracedProgressBar(eng::Group& group) {
    ProgressBarHandle bar;
    bar.view = eng::newGroup(group);
    bar.progress = [](double fraction) { tracePanel("progress", {{"fraction", fraction}}); };
    tracePanel("progressbar");
    return bar;
}

}  // namespace

void tracePanel(const std::string& name, nlohmann::json fields) {
    // Overwrites a "name" the caller may have put into the fields.
    fields["name"] = name;
    eng::current().trace().emit("panel", std::move(fields));
}

Links tracedLinks() {
    Links l;
    l.openSuccessPanel = [](const nlohmann::json& record) { tracePanel("success", {{"record", record}}); };
    l.openPausePanel = [](eng::Group&, const nlohmann::json& record) { tracePanel("pause", {{"record", record}}); };
    l.showTutorial1 = [] { tracePanel("tutorial", {{"id", 1}}); };
    // Copies of the links share this counter through the pointer, so they never reuse each other's
    // file names.
    l.captureScreen = [serial = std::make_shared<int>(0)] { return captureToTemporaryFile(*serial); };
    l.releaseCapture = removeTemporaryCapture;
    l.createProgressBar = tracedProgressBar;
    return l;
}

}  // namespace app::view::stage
