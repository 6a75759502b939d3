#pragma once
// The display tree's base: every object that can be drawn, moved, touched or given a body.
// A group owns its children; everything else holds weak references and checks them when it fires.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Group;
class Body;
class Mask;
class Renderer;
struct TouchEvent;
struct TapEvent;
struct CollisionEvent;

class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Matrix operator*(const Matrix& o) const;
    Matrix inverse() const;
    void apply(double x, double y, double& ox, double& oy) const;
    static Matrix translate(double x, double y);
    static Matrix rotateDegrees(double deg);  // clockwise on screen (y points down)
    static Matrix scale(double sx, double sy);
};

struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Placement in the parent's coordinates. (x, y) is where the anchor point sits.
    double x = 0, y = 0;
    double rotation = 0;  ///< degrees, clockwise on screen
    double xScale = 1, yScale = 1;
    double alpha = 1;
    double anchorX = 0.5, anchorY = 0.5;  ///< 0..1 across the object's own width and height
    bool isVisible = true;
    bool isHitTestable = false;  ///< invisible or transparent objects still get touches when set
    std::string name;            ///< for logs and traces only

    /// Free-form numeric fields a program hangs on objects. Missing means 0.
    std::unordered_map<std::string, double> fields;
    double field(const std::string& key) const;

    /// Typed marks a program puts on objects so that a listener can tell what it met: any type of
    /// the program's is a mark (`part.mark<Hero>()`, then `other.is<Hero>()`). Not inherited by
    /// children; marking twice is harmless.
    template <class Mark>
    void mark() {
        if (!is<Mark>()) marks_.emplace_back(typeid(Mark));
    }
    template <class Mark>
    bool is() const {
        for (const auto& m : marks_)
            if (m == typeid(Mark)) return true;
        return false;
    }

    /// Pointer to a numeric property by name, for transitions; nullptr when unknown.
    /// Knows x, y, rotation, xScale, yScale, alpha and, with a mask, maskX, maskY, maskScaleX,
    /// maskScaleY, maskRotation. Subclasses add their own (a Rect's width, a dial's angle).
    virtual double* property(std::string_view key);

    Group* parent() const { return parent_; }
    /// True once removeSelf ran on this object or an ancestor.
    bool isRemoved() const { return removed_; }
    /// Detaches from the parent, destroys bodies and joints of the whole subtree (between steps),
    /// drops focus and listeners. Removing twice is harmless.
    void removeSelf();

    void setMask(std::shared_ptr<Mask> mask);
    Mask* mask() const { return mask_.get(); }
    const std::shared_ptr<Mask>& maskPtr() const { return mask_; }

    // Input. A listener returning true consumes the event; false passes it to what lies beneath.
    using TouchListener = std::function<bool(const TouchEvent&)>;
    using TapListener = std::function<bool(const TapEvent&)>;
    using CollisionListener = std::function<void(const CollisionEvent&)>;
    int addTouchListener(TouchListener fn);
    int addTapListener(TapListener fn);
    int addCollisionListener(CollisionListener fn);
    void removeTouchListener(int id);
    void removeTapListener(int id);
    void removeCollisionListener(int id);
    void removeAllListeners();
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    bool hasTapListeners() const { return !tapListeners_.empty(); }
    bool dispatchTouch(const TouchEvent& e);
    bool dispatchTap(const TapEvent& e);
    void dispatchCollision(const CollisionEvent& e);

    /// The physics body, if the physics module gave the object one.
    Body* body() const { return body_; }
    void setBody(Body* b) { body_ = b; }  ///< for the physics module only

    /// Size of the object's own content before transforms (images: pixel size of the art).
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }
    /// Transform from this object's local content space (0..width, 0..height) to its parent.
    virtual Matrix localTransform() const;
    /// Transform from local content space to the root (content units of the 320 x 480 area).
    Matrix worldTransform() const;
    /// Whether a point in root coordinates lies on this object: inside its box and its mask's
    /// kept area (and every masked ancestor's). Groups test their children.
    virtual bool hitTest(double worldX, double worldY) const;
    /// Bounds of the drawn content in root coordinates.
    virtual Bounds worldBounds() const;
    /// Bounds of the content mapped through m (m maps local content space to the target space).
    /// `any` is false for an object that covers nothing (an empty group).
    virtual Bounds boundsThrough(const Matrix& m, bool& any) const;

    /// Draws the object under the parent's transform and alpha: skips invisible objects, applies
    /// the mask (through a cached composite) and otherwise calls drawContent.
    virtual void draw(Renderer& r, const Matrix& parentToRoot, double parentAlpha);
    /// Draws the unmasked content; m maps local content space to the renderer's content space.
    virtual void drawContent(Renderer& r, const Matrix& m, double alpha) { (void)r, (void)m, (void)alpha; }
    /// A hash of everything that changes how drawContent looks (not the own placement); masked
    /// composites are rebuilt when it changes.
    virtual std::size_t contentSignature() const;
    /// Where a mask's centre sits in local content space: the centre of a leaf, a group's origin.
    virtual void maskCentre(double& cx, double& cy) const;
    /// Transform from the mask image's pixels to local content space (identity without a mask).
    Matrix maskToLocal() const;

    /// A monotonically increasing id, unique over the process; handy in traces and maps.
    unsigned long long id() const { return id_; }

protected:
    virtual void onRemoved() {}
    bool maskAllows(double worldX, double worldY) const;

private:
    friend class Group;
    void markRemoved();
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::shared_ptr<Mask> mask_;
    Body* body_ = nullptr;
    unsigned long long id_;
    std::vector<std::type_index> marks_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, TouchListener>> touchListeners_;
    std::vector<std::pair<int, TapListener>> tapListeners_;
    std::vector<std::pair<int, CollisionListener>> collisionListeners_;
};

class Group : public DisplayObject {
public:
    Group();
    ~Group() override;
    /// Appends (on top) or inserts at a 1-based index like the design's engine (1 = bottom).
    /// Inserting an object that has a parent moves it. A removed object stays removed (no
    /// touches, no transitions) even when inserted again: make a new one instead.
    void insert(ObjectPtr child);
    void insert(int index, ObjectPtr child);
    void toFront(DisplayObject* child);
    void toBack(DisplayObject* child);
    /// Removes a child (same as child->removeSelf()).
    void remove(DisplayObject* child);
    /// Detaches a child without removing it (it stays alive and can be inserted elsewhere).
    ObjectPtr detach(DisplayObject* child);
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<ObjectPtr>& children() const { return children_; }
    ObjectPtr child(int index0) const { return children_.at(static_cast<size_t>(index0)); }
    int indexOf(const DisplayObject* child) const;  ///< 0-based, -1 when absent

    double width() const override;
    double height() const override;
    bool hitTest(double worldX, double worldY) const override;
    Bounds boundsThrough(const Matrix& m, bool& any) const override;
    void drawContent(Renderer& r, const Matrix& m, double alpha) override;
    std::size_t contentSignature() const override;
    void maskCentre(double& cx, double& cy) const override { cx = 0, cy = 0; }

    /// Groups have no content box: (x, y) is their origin and anchors do not apply.
    Matrix localTransform() const override;

protected:
    void onRemoved() override;

private:
    friend class DisplayObject;
    std::vector<ObjectPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

}  // namespace eng
