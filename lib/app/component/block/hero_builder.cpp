/*
 * Turns a hero table into a live ragdoll and then carries out what the play asks of it. The build
 * steps depend on their order: the spec and scale are stored first because later steps read them,
 * the parts create the bodies that the joints pin, and the face and the drop must exist before the
 * follow timer captures them. parts_ and roles_ run in parallel, so one index gives both a part
 * and its role. Part positions are multiplied by k = scale_ / REFERENCE_SCALE, which is 0.25 / 0.5
 * = 0.5 for a normal hero and 0.375 / 0.5 = 0.75 for a hard one.
 */
#include "app/component/block/hero_builder.hpp"

#include <cmath>

#include "app/component/block/block.hpp"
#include "app/component/block/witch.hpp"
#include "app/model/se.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"

namespace app::component::block::hero_builder {
namespace {

constexpr const char* kSweatSheet = "images/tafu/body/1/ase-sheet.png";
constexpr int kSweatFrameWidth = 68, kSweatFrameHeight = 120, kSweatFrames = 3;
constexpr double kSweatCycleMs = 300;
constexpr double kSweatFollowMs = 30;
constexpr double kSweatAboveHead = 50;
constexpr double kFaceSequenceMs = 800;
constexpr double kRopeAnchorBelowWitch = 10;
constexpr double kHeavyPush = -400, kLightPush = -200;

// Negative y points up the screen, so a negative push lifts; 0 tells addTapHandlers to give the
// part no listener at all.
double pushFor(Role role) {
    switch (role) {
        case Role::torso:
        case Role::head: return kHeavyPush;
        case Role::tail: return 0;
        default: return kLightPush;
    }
}

std::shared_ptr<eng::Sprite> makeFace(eng::Group& group, const FaceSpec& recipe) {
    auto sheet = std::make_shared<eng::ImageSheet>();
    sheet->path = recipe.sheet;
    sheet->frameWidth = recipe.frameWidth;
    sheet->frameHeight = recipe.frameHeight;
    sheet->frameCount = recipe.frames;
    eng::SpriteSequence faces{"face", 1, recipe.frames, {}, kFaceSequenceMs, 0};
    auto face = eng::newSprite(group, sheet, {faces});
    // The sequence is never started here: the face is a still picture, and its frame is switched
    // by hand in success() and failure().
    face->setFrame(recipe.normal);
    return face;
}

}  // namespace

const char* roleName(Role role) {
    switch (role) {
        case Role::torso: return "torso";
        case Role::head: return "head";
        case Role::leftArm: return "left_arm";
        case Role::rightArm: return "right_arm";
        case Role::leftLeg: return "left_leg";
        case Role::rightLeg: return "right_leg";
        case Role::tail: return "tail";
    }
    return "?";
}

// Parts that share an image put it in the list more than once, and the sweat sheet is not in it.
std::vector<std::string> pictures(const HeroSpec& recipe) {
    std::vector<std::string> out;
    for (const auto& part : recipe.parts)
        if (!part.image.empty()) out.push_back(part.image);
    out.push_back(recipe.face.sheet);
    return out;
}

std::shared_ptr<Ragdoll> build(eng::Group& group, const HeroSpec& recipe, bool isHard) {
    auto hero = std::make_shared<Ragdoll>();
    hero->name = recipe.name;
    hero->spec_ = recipe;
    hero->scale_ = isHard ? HARD_SCALE : NORMAL_SCALE;
    // recipe.shapes is called without a check, so the table must set it; the outlines are asked
    // for at the hero's own scale.
    hero->addParts(recipe.shapes(hero->scale_));
    hero->addSweat();
    group.insert(hero);
    hero->addJoints();
    hero->addTapHandlers();
    hero->startSweatFollow();
    hero->preY.clear();
    hero->startY = 120;
    return hero;
}

void Ragdoll::addParts(const appdata::geometry::ShapeSet& shapes) {
    const double k = scale_ / REFERENCE_SCALE;
    for (const PartSpec& p : spec_.parts) {
        std::shared_ptr<eng::DisplayObject> obj;
        if (p.role == Role::head) {
            // The head's picture comes from the face table, so face_ and the head's entry in
            // parts_ are the same object.
            face_ = makeFace(*this, spec_.face);
            obj = face_;
        } else {
            obj = eng::newImage(*this, p.image);
        }
        obj->x = p.x * k;
        obj->y = p.y * k;
        // Pictures shrink by scale_ itself while positions use k: at normal scale a part at x = 40
        // lands at 20 and is drawn at a quarter of its size.
        obj->xScale = obj->yScale = scale_;
        obj->name = spec_.name + "." + roleName(p.role);
        obj->mark<Grumbo>();
        const auto fixtures = shapes.get(p.shape);
        // A missing shape is only logged; the body is still requested, with an empty fixture list.
        if (fixtures.empty()) eng::logLine("hero", spec_.name + ": no shape \"" + p.shape + "\"");
        eng::current().physics().addBody(*obj, eng::BodyType::dynamic, fixtures);
        if (p.role == Role::torso) torso_ = obj;
        parts_.push_back(obj);
        roles_.push_back(p.role);
    }
}

void Ragdoll::addSweat() {
    const double k = scale_ / REFERENCE_SCALE;
    double headY = 0;
    for (const PartSpec& p : spec_.parts)
        if (p.role == Role::head) headY = p.y;
    auto sheet = std::make_shared<eng::ImageSheet>();
    sheet->path = kSweatSheet;
    sheet->frameWidth = kSweatFrameWidth;
    sheet->frameHeight = kSweatFrameHeight;
    sheet->frameCount = kSweatFrames;
    sweat_ = eng::newSprite(*this, sheet, {eng::SpriteSequence{"ase", 1, kSweatFrames, {}, kSweatCycleMs, 0}});
    sweat_->x = 0;
    // With the head at y = -60 and k = 0.5 the drop starts at (-60 - 50) * 0.5 = -55; the follow
    // timer later places it by the spec's distance instead.
    sweat_->y = (headY - kSweatAboveHead) * k;
    sweat_->xScale = sweat_->yScale = spec_.sweat.scale > 0 ? spec_.sweat.scale : scale_;
    // The drop animates from the start but is invisible, so showing it later is only a change of
    // alpha.
    sweat_->alpha = 0;
    sweat_->name = spec_.name + ".ase";
    sweat_->play();
}

// Anchors are content coordinates at creation, when the torso's centre is the origin.
void Ragdoll::addJoints() {
    const double k = scale_ / REFERENCE_SCALE;
    auto& physics = eng::current().physics();
    for (const JointSpec& j : spec_.joints) {
        eng::DisplayObject* limb = part(j.role);
        // A pivot for a role the hero does not have is skipped silently.
        if (!limb || !torso_) continue;
        // For the hard hero (k = 0.75) an anchor x of 20 becomes 15, or stays 20 when xUnscaled is
        // set; y is always multiplied.
        const double ax = j.xUnscaled ? j.x : j.x * k;
        eng::Joint* pin = physics.newPivotJoint(*torso_, *limb, ax, j.y * k);
        if (!pin) {
            eng::logLine("hero", spec_.name + ": no pivot for the " + roleName(j.role));
            continue;
        }
        // With limitsScaled, limits of -40 and 40 become -30 and 30 at k = 0.75; otherwise the
        // table's degrees are used as they are.
        const double f = j.limitsScaled ? k : 1;
        pin->setRotationLimits(j.lower * f, j.upper * f);
        pin->setLimitEnabled(true);
        pivots_.emplace_back(j.role, pin);
    }
}

// A tap lifts the part a little and still reaches the stage beneath.
void Ragdoll::addTapHandlers() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        const double push = pushFor(roles_[i]);
        if (push == 0) continue;
        // The listener is stored on the part itself, so capturing a shared_ptr would make the part
        // keep itself alive.
        std::weak_ptr<eng::DisplayObject> weak = parts_[i];
        parts_[i]->addTapListener([weak, push](const eng::TapEvent&) {
            auto obj = weak.lock();
            // The part may have been removed or have lost its body by the time of a tap, so both
            // are checked before the push.
            if (obj && !obj->isRemoved() && obj->body()) obj->body()->applyForce(0, push, obj->x, obj->y);
            return false;
        });
    }
}

