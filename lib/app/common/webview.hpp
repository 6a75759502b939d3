#pragma once
// The in-app web view: the platform's page view over the screen, leaving a strip of 40 at the
// bottom for the game's own bar and close button. On the desktop the page opens in the browser and
// the strip stays, so the player closes it the same way.
#include <functional>
#include <memory>
#include <string>

#include "eng/display.hpp"
#include "eng/widget.hpp"

namespace app::common::webview {

inline constexpr const char* BAR_IMAGE = "images/tafu/bar_newswebview.png";
inline constexpr const char* CLOSE_IMAGE = "images/tafu/btn_newswebview_back.png";
inline constexpr const char* CLOSE_PRESSED_IMAGE = "images/tafu/btn_newswebview_back_on.png";
inline constexpr double STRIP_HEIGHT = 40;

/// One page request of the view, as the platform reports it.
struct PageEvent {
    std::string url;
    std::string type;          ///< what happened: "loaded", "failed", ...
    std::string errorMessage;  ///< empty unless the load failed
};
using Listener = std::function<void(const PageEvent&)>;

/// Where the page view lies, in content units: the visible screen but the bottom strip.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
};
/// From the screen module's margins: x = -margin x, y = -margin y, width 320 + 2 margin x,
/// height 480 + 2 margin y - 40.
Frame pageFrame();

class WebView : public eng::Group {
public:
    WebView(std::string url, Listener listener) : url_(std::move(url)), listener_(std::move(listener)) {}
    const std::string& url() const { return url_; }
    const Frame& frame() const { return frame_; }
    /// Closes the page view and removes the group; a second call does nothing.
    void close();
    bool isClosed() const { return closed_; }
    /// A page request of the platform's view: handed to the listener.
    void deliver(const PageEvent& event) const;
    eng::Button* closeButton() const { return closeButton_.get(); }

private:
    friend std::shared_ptr<WebView> show(const std::string& url, Listener listener);
    void build();
    std::string url_;
    Listener listener_;
    Frame frame_;
    bool closed_ = false;
    std::shared_ptr<eng::Button> closeButton_;
};

/// Opens the page in the view (inserted on top of the root) and returns it; nullptr, showing
/// nothing, when the url is empty. Without a listener, failed loads are written to the log.
std::shared_ptr<WebView> show(const std::string& url, Listener listener = {});

}  // namespace app::common::webview
