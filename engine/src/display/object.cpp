/*
 * Implements the display tree: objects with a transform, mask and listeners, and groups that hold
 * children in drawing order. Transforms multiply from child up to root; hit tests and masks bring
 * world points back through the inverse. A group shares ownership of its children, while each
 * child has only a plain pointer back, which must be cleared whenever the child leaves or the
 * group dies. Removal marks a whole subtree, tells the engine and drops listeners, whereas moving
 * to another group only detaches.
 */
#include "eng/object.hpp"

#include <algorithm>
#include <atomic>

#include "display/signature.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"

namespace eng {

namespace {
// Atomic, so objects built on different threads still get distinct ids.
std::atomic<unsigned long long> nextObjectId{1};

void includeCorner(const Matrix& m, double x, double y, Bounds& b, bool& any) {
    double ox, oy;
    m.apply(x, y, ox, oy);
    // The first corner replaces b outright; merging it with a zeroed box would wrongly include the
    // origin.
    if (!any) {
        b = Bounds{ox, oy, ox, oy};
        any = true;
        return;
    }
    b.xMin = std::min(b.xMin, ox), b.xMax = std::max(b.xMax, ox);
    b.yMin = std::min(b.yMin, oy), b.yMax = std::max(b.yMax, oy);
}

template <class List>
void eraseListener(List& list, int id) {
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; }),
               list.end());
}
}  // namespace

DisplayObject::DisplayObject() : id_(nextObjectId++) {}
DisplayObject::~DisplayObject() = default;

double DisplayObject::field(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? 0.0 : it->second;
}

// Returns the address of the live value for the caller to read or write, or nullptr for an unknown
// key. Mask keys exist only while a mask is set, and their pointers are good only as long as that
// mask lives.
double* DisplayObject::property(std::string_view key) {
    if (key == "x") return &x;
    if (key == "y") return &y;
    if (key == "rotation") return &rotation;
    if (key == "xScale") return &xScale;
    if (key == "yScale") return &yScale;
    if (key == "alpha") return &alpha;
    if (mask_) {
        if (key == "maskX") return &mask_->maskX;
        if (key == "maskY") return &mask_->maskY;
        if (key == "maskScaleX") return &mask_->maskScaleX;
        if (key == "maskScaleY") return &mask_->maskScaleY;
        if (key == "maskRotation") return &mask_->maskRotation;
    }
    return nullptr;
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    auto keepAlive = weak_from_this().lock();  // the parent may hold the last reference
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const ObjectPtr& c) { return c.get() == this; });
        parent_ = nullptr;
        if (it != siblings.end()) {
            auto owned = std::move(*it);
            // Erased before markRemoved, so its callbacks already see the tree without this
            // object.
            siblings.erase(it);
            markRemoved();
            return;
        }
    }
    markRemoved();
}

void DisplayObject::markRemoved() {
    if (removed_) return;
    // Set before the callbacks, so a nested removal of this object returns at once. A group's
    // onRemoved marks its children first, so the engine hears of them before the group.
    removed_ = true;
    onRemoved();
    if (hasCurrent()) current().objectRemoved(*this);
    removeAllListeners();
}

void DisplayObject::setMask(std::shared_ptr<Mask> mask) { mask_ = std::move(mask); }

int DisplayObject::addTouchListener(TouchListener fn) {
    // The three listener lists share one id counter, so an id is unique within the object.
    touchListeners_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}
int DisplayObject::addTapListener(TapListener fn) {
    tapListeners_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}
int DisplayObject::addCollisionListener(CollisionListener fn) {
    collisionListeners_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}
void DisplayObject::removeTouchListener(int id) { eraseListener(touchListeners_, id); }
void DisplayObject::removeTapListener(int id) { eraseListener(tapListeners_, id); }
void DisplayObject::removeCollisionListener(int id) { eraseListener(collisionListeners_, id); }
void DisplayObject::removeAllListeners() {
    touchListeners_.clear();
    tapListeners_.clear();
    collisionListeners_.clear();
}