void Ragdoll::startSweatFollow() {
    // Weak pointers keep the timer from prolonging the life of the head or the drop.
    std::weak_ptr<eng::DisplayObject> head = face_;
    std::weak_ptr<eng::Sprite> drop = sweat_;
    const double d = spec_.sweat.distance;
    sweatTimer_ = eng::current().timers().performWithDelay(
        kSweatFollowMs,
        [head, drop, d](const eng::TimerEvent& ev) {
            auto h = head.lock();
            auto s = drop.lock();
            // Once either sprite is gone there is nothing left to follow, so the timer ends itself
            // through the id in its event.
            if (!h || h->isRemoved() || !s) {
                eng::current().timers().cancel(ev.id);
                return;
            }
            // The drop sits d along the head's upward axis. With d = 48 an upright head puts it 48
            // above the centre, and a head turned 90 degrees clockwise puts it 48 to the right at
            // the same height.
            const double theta = h->rotation * M_PI / 180;
            s->rotation = h->rotation;
            s->x = h->x + d * std::sin(theta);
            s->y = h->y - d * std::cos(theta);
        },
        0, face_);
}

eng::DisplayObject* Ragdoll::part(Role role) const {
    for (size_t i = 0; i < roles_.size(); ++i)
        if (roles_[i] == role) return parts_[i].get();
    return nullptr;
}

