#pragma once
// One builder for the four heroes: each hero is a table (its parts back to front, its pivots, its
// face sheet, its sweat drop, its rope) and this file turns the table into a ragdoll of dynamic
// bodies in a group, with the operations the play calls.
#include <memory>
#include <string>
#include <vector>

#include "app/component/block/hero.hpp"
#include "appdata/geometry/shape_set.hpp"
#include "eng/display.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"

namespace app::component::block::hero_builder {

/// Every hero is drawn and collided at this scale (k = scale / 0.5 stretches the table's positions).
inline constexpr double NORMAL_SCALE = 0.25;
inline constexpr double HARD_SCALE = 0.375;
/// The table's positions are for this scale.
inline constexpr double REFERENCE_SCALE = 0.5;

enum class Role { torso, head, leftArm, rightArm, leftLeg, rightLeg, tail };

/// "torso", "head", "left_arm", ...: the role's name in logs and in the shape data's figures.
const char* roleName(Role role);

struct PartSpec {
    Role role;
    std::string image;  ///< unused for the head, which is the face sprite
    std::string shape;  ///< entry of the hero's shape set
    double x = 0, y = 0;  ///< relative to the torso, at the reference scale
};

struct JointSpec {
    Role role;           ///< the part pinned to the torso
    double x = 0, y = 0; ///< anchor relative to the torso, at the reference scale
    double lower = 0, upper = 0;  ///< rotation limits, degrees clockwise
    bool xUnscaled = false;       ///< the anchor's x is the same at every scale
    bool limitsScaled = false;    ///< the limits are multiplied by k too
};

struct FaceSpec {
    std::string sheet;
    int frameWidth = 0, frameHeight = 0, frames = 0;
    int normal = 1, successFrame = 3, failureFrame = 2;
};

struct SweatSpec {
    double scale = 0;      ///< 0: the hero's own scale
    double distance = 48;  ///< from the head's centre along its upward axis
    bool sound = true;     ///< showing and hiding also switch the sweat blip
    bool shows = true;     ///< false: showAse does nothing
    bool followsSetPos = true;  ///< setPos carries the drop along and puts it 50 above the head
};

struct HeroSpec {
    std::string name;
    appdata::geometry::ShapeSet (*shapes)(double scale) = nullptr;
    std::vector<PartSpec> parts;  ///< back to front; exactly one torso and one head
    std::vector<JointSpec> joints;
    FaceSpec face;
    SweatSpec sweat;
    double ropeLength = 120;
};

/// A hero built from a HeroSpec. Parts are reachable for tests and tools.
class Ragdoll : public Hero {
public:
    void setPos(double dx, double dy) override;
    void setVelocity(double ignoredX = 0, double ignoredY = 0) override;
    void upPos(double dy) override;
    double getBodyPos() const override;
    double getBodyX() const override;
    double getHeadX() const override;
    void jointHeadWitch(Witch& witch) override;
    void removeJoint(Witch& witch) override;
    void success() override;
    void failure() override;
    void showAse() override;
    void hideAse() override;

    /// The part with this role, or nullptr when the hero has none.
    eng::DisplayObject* part(Role role) const;
    /// Every part, back to front (the sweat drop is not a part).
    const std::vector<std::shared_ptr<eng::DisplayObject>>& parts() const { return parts_; }
    eng::Sprite& face() const { return *face_; }
    eng::Sprite& sweat() const { return *sweat_; }
    /// The pivot pinning this part to the torso, or nullptr.
    eng::Joint* pivot(Role role) const;
    /// The rope to the witch while there is one.
    eng::Joint* rope() const { return rope_; }
    /// The sweat follow timer (it cancels itself once the head has gone).
    eng::TimerId sweatTimer() const { return sweatTimer_; }
    /// The scale the hero was built at.
    double scale() const { return scale_; }

private:
    friend std::shared_ptr<Ragdoll> build(eng::Group& group, const HeroSpec& recipe, bool isHard);
    void addParts(const appdata::geometry::ShapeSet& shapes);
    void addSweat();
    void addJoints();
    void addTapHandlers();
    void startSweatFollow();

    HeroSpec spec_;
    double scale_ = NORMAL_SCALE;
    std::vector<std::shared_ptr<eng::DisplayObject>> parts_;
    std::vector<Role> roles_;
    std::vector<std::pair<Role, eng::Joint*>> pivots_;
    std::shared_ptr<eng::DisplayObject> torso_;
    std::shared_ptr<eng::Sprite> face_;
    std::shared_ptr<eng::Sprite> sweat_;
    eng::Joint* rope_ = nullptr;
    eng::TimerId sweatTimer_ = eng::noTimer;
};

/// Builds the hero of `recipe` at the origin of `group` (scale 0.375 when isHard, else 0.25):
/// parts with dynamic bodies marked Grumbo, pivots with their limits on, the face at its normal
/// frame, the sweat drop playing unseen, tap pushes, and the sweat follow running.
std::shared_ptr<Ragdoll> build(eng::Group& group, const HeroSpec& recipe, bool isHard);
/// The pictures a hero of `recipe` shows from the start: its parts' images and its face sheet.
std::vector<std::string> pictures(const HeroSpec& recipe);

}  // namespace app::component::block::hero_builder