// Listeners may add or remove listeners (or remove the object) while being called: work on a copy.
bool DisplayObject::dispatchTouch(const TouchEvent& e) {
    // A listener added during the call waits for the next event, and one removed during it still
    // runs from the copy. The first to return true ends the dispatch.
    auto listeners = touchListeners_;
    for (auto& [id, fn] : listeners)
        if (fn(e)) return true;
    return false;
}
bool DisplayObject::dispatchTap(const TapEvent& e) {
    auto listeners = tapListeners_;
    for (auto& [id, fn] : listeners)
        if (fn(e)) return true;
    return false;
}
void DisplayObject::dispatchCollision(const CollisionEvent& e) {
    auto listeners = collisionListeners_;
    for (auto& [id, fn] : listeners) fn(e);
}

// Read right to left: shift by the anchor, scale, rotate, then move. With width 100, anchorX 0.5,
// xScale 2 and x 300, the left edge goes from 0 to -50, -100 and then 200.
Matrix DisplayObject::localTransform() const {
    Matrix m = Matrix::translate(x, y) * Matrix::rotateDegrees(rotation) * Matrix::scale(xScale, yScale);
    double w = width(), h = height();
    if (w == 0 && h == 0) return m;
    return m * Matrix::translate(-anchorX * w, -anchorY * h);
}

Matrix DisplayObject::worldTransform() const {
    Matrix m = localTransform();
    // Each ancestor multiplies on the left because its transform applies after those below it.
    for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

void DisplayObject::maskCentre(double& cx, double& cy) const {
    cx = width() / 2;
    cy = height() / 2;
}

// Takes mask pixels to local units: the mask's centre goes to the origin, is scaled and rotated,
// then lands on the object's centre plus the offset. For a 200x100 mask at scale 0.5 on a 100x100
// object, pixel (0,0) lands at (0,25).
Matrix DisplayObject::maskToLocal() const {
    if (!mask_) return Matrix{};
    double cx, cy;
    maskCentre(cx, cy);
    return Matrix::translate(cx + mask_->maskX, cy + mask_->maskY) * Matrix::rotateDegrees(mask_->maskRotation) *
           Matrix::scale(mask_->maskScaleX, mask_->maskScaleY) *
           Matrix::translate(-mask_->width() / 2.0, -mask_->height() / 2.0);
}

// A point must pass the object's own mask and that of every ancestor; each is tested in its own
// pixel coordinates.
bool DisplayObject::maskAllows(double worldX, double worldY) const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->mask_) continue;
        double px, py;
        (o->worldTransform() * o->maskToLocal()).inverse().apply(worldX, worldY, px, py);
        if (!o->mask_->keeps(px, py)) return false;
    }
    return true;
}

bool DisplayObject::hitTest(double worldX, double worldY) const {
    double lx, ly;
    worldTransform().inverse().apply(worldX, worldY, lx, ly);
    // Compared in local space, so a rotated object is tested by its true shape and not its
    // bounding box.
    if (lx < 0 || ly < 0 || lx > width() || ly > height()) return false;
    return maskAllows(worldX, worldY);
}

// Rotation can make any corner the extreme one, so all four are mapped. An object without size
// still counts, as a point.
Bounds DisplayObject::boundsThrough(const Matrix& m, bool& any) const {
    Bounds b;
    any = false;
    double w = width(), h = height();
    includeCorner(m, 0, 0, b, any);
    includeCorner(m, w, 0, b, any);
    includeCorner(m, 0, h, b, any);
    includeCorner(m, w, h, b, any);
    return b;
}

Bounds DisplayObject::worldBounds() const {
    bool any = false;
    Bounds b = boundsThrough(worldTransform(), any);
    if (any) return b;
    // Only a group with nothing measurable inside gets here; its origin serves as an empty box.
    double ox, oy;
    worldTransform().apply(0, 0, ox, oy);
    return Bounds{ox, oy, ox, oy};
}

std::size_t DisplayObject::contentSignature() const { return 0; }

// ---------------------------------------------------------------------------------------------

Group::Group() { anchorX = anchorY = 0; }

