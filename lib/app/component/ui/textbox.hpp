#pragma once
// Multi-line text laid out line by line: one text object per "\n"-separated line, spaced by the
// font size times the line height, aligned at the box's origin.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/display.hpp"

namespace app::component::ui::textbox {

struct Options {
    double lineHeight = 1.5;
    std::string text;
    std::string align = "left";  ///< "left", "right", anything else centres
    std::string font = "HiraKakuProN-W6";
    double size = 26;
    eng::Color color{0.192, 0.192, 0.192, 1};  ///< the game's "black"
};

class TextBox : public eng::Group {
public:
    explicit TextBox(Options options);

    /// Replaces the lines; nothing for an absent text. A text ending in "\n" ends in an empty line.
    void setText(const std::optional<std::string>& text);

    const Options& options() const { return options_; }
    const std::vector<std::shared_ptr<eng::Text>>& lines() const { return lines_; }
    eng::Group& lineGroup() { return *lineGroup_; }

private:
    Options options_;
    std::vector<std::shared_ptr<eng::Text>> lines_;
    std::shared_ptr<eng::Group> lineGroup_;
};

/// A text box showing options.text, inserted on top of the parent when one is given.
std::shared_ptr<TextBox> create(Options options, eng::Group* parent = nullptr);

}  // namespace app::component::ui::textbox
