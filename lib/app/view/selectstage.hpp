#pragma once
// The level select: every level of level mode as a scroll of buttons, three to a row, level 1 at
// the bottom, with a header and a scroll bar. It scrolls to the level just played, or to the
// next level to clear.
#include <memory>
#include <optional>

#include "app/component/ui/scrollbar.hpp"
#include "app/view/selectstage_header.hpp"
#include "eng/bus.hpp"
#include "eng/scene.hpp"
#include "eng/widget.hpp"

namespace app::view::selectstage {

/// Offset of the list (the list layer's y inside the scroll view's content).
inline constexpr double LIST_TOP = 60;
/// Screen y, in the 320 x 480 area, at which the target level's button comes to rest.
inline constexpr double TARGET_SCREEN_Y = 416;

class SelectStage : public eng::Scene {
public:
    void create(eng::Group& view, const nlohmann::json& params) override;
    /// "will": remembers params["level"] when given, rebuilds the list and the header.
    void show(eng::Phase phase, const nlohmann::json& params) override;
    void destroy() override;

    /// The level the list scrolls to when an entry names none (the last one named).
    std::optional<int> fromLevel() const { return fromLevel_; }
    /// The list's scroll view, rebuilt at every entry.
    eng::ScrollView& scrollView() const { return *scroll_; }
    /// The button group of slot n (1..207).
    eng::Group& levelButton(int n) const;
    /// The scroll bar (made once) and the header (rebuilt at every entry).
    component::ui::scrollbar::ScrollBar& scrollBar() const { return *bar_; }
    const Header& header() const { return header_; }
    /// The scroll fraction now: 0 at the top of the list, 1 at the bottom.
    double scrollFraction() const;

private:
    void buildList();
    double scrollRange() const;
    std::optional<int> fromLevel_;
    std::shared_ptr<eng::ScrollView> scroll_;
    std::shared_ptr<eng::Group> listLayer_;
    std::shared_ptr<component::ui::scrollbar::ScrollBar> bar_;
    Header header_;
    eng::Bus::Handle onScrollView_ = 0, onScrollBar_ = 0;
};

/// A fresh level select scene, for the scene manager.
std::unique_ptr<eng::Scene> create();

}  // namespace app::view::selectstage
