#include "app/view/placeholder.hpp"

#include "app/common/globals.hpp"
#include "eng/display.hpp"

namespace app::view {
namespace {

class PlaceholderScene : public eng::Scene {
public:
    explicit PlaceholderScene(std::string title) : title_(std::move(title)) {}
    // The parameters are ignored, so any entry looks the same.
    void create(eng::Group& view, const nlohmann::json&) override {
        const auto& g = app::common::globals();
        auto bg = eng::newImage(view, "images/tafu/bg.jpg", g.centerX, g.centerY);
        bg->xScale = bg->yScale = 0.5;
        eng::TextStyle style;
        style.size = 20;
        style.color = {0.2, 0.2, 0.2, 1};
        style.align = eng::TextAlign::center;
        // Added after the background so that the title is drawn over it.
        eng::newText(view, title_, g.centerX, g.centerY, style);
    }

private:
    std::string title_;
};

}  // namespace

std::unique_ptr<eng::Scene> makePlaceholderScene(std::string title) {
    return std::make_unique<PlaceholderScene>(std::move(title));
}

}  // namespace app::view
