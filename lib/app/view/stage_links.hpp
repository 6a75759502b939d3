#pragma once
// What the stage opens but does not build: the success and pause panels, the first tutorial, the
// screen capture and the time attack's progress bar. Each is a replaceable function; the defaults
// only write a trace line ({"kind":"panel","name":...}) so that a play runs, and can be checked,
// before the real pieces are wired in.
#include <functional>
#include <memory>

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

/// The links in use; every member is set (to a default unless replaced).
Links& links();
/// Back to the defaults (for tests and a new engine).
void resetLinks();

/// The defaults, for a caller that replaces only some links and wants to chain to the rest.
Links defaultLinks();

}  // namespace app::view::stage
