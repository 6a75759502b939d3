/*
 * Builds a row of digit and colon pictures inside a new group, one picture for each accepted
 * character. The four public makers differ only in how they get the text and whether the row is
 * shifted left; build() does the placing and frameOf() picks the picture.
 */
#include "app/common/roundednumber.hpp"

#include "eng/display.hpp"
#include "eng/log.hpp"

namespace app::common::roundednumber {
namespace {

constexpr const char* SHEET = "images/number-sprite.png";
constexpr const char* COLON = "images/text_colon.png";
constexpr double PITCH = 18;
constexpr double CENTRE_SHIFT = 12;
constexpr double COLON_SHIFT = 9;
constexpr double DIGIT_SCALE = 0.25;

std::shared_ptr<const eng::ImageSheet> sheet() {
    auto s = std::make_shared<eng::ImageSheet>();
    s->path = SHEET;
    s->frameWidth = 100;
    s->frameHeight = 100;
    s->frameCount = 30;
    return s;
}

// The sequence spans all 30 frames from frame 1, so a frame number from frameOf() is also the
// number within the sequence.
eng::ObjectPtr makeCharacter(eng::Group& group, char c, Colour colour) {
    if (c == ':') return eng::newImage(group, COLON);
    eng::SpriteSequence all;
    all.name = "digits";
    all.start = 1;
    all.count = 30;
    auto digit = eng::newSprite(group, sheet(), {all});
    digit->setFrame(frameOf(c - '0', colour));
    return digit;
}

std::shared_ptr<eng::Group> build(eng::Group& parent, const std::string& text, Colour colour, bool centred) {
    auto group = eng::newGroup(parent);
    const double n = static_cast<double>(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ':' && (c < '0' || c > '9')) {
            eng::logLine("roundednumber", std::string("no digit picture for '") + c + "' in \"" + text + "\"");
            // The index still advances, so a left-out character leaves a gap of one pitch; the
            // minus of a negative value does this.
            continue;
        }
        auto pic = makeCharacter(*group, c, colour);
        pic->anchorX = 0;
        pic->anchorY = 0.5;
        pic->xScale = pic->yScale = DIGIT_SCALE;
        // For "12:34" centred, n is 5: the first digit lands at 0 - 60 = -60 and the colon at 36 -
        // 60 + 9 = -15.
        pic->x = static_cast<double>(i) * PITCH - (centred ? n * CENTRE_SHIFT : 0) + (c == ':' ? COLON_SHIFT : 0);
        pic->y = 0;
    }
    // With this the digits end at 0.5 of their sheet size and 36 parent units apart.
    group->xScale = group->yScale = 2;
    return group;
}

}  // namespace

// A red 7 gives 1 * 10 + 7 + 1 = 18; the digit must be 0 to 9 or the frame falls in another row.
int frameOf(int digit, Colour colour) { return static_cast<int>(colour) * 10 + digit + 1; }

std::shared_ptr<eng::Group> create(eng::Group& parent, const std::string& text, Colour colour) {
    return build(parent, text, colour, true);
}
std::shared_ptr<eng::Group> create(eng::Group& parent, long long value, Colour colour) {
    return build(parent, std::to_string(value), colour, true);
}
std::shared_ptr<eng::Group> createLeft(eng::Group& parent, const std::string& text, Colour colour) {
    return build(parent, text, colour, false);
}
std::shared_ptr<eng::Group> createLeft(eng::Group& parent, long long value, Colour colour) {
    return build(parent, std::to_string(value), colour, false);
}

}  // namespace app::common::roundednumber
