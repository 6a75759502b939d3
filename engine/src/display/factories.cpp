/*
 * Creates display objects that are already in a parent group. Each factory builds its object and
 * passes it to placed, which sets the position, inserts it and returns it, so the caller and the
 * group share ownership.
 */
#include "eng/display.hpp"

namespace eng {

namespace {
template <class T>
std::shared_ptr<T> placed(Group& parent, std::shared_ptr<T> obj, double x, double y) {
    obj->x = x;
    obj->y = y;
    // Inserting without an index appends, so a new object is drawn over its existing siblings.
    parent.insert(obj);
    return obj;
}
}  // namespace

std::shared_ptr<Group> newGroup(Group& parent) { return placed(parent, std::make_shared<Group>(), 0, 0); }

std::shared_ptr<Image> newImage(Group& parent, const std::string& path, double x, double y) {
    return placed(parent, std::make_shared<Image>(path), x, y);
}

// Takes the size from the caller instead of the file, and starts at 0,0.
std::shared_ptr<Image> newImageRect(Group& parent, const std::string& path, double width, double height) {
    return placed(parent, std::make_shared<Image>(path, width, height), 0, 0);
}

std::shared_ptr<Rect> newRect(Group& parent, double x, double y, double width, double height) {
    return placed(parent, std::make_shared<Rect>(width, height), x, y);
}

std::shared_ptr<Text> newText(Group& parent, const std::string& text, double x, double y, TextStyle style) {
    return placed(parent, std::make_shared<Text>(text, std::move(style)), x, y);
}

std::shared_ptr<Sprite> newSprite(Group& parent, std::shared_ptr<const ImageSheet> sheet,
                                  std::vector<SpriteSequence> sequences) {
    return placed(parent, std::make_shared<Sprite>(std::move(sheet), std::move(sequences)), 0, 0);
}

}  // namespace eng
