#pragma once
// The panel base: a display group turned into a modal panel with a curtain, a body of a content
// layer under a title layer, show and close animations with their sounds, bus notices and a place
// on the back key's panel stack. Derived panels override init and add their own operations.
#include <memory>
#include <optional>
#include <string>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/object.hpp"

namespace app::component::panel::base {

/// Something a panel's content can hold that wants to tidy up before the content is cleared.
class Destroyable {
public:
    virtual ~Destroyable() = default;
    /// Tears the object down (the name is the game's own).
    virtual void destory() = 0;
};

/// The largest box of aspect 2:3 (width:height) that fits an area.
struct Box {
    double width = 0, height = 0;
};
Box maxBox(double areaWidth, double areaHeight);

class Panel : public eng::Group, public Destroyable {
public:
    static constexpr double contentWidth = eng::Screen::contentWidth;
    static constexpr double contentHeight = eng::Screen::contentHeight;

    /// Builds curtain, body, content and title; hidden (not visible, alpha 0) and inactive.
    Panel();

    const double MAX_WIDTH;
    const double MAX_HEIGHT;
    bool isActive = false;       ///< true from the start of a show until the panel is closed
    bool backable = false;       ///< only backable panels enter the panel stack
    bool showSoundOff = false;
    bool closeSoundOff = false;

    /// The curtain (child 1 when built by the base), or nullptr once it is gone.
    eng::DisplayObject* curtain() const;
    eng::Group& body() { return *body_; }
    eng::Group& content() { return *content_; }
    eng::Group& title() { return *title_; }
    std::shared_ptr<eng::Group> bodyPtr() const { return body_; }
    std::shared_ptr<eng::Group> contentPtr() const { return content_; }

    /// Default: triggers "READY_PANEL". Derived panels build themselves here.
    virtual void init();
    /// Removes the panel group (and any entry of it left on the panel stack).
    void destory() override;

    /// Visible, active and opaque at once; show sound; pushed if backable; "SHOW_PANEL".
    void show();
    /// As show, with the alpha rising to 1 over 500 ms.
    void fadeIn();
    /// As show: alpha to 1 over 200 ms while the body slides in from the right over 500 ms.
    void slideIn();
    /// As show: alpha to 1 over 200 ms while the body drops in from below, overshoots and settles.
    void popIn();
    /// Hidden, inactive and transparent at once; no sound; popped if backable; "CLOSE_PANEL".
    void hide();
    /// Alpha to 0 over 200 ms, inactive at the end (still visible); close sound; popped;
    /// "CLOSE_PANEL".
    void fadeOut();
    /// Inactive at once; alpha to 0 over 200 ms while the body slides out to the right over
    /// 500 ms; close sound; popped; "CLOSE_PANEL".
    void slideOut();

    /// Paints the curtain when any colour channel is given (missing ones 0), sets its alpha when
    /// given, and shows it. Nothing when the panel has no first child.
    void showCurtain(std::optional<double> red = {}, std::optional<double> green = {},
                     std::optional<double> blue = {}, std::optional<double> alpha = {});
    /// Hides the curtain, letting touches through. Nothing when the panel has no first child.
    void hideCurtain();

    /// Inserts into the content layer and fades the object in over 300 ms.
    void addContent(const eng::ObjectPtr& object);
    /// Destroys what the content holds and puts a fresh, empty content layer on top of the body.
    void clearContent();
    /// Brings the content layer to the top of the body, opaque at once / over 500 ms.
    void showContent();
    void fadeInContent();
    /// Makes the content layer transparent at once / over 500 ms.
    void hideContent();
    void fadeOutContent();

    void enableShowSound() { showSoundOff = false; }
    void disableShowSound() { showSoundOff = true; }
    void enableCloseSound() { closeSoundOff = false; }
    void disableCloseSound() { closeSoundOff = true; }
    void enableSound() { showSoundOff = closeSoundOff = false; }
    void disableSound() { showSoundOff = closeSoundOff = true; }
    void setBackable() { backable = true; }
    void setNotBackable() { backable = false; }

    /// Names of the show and close sounds asked of the sound model.
    static constexpr const char* SHOW_SOUND = "showPanel";
    static constexpr const char* CLOSE_SOUND = "closePanel";

private:
    void opened(const char* how);
    void closed(const char* how, bool withSound);
    void playSound(const char* name, const char* how);
    void push();
    void pop();
    std::weak_ptr<eng::DisplayObject> curtain_;
    std::shared_ptr<eng::Group> body_, content_, title_;
};

/// Makes a panel of type P (the base or a derived panel), inserts it on top of the parent (the
/// root when none) and returns it hidden. Call init afterwards.
template <class P = Panel>
std::shared_ptr<P> create(eng::Group* parent = nullptr) {
    auto panel = std::make_shared<P>();
    (parent ? *parent : eng::current().root()).insert(panel);
    return panel;
}

}  // namespace app::component::panel::base