eng::Joint* Ragdoll::pivot(Role role) const {
    for (const auto& [r, joint] : pivots_)
        if (r == role) return joint;
    return nullptr;
}

// Shifts by (dx, dy) rather than moving to a point; build() leaves the hero at the origin, so the
// first shift also sets its position.
void Ragdoll::setPos(double dx, double dy) {
    for (auto& p : parts_) p->x += dx, p->y += dy;
    if (!spec_.sweat.followsSetPos) return;
    sweat_->x += dx;
    sweat_->y += dy;
    // The height is taken from the head, which has already moved, and the 50 is not scaled; the
    // follow timer's next run overrides it.
    sweat_->y = face_->y - kSweatAboveHead;
}

// The tail swings on: only what the player steers is stopped.
void Ragdoll::setVelocity(double, double) {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (roles_[i] == Role::tail) continue;
        if (eng::Body* body = parts_[i]->body()) body->setLinearVelocity(0, 0);
    }
}

// Adds dy, so a negative value raises the hero. The drop is left out and catches up when the
// follow timer next runs.
void Ragdoll::upPos(double dy) {
    if (!torso_ || torso_->isRemoved()) return;
    for (auto& p : parts_) p->y += dy;
}

// These getters read torso_ and face_ unchecked, relying on the table having one torso and one
// head.
double Ragdoll::getBodyPos() const { return torso_->y; }
double Ragdoll::getBodyX() const { return torso_->x; }
double Ragdoll::getHeadX() const { return face_->x; }

void Ragdoll::jointHeadWitch(Witch& witch) {
    if (isRemoved()) return;
    // At most one rope: a second hanging replaces the first.
    if (rope_) rope_->removeSelf();
    // Cleared before the new rope is tried, so a failed attempt does not leave rope_ pointing at
    // the removed joint.
    rope_ = nullptr;
    eng::Joint* rope =
        eng::current().physics().newRopeJoint(*face_, witch, 0, 0, 0, kRopeAnchorBelowWitch, spec_.ropeLength);
    if (!rope) {
        eng::logLine("hero", spec_.name + ": the rope to the witch could not be made");
        return;
    }
    rope_ = rope;
    witch.jointed = true;
}

// Does nothing without a rope, so repeated calls are harmless and leave witch.jointed as it was.
void Ragdoll::removeJoint(Witch& witch) {
    if (isRemoved() || !rope_) return;
    witch.jointed = false;
    rope_->removeSelf();
    rope_ = nullptr;
}

void Ragdoll::success() { face_->setFrame(spec_.face.successFrame); }
void Ragdoll::failure() { face_->setFrame(spec_.face.failureFrame); }

void Ragdoll::showAse() {
    if (!spec_.sweat.shows) return;
    sweat_->alpha = 1;
    if (spec_.sweat.sound) app::model::se::aseOn();
}

// Unlike showAse this ignores spec_.sweat.shows, so a hero that never shows the drop still
// switches the sound off when its table has sound on.
void Ragdoll::hideAse() {
    sweat_->alpha = 0;
    if (spec_.sweat.sound) app::model::se::aseOff();
}

}  // namespace app::component::block::hero_builder
