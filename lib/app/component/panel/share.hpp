#pragma once
// The share panel: composes the result picture, saves it as "share-mipotafu.jpg" in the
// temporary directory, previews it, and asks the player to share it.
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "eng/display.hpp"
#include "eng/widget.hpp"

namespace app::component::panel::share {

inline constexpr const char* MESSAGE = "「#みぽみぽたふたふ」\nをつけてシェアしよう！";
inline constexpr double FADE_MS = 400;

/// Builds the share picture of a record (`mode`, `level`, `score`): the picture with its rounded
/// mask and the mode's labels, 320 units square, centred on its origin. Not inserted anywhere.
std::shared_ptr<eng::Group> composePicture(const nlohmann::json& record);

/// While the camera button that opens the panel for `record` is offered (call once when it is
/// made; what it starts ends with `owner`): in a window, has the picture's mask and the panel's
/// biggest pictures decoded and the picture's masked composite made, each in a step of its own,
/// so that the step opening the panel only reads that composite back to save it. Returns what
/// stops that and lets go of what it made, for when the camera is offered no more.
std::function<void()> prepare(const nlohmann::json& record, eng::DisplayObject& owner);

class SharePanel : public eng::Group {
public:
    eng::Button* closeButton() const { return close_.get(); }
    eng::Button* shareButton() const { return share_.get(); }
    /// The saved picture shown at half size in the middle of the panel.
    eng::Group* preview() const { return preview_.get(); }
    /// False once the picture could not be saved (sharing then reports the failure).
    bool saved() const { return saved_; }
    /// What the close button does: "cancel", and the panel fades away (once).
    void cancel();

private:
    friend std::shared_ptr<SharePanel> create(const nlohmann::json& record);
    void open(const nlohmann::json& record);
    void closeThen(std::function<void()> then);
    std::shared_ptr<eng::Button> close_, share_;
    std::shared_ptr<eng::Group> preview_;
    bool saved_ = false;
    bool closing_ = false;
};

/// Opens the panel on top of everything for a record with `capture`, `score`, `level` and `mode`:
/// saves the picture (replacing an earlier one) and fades in over 400 ms. Close plays "cancel" and
/// fades the panel away; share plays "tap", fades it away and hands the picture to the share sheet.
std::shared_ptr<SharePanel> create(const nlohmann::json& record);

}  // namespace app::component::panel::share
