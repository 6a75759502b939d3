#include "app/component/ui/textbox.hpp"

namespace app::component::ui::textbox {

namespace {
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

double anchorFor(const std::string& align) {
    if (align == "left") return 0;
    if (align == "right") return 1;
    return 0.5;
}
}  // namespace

TextBox::TextBox(Options options) : options_(std::move(options)) {
    lineGroup_ = std::make_shared<eng::Group>();
    insert(lineGroup_);
    setText(options_.text);
}

void TextBox::setText(const std::optional<std::string>& text) {
    if (!text) return;
    options_.text = *text;
    for (auto& line : lines_) line->removeSelf();
    lines_.clear();
    eng::TextStyle style;
    style.font = options_.font;
    style.size = options_.size;
    style.color = options_.color;
    style.align = options_.align == "left" ? eng::TextAlign::left
                  : options_.align == "right" ? eng::TextAlign::right
                                              : eng::TextAlign::center;
    const double step = options_.size * options_.lineHeight;
    auto pieces = splitLines(*text);
    for (size_t j = 0; j < pieces.size(); ++j) {
        auto line = eng::newText(*lineGroup_, pieces[j], 0, static_cast<double>(j) * step, style);
        line->anchorX = anchorFor(options_.align);
        lines_.push_back(line);
    }
}

std::shared_ptr<TextBox> create(Options options, eng::Group* parent) {
    auto box = std::make_shared<TextBox>(std::move(options));
    if (parent) parent->insert(box);
    return box;
}

}  // namespace app::component::ui::textbox
