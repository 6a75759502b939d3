#pragma once
// The desktop's modal alert: drawn by the engine over everything, answered by a click on a
// button, Enter (first button) or Escape (last button).
#include <functional>
#include <memory>
#include <vector>

#include "eng/native.hpp"
#include "eng/object.hpp"

namespace eng {

class Engine;
class Rect;
struct KeyEvent;

class AlertDialog {
public:
    explicit AlertDialog(Engine& engine);
    ~AlertDialog();
    AlertDialog(const AlertDialog&) = delete;
    AlertDialog& operator=(const AlertDialog&) = delete;

    /// Shows the alert (replacing whatever the dialog showed); onPick gets the 1-based button.
    void show(const AlertInfo& info, std::function<void(int)> onPick);
    /// Takes the dialog off the screen; harmless when hidden.
    void hide();
    bool isShown() const { return static_cast<bool>(layer_); }
    /// Keeps the dialog in front of everything inserted since it opened.
    void keepOnTop();
    /// Answers a key as the dialog does: true (consumed) for every key while it is shown.
    /// Enter picks the first button and Escape (the back key) the last, on release.
    bool onKey(const KeyEvent& e);

private:
    Group& host();
    void build(const AlertInfo& info);
    double addButtons(Group& panel, const std::vector<std::string>& labels, double top);

    Engine& engine_;
    GroupPtr layer_;
    std::function<void(int)> onPick_;
    int buttonCount_ = 0;
    int keyListener_ = 0;
};

}  // namespace eng
