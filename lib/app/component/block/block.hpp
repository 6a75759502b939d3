#pragma once
// The pieces of the stack: blocks and stones, and the images that scroll with them (the hill, the
// progress mark).
#include <memory>
#include <string>

#include "eng/display.hpp"

namespace app::component::block {

/// One block or stone of the stack: an image with a dynamic body, knocked away by a touch.
class Block : public eng::Image {
public:
    explicit Block(std::string path) : eng::Image(std::move(path)) {}

    int kindId = 0;
    bool isSwitch = false;
    bool isStone = false;
    /// Where the block goes 230 ms after it was touched; none for stones.
    std::weak_ptr<eng::Group> backGroup;
    /// The touch listener while the block can still be knocked; 0 afterwards.
    int touchListener = 0;
};

using BlockPtr = std::shared_ptr<Block>;

/// The hill and the progress mark: images that follow the scrolling and can be pushed down.
class Ground : public eng::Image {
public:
    explicit Ground(std::string path) : eng::Image(std::move(path)) {}
    /// Adds the distance to y (the stage pushes the hill one set down when it adds a set).
    void upY(double distance) { y += distance; }
};

using GroundPtr = std::shared_ptr<Ground>;

/// The object of a weak reference while it is still in the tree, else nullptr.
template <class T>
std::shared_ptr<T> alive(const std::weak_ptr<T>& weak) {
    auto obj = weak.lock();
    return (obj && !obj->isRemoved()) ? obj : nullptr;
}

}  // namespace app::component::block
