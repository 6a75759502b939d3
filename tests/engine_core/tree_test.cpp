// The display tree: order, moves, removal of whole subtrees.
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;

namespace {
// Children are listed back to front, so the last name is the one drawn on top.
std::vector<std::string> names(const Group& g) {
    std::vector<std::string> out;
    for (auto& c : g.children()) out.push_back(c->name);
    return out;
}

std::shared_ptr<Rect> named(Group& g, const std::string& n) {
    auto r = newRect(g, 0, 0, 10, 10);
    r->name = n;
    return r;
}
}  // namespace

class Tree : public EngineTest {};

TEST_F(Tree, InsertAtOneBasedIndexClampsAndMovesBetweenGroups) {
    start();
    auto g = std::make_shared<Group>();
    auto a = named(*g, "a");
    auto b = named(*g, "b");
    auto c = std::make_shared<Rect>(1, 1);
    c->name = "c";
    // Index 1 is the bottom. Inserting an object that is already a child moves it, so the list
    // keeps three names throughout.
    g->insert(1, c);
    EXPECT_EQ(names(*g), (std::vector<std::string>{"c", "a", "b"}));
    g->insert(99, c);  // past the end: on top
    EXPECT_EQ(names(*g), (std::vector<std::string>{"a", "b", "c"}));
    // An index below 1 clamps to the bottom: b goes from second place to first.
    g->insert(-3, b);
    EXPECT_EQ(names(*g), (std::vector<std::string>{"b", "a", "c"}));

    auto other = std::make_shared<Group>();
    // Inserting into another group takes the object out of its old one. That counts as a move, not
    // a removal, so a stays usable.
    other->insert(a);
    EXPECT_EQ(names(*g), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_FALSE(a->isRemoved());
}

TEST_F(Tree, ToFrontAndToBack) {
    start();
    Group g;
    auto a = named(g, "a");
    auto b = named(g, "b");
    auto c = named(g, "c");
    g.toFront(a.get());
    EXPECT_EQ(names(g), (std::vector<std::string>{"b", "c", "a"}));
    g.toBack(c.get());
    EXPECT_EQ(names(g), (std::vector<std::string>{"c", "b", "a"}));
    Rect stranger(1, 1);
    g.toFront(&stranger);  // not a child: nothing happens
    EXPECT_EQ(g.numChildren(), 3);
}

TEST_F(Tree, RemovingAGroupRemovesItsSubtreeAndTwiceIsHarmless) {
    auto& e = start();
    auto outer = newGroup(e.root());
    auto inner = newGroup(*outer);
    auto leaf = named(*inner, "leaf");
    int taps = 0;
    leaf->addTapListener([&](const TapEvent&) { return ++taps, true; });
    std::weak_ptr<Group> weakInner = inner;
    // Drops the test's own reference, so that inner lives on only through outer's child list.
    inner.reset();

    outer->removeSelf();
    outer->removeSelf();
    e.root().remove(outer.get());

    EXPECT_EQ(e.root().indexOf(outer.get()), -1);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_TRUE(leaf->isRemoved());
    EXPECT_FALSE(leaf->hasTapListeners());
    // A removed group still holds its children: lock() would give null here if outer had let inner
    // go.
    EXPECT_TRUE(weakInner.lock()->isRemoved());
    outer.reset();
    EXPECT_TRUE(weakInner.expired());  // the subtree went with its owner
}

TEST_F(Tree, ObjectRemovedByItsOwnListenerStaysAliveUntilTheListenerReturns) {
    auto& e = start();
    auto r = newRect(e.root(), 160, 240, 100, 100);
    std::weak_ptr<Rect> weak = r;
    bool sawName = false;
    r->name = "self-remover";
    // The listener captures a raw pointer, since a captured shared_ptr would be one more owner and
    // blur the lifetime check.
    DisplayObject* raw = r.get();
    r->addTouchListener([&, raw](const TouchEvent&) {
        raw->removeSelf();
        sawName = raw->name == "self-remover";  // still a live object here
        return true;
    });
    // From here the test holds no strong reference, so removeSelf() inside the listener gives up
    // the tree's one while the callback still runs.
    r.reset();
    e.input().injectTouch(TouchPhase::began, 0, 160, 240);
    e.runFrames(1);
    EXPECT_TRUE(sawName);
    EXPECT_TRUE(weak.expired());
}

TEST_F(Tree, GroupBoundsAndTransformsFollowTheAnchorConvention) {
    auto& e = start();
    auto g = newGroup(e.root());
    g->x = 100;
    g->y = 50;
    g->xScale = g->yScale = 2;
    auto r = newRect(*g, 10, 10, 20, 10);  // centred on (10, 10) inside the group
    // Inside the group the box spans x 0..20 and y 5..15; doubled and moved by (100, 50), that is
    // x 100..140 and y 60..80.
    Bounds b = r->worldBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 100);
    EXPECT_DOUBLE_EQ(b.xMax, 140);
    EXPECT_DOUBLE_EQ(b.yMin, 60);
    EXPECT_DOUBLE_EQ(b.yMax, 80);
    // A group's width is measured before its own scale: 20, not 40.
    EXPECT_DOUBLE_EQ(g->width(), 20);

    r->anchorX = 0;
    r->anchorY = 0;
    r->rotation = 90;  // clockwise on screen: the box swings down-left of its anchor
    // The top left corner now sits at (10, 10), and the turn maps (x, y) to (-y, x). The box spans
    // x 0..10 and y 10..30 in the group, so x 100..120 and y 70..110 in the world.
    b = r->worldBounds();
    EXPECT_NEAR(b.xMin, 100, 1e-9);
    EXPECT_NEAR(b.xMax, 120, 1e-9);
    EXPECT_NEAR(b.yMin, 70, 1e-9);
    EXPECT_NEAR(b.yMax, 110, 1e-9);
}
