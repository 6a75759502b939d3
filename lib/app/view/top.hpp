#pragma once
// The top screen: the logo, the current character (which opens the collection), the settings
// button, the licensor notice and the mode dial. Choosing a mode flies everything out; entering
// the screen flies it home again, with a dial rebuilt from the player's current progress.
#include <memory>

#include "app/component/ui/rotationbtn.hpp"
#include "eng/bus.hpp"
#include "eng/display.hpp"
#include "eng/scene.hpp"

namespace app::view::top {

/// The notice of the licensor that the top screen carries on its last line.
inline constexpr const char* LICENSOR_NOTICE = "キャラクターは権利者の許諾を得て使用しています";
/// Length of the fly out and the fly home.
inline constexpr double FLY_MS = 1000;

/// Home and flown-out y of the screen's pieces, h being the screen's extra half height.
struct Positions {
    double logo, centre, dial, settings, notice;
};
/// Where they rest.
Positions homePositions(double h);
/// Off screen: the logo and the character above, the rest below.
Positions flownOutPositions(double h);

class Top : public eng::Scene {
public:
    void create(eng::Group& view, const nlohmann::json& params) override;
    /// "will": replaces the dial with a fresh one, puts the character above it and flies home.
    void show(eng::Phase phase, const nlohmann::json& params) override;
    /// Stops the screen's observers.
    void destroy() override;

    /// The dial of the current visit (nullptr before the first) and the other pieces that fly.
    component::ui::rotationbtn::Dial* dial() const { return dial_.get(); }
    eng::Image& logo() const { return *logo_; }
    eng::Group& centre() const { return *centre_; }
    eng::Image& settingsButton() const { return *settings_; }
    eng::Text& notice() const { return *notice_; }

private:
    void fly(const Positions& to);
    std::shared_ptr<eng::Image> logo_, settings_;
    std::shared_ptr<eng::Group> centre_;
    std::shared_ptr<eng::Text> notice_;
    std::shared_ptr<component::ui::rotationbtn::Dial> dial_;
    std::vector<eng::Bus::Handle> observers_;
};

/// A fresh top scene, for the scene manager.
std::unique_ptr<eng::Scene> create();

}  // namespace app::view::top
