#pragma once
// What the stage opens but does not build: the success and pause panels, the first tutorial, the
// screen capture and the time attack's progress bar. A stage is built with its links (the start-up
// gives it the game's panels); the traced stand-ins only write a trace line
// ({"kind":"panel","name":...}), so that a stage built without the panels runs and can be checked.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "eng/object.hpp"

namespace app::view::stage {

/// The bar at the top of a time attack: a display object the stage places, and its update.
struct ProgressBarHandle {
    std::shared_ptr<eng::DisplayObject> view;
    /// Shows the descended fraction, already capped to 0..1 by the stage.
    std::function<void(double fraction)> progress;
};

struct Links {
    /// Opens the success panel over the stage with the stage parameters record.
    std::function<void(const nlohmann::json& record)> openSuccessPanel;
    /// Opens the pause panel in the stage's view with the record that started the play.
    std::function<void(eng::Group& view, const nlohmann::json& record)> openPausePanel;
    /// Shows tutorial 1 over the stage (a fresh, empty task chain follows it).
    std::function<void()> showTutorial1;
    /// Captures the screen for sharing; returns the capture as the record carries it (the file
    /// of the picture), or null when nothing could be captured.
    std::function<nlohmann::json()> captureScreen;
    /// Gives up a capture that the play does not hand on (its file goes); harmless for null, for a
    /// capture already given up, and twice.
    std::function<void(const nlohmann::json& capture)> releaseCapture;
    /// Makes the progress bar inside the group (at the group's origin; the stage places it).
    std::function<ProgressBarHandle(eng::Group& group)> createProgressBar;
};

/// Links whose every member is set to its stand-in, for a caller that replaces only some.
Links tracedLinks();

/// The stand-ins' trace line {"kind":"panel","name":name,...fields}, for real links that keep it.
void tracePanel(const std::string& name, nlohmann::json fields = nlohmann::json::object());

}  // namespace app::view::stage