Group::~Group() {
    // Children may outlive the group through other references and must not point back to it.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(ObjectPtr child) { insert(numChildren() + 1, std::move(child)); }

void Group::insert(int index, ObjectPtr child) {
    if (!child || child.get() == this) return;
    // Detaching comes before the clamp because it may shorten this very list. Moving the first of
    // three children to index 4 leaves two, clamps to 3 and appends at offset 2.
    if (child->parent_) child->parent_->detach(child.get());
    int at = std::clamp(index, 1, numChildren() + 1) - 1;
    child->parent_ = this;
    children_.insert(children_.begin() + at, std::move(child));
}

void Group::toFront(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    // Holds the child across the erase, which could otherwise drop its last reference.
    auto owned = std::move(children_[static_cast<size_t>(i)]);
    children_.erase(children_.begin() + i);
    children_.push_back(std::move(owned));
}

void Group::toBack(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    auto owned = std::move(children_[static_cast<size_t>(i)]);
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin(), std::move(owned));
}

void Group::remove(DisplayObject* child) {
    if (child && child->parent_ == this) child->removeSelf();
}

// Unlike remove, this leaves listeners and the removed flag alone, so the child can go into
// another group.
ObjectPtr Group::detach(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return nullptr;
    auto owned = std::move(children_[static_cast<size_t>(i)]);
    children_.erase(children_.begin() + i);
    owned->parent_ = nullptr;
    return owned;
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Group::onRemoved() {
    auto children = children_;  // markRemoved of a child may call back into the engine
    for (auto& c : children) c->markRemoved();
}

// Groups take no anchor shift, so their size need not be measured here.
Matrix Group::localTransform() const {
    return Matrix::translate(x, y) * Matrix::rotateDegrees(rotation) * Matrix::scale(xScale, yScale);
}

Bounds Group::boundsThrough(const Matrix& m, bool& any) const {
    Bounds out;
    any = false;
    for (auto& c : children_) {
        bool childAny = false;
        Bounds b = c->boundsThrough(m * c->localTransform(), childAny);
        // An empty subgroup is skipped, so its origin doesn't stretch the box. Hidden children do
        // count.
        if (!childAny) continue;
        if (!any) {
            out = b;
            any = true;
        } else {
            out.xMin = std::min(out.xMin, b.xMin), out.xMax = std::max(out.xMax, b.xMax);
            out.yMin = std::min(out.yMin, b.yMin), out.yMax = std::max(out.yMax, b.yMax);
        }
    }
    return out;
}

// Measured over the whole subtree on each call, in the group's own space: children spanning x 10
// to 60 give 50, whatever the group's scale.
double Group::width() const {
    bool any = false;
    Bounds b = boundsThrough(Matrix{}, any);
    return any ? b.xMax - b.xMin : 0;
}

double Group::height() const {
    bool any = false;
    Bounds b = boundsThrough(Matrix{}, any);
    return any ? b.yMax - b.yMin : 0;
}

bool Group::hitTest(double worldX, double worldY) const {
    if (!maskAllows(worldX, worldY)) return false;
    for (auto& c : children_) {
        // A hidden or transparent child can still be hit if isHitTestable is set.
        if ((!c->isVisible || c->alpha <= 0) && !c->isHitTestable) continue;
        if (c->hitTest(worldX, worldY)) return true;
    }
    return false;
}

void Group::drawContent(Renderer& r, const Matrix& m, double alpha) {
    auto children = children_;  // a draw never changes the tree, but keep children alive regardless
    for (auto& c : children) c->draw(r, m, alpha);
}

// Covers the children's placement but not the group's own, so moving the group leaves the value
// unchanged.
std::size_t Group::contentSignature() const {
    Signature s;
    for (auto& c : children_) {
        s.add(c->isVisible).add(c->alpha).add(c->x).add(c->y).add(c->rotation).add(c->xScale).add(c->yScale);
        s.add(c->anchorX).add(c->anchorY).add(c->contentSignature());
        if (c->mask()) s.add(c->mask()).add(c->mask()->placementSignature());
    }
    return s.value();
}

}  // namespace eng
