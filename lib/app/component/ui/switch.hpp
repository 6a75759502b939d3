#pragma once
// The two-picture on/off switch of the settings panel. Both pictures sit at one point, "on" below
// "off"; the "on" picture takes the taps whichever of the two shows.
#include <functional>
#include <memory>
#include <string>

#include "eng/display.hpp"

namespace app::component::ui::switch_ {

struct SwitchOptions {
    eng::Group* group = nullptr;  ///< parent of both pictures (required)
    std::string onImage = "images/grumbo/popup/star-button-checked.png";
    std::string offImage = "images/grumbo/popup/star-button.png";
    bool isActive = false;  ///< starts on
    std::function<void()> onFunc, offFunc;              ///< after turning on / off
    std::function<void()> onBeforeFunc, offBeforeFunc;  ///< when a tap starts turning on / off
    /// Bus events that defer turning off (onObserveName) or on (offObserveName): the first such
    /// tap starts observing the event instead, and every later firing turns the switch.
    std::string onObserveName, offObserveName;
    bool isSwing = false;  ///< both pictures swing gently
    double x = 0, y = 0;   ///< centre of both pictures
};

/// Builds the switch into options.group and returns its "on" picture (nullptr without a group).
std::shared_ptr<eng::Image> createSwitch(const SwitchOptions& options);
/// The state of a switch, given the picture createSwitch returned.
bool isOn(const eng::DisplayObject& onImage);

}  // namespace app::component::ui::switch_
