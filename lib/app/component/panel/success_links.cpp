// Hands the stage what it opens at the end of a play and what it shows during a time attack.
#include "app/component/capture.hpp"
#include "app/component/panel/success.hpp"
#include "app/component/ui/progressbar.hpp"
#include "app/view/stage_links.hpp"

namespace app::component::panel::success {

void linkStage(app::view::stage::Links& links) {
    namespace stage = app::view::stage;
    links.openSuccessPanel = [](const nlohmann::json& record) {
        stage::tracePanel("success", {{"record", record}});
        create(record);
    };
    // An empty capture handle becomes JSON null, which releaseCapture below skips through its
    // is_string() test, so a capture that failed can be passed back like one that worked.
    links.captureScreen = [] {
        auto handle = app::component::capture::create();
        return handle.empty() ? nlohmann::json(nullptr) : nlohmann::json(handle);
    };
    links.releaseCapture = [](const nlohmann::json& capture) {
        if (capture.is_string()) app::component::capture::release(capture.get<std::string>());
    };
    links.createProgressBar = [](eng::Group& group) {
        auto bar = app::component::ui::progressbar::create(group);
        // The progress callback holds the bar weakly, so a stage that keeps the callback does not
        // keep the bar alive through it. Once the bar is gone or removed, calls to progress do
        // nothing. The handle's view, in contrast, shares ownership of the bar.
        std::weak_ptr<app::component::ui::progressbar::ProgressBar> weak = bar;
        stage::ProgressBarHandle handle;
        handle.view = bar;
        handle.progress = [weak](double fraction) {
            if (auto b = weak.lock(); b && !b->isRemoved()) b->progress(fraction);
        };
        return handle;
    };
}

}  // namespace app::component::panel::success
