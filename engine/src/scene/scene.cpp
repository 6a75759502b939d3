/*
 * Runs scene changes from request to clean-up. A request is only stored; the next update with no
 * change running creates the incoming scene if needed, tells the outgoing one it will hide, and
 * shows the incoming one under a touch blocker. Later updates move both views' alpha by elapsed
 * time until the change finishes and the "did" callbacks run. Scene callbacks run with a depth
 * counter raised, which makes removals asked from inside them wait in a queue. Views live in one
 * shared layer, and scenes stay alive between visits until removed.
 */
#include "eng/scene.hpp"

#include <algorithm>

#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/trace.hpp"
#include "scene/change_blocker.hpp"

namespace eng {

const char* phaseName(Phase phase) { return phase == Phase::will ? "will" : "did"; }

// State of the one running change. Scenes are held by name and looked up again when needed, so a
// scene that no longer exists comes back as null.
struct SceneManager::Change {
    enum class Effect { cut, fade, crossFade };
    std::string outgoing;  // empty on the first entry
    std::string incoming;
    nlohmann::json params;
    Effect effect = Effect::cut;
    double duration = 0;
    double startedAt = 0;
    bool midpointDone = false;  // re-entry of the same scene: hide did / show will ran

    bool sameScene() const { return outgoing == incoming; }
};

namespace {
// Counts nested scene callbacks. While the depth is above zero no scene is destroyed by
// flushRemovals, so a scene cannot be deleted from within its own method.
struct DepthScope {
    int& depth;
    explicit DepthScope(int& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
};
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine), layer_(std::make_shared<Group>()) {
    layer_->name = "scenes";
    engine.root().insert(1, layer_);
}

// The engine ends its scene manager before the services a scene may still use in destroy.
SceneManager::~SceneManager() {
    change_.reset();
    ++callbackDepth_;  // removals asked from destroy only queue up
    for (auto& [name, entry] : scenes_)
        if (auto scene = std::move(entry.scene)) {
            scene->destroy();
            scene->view_->removeSelf();
        }
    if (blocker_) layer_->detach(blocker_.get());
}

// Registering a name again replaces the factory but keeps a scene already made; the new factory is
// used only once that scene has been removed.
void SceneManager::registerScene(const std::string& name, Factory factory) {
    scenes_[name].factory = std::move(factory);
}

bool SceneManager::isRegistered(const std::string& name) const {
    auto it = scenes_.find(name);
    return it != scenes_.end() && it->second.factory;
}

// Only records the request, so it can be called from a scene callback. A later request replaces
// one still waiting. Parameters that are not an object are logged but still passed on, while null
// becomes an empty object.
void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    if (!isRegistered(name)) {
        logLine("scene", "no scene named '" + name + "'");
        return;
    }
    if (!options.params.is_object() && !options.params.is_null())
        logLine("scene", "parameters of '" + name + "' are not an object");
    if (options.params.is_null()) options.params = nlohmann::json::object();
    engine_.trace().emit("scene-request", {{"name", name}, {"changing", isChanging()}});
    if (requestListener_) requestListener_(name, options.params);
    pending_ = std::make_pair(name, std::move(options));
}

std::string SceneManager::getSceneName(std::string_view which) const {
    if (which == "current") return current_;
    if (which == "previous") return previous_;
    return {};
}

Scene* SceneManager::getScene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.scene.get();
}

// Outside callbacks the scene goes at once, unless it takes part in the running change.
void SceneManager::removeScene(const std::string& name) {
    if (!getScene(name)) return;
    removals_.push_back(name);
    if (callbackDepth_ == 0) flushRemovals();
}

bool SceneManager::isChanging() const { return change_ != nullptr || pending_.has_value(); }

// A request made during a change waits for the update after the one that finishes it.
void SceneManager::update() {
    if (change_) advance(now());
    else if (pending_) {
        auto [name, options] = std::move(*pending_);
        // Cleared before begin, so that a request made by a callback inside begin is kept for
        // later.
        pending_.reset();
        begin(name, std::move(options));
    }
    flushRemovals();
}

Scene* SceneManager::sceneFor(const std::string& name, const nlohmann::json& params) {
    Entry& entry = scenes_.at(name);
    if (entry.scene) return entry.scene.get();
    auto scene = entry.factory();
    if (!scene) {
        logLine("scene", "factory of '" + name + "' made no scene");
        return nullptr;
    }
    scene->name_ = name;
    scene->view_ = std::make_shared<Group>();
    scene->view_->name = name;
    scene->view_->isVisible = false;
    layer_->insert(scene->view_);
    // Stored before create runs, so getScene already finds the scene from inside create.
    entry.scene = std::move(scene);
    DepthScope inCallback(callbackDepth_);
    entry.scene->create(*entry.scene->view_, params);
    return entry.scene.get();
}

std::unique_ptr<SceneManager::Change> SceneManager::makeChange(const std::string& name, SceneOptions options) {
    auto change = std::make_unique<Change>();
    change->outgoing = current_;
    change->incoming = name;
    change->params = std::move(options.params);
    change->duration = std::max(0.0, options.time);
    change->startedAt = now();
    if (options.effect == "fade") change->effect = Change::Effect::fade;
    else if (options.effect == "crossFade") change->effect = Change::Effect::crossFade;
    else if (!options.effect.empty()) logLine("scene", "unknown effect '" + options.effect + "', cutting");
    // A cut ignores the requested time; with duration 0 the first advance completes it.
    if (change->effect == Change::Effect::cut) change->duration = 0;
    return change;
}

void SceneManager::begin(const std::string& name, SceneOptions options) {
    Scene* incoming = sceneFor(name, options.params);
    if (!incoming) return;
    // Must come before current_ is overwritten, because makeChange takes the outgoing name from
    // it. From here on "current" means the incoming scene, even while the old one is still fading.
    change_ = makeChange(name, std::move(options));
    if (current_ != name) previous_ = current_;
    current_ = name;
    blocker_ = makeChangeBlocker();
    layer_->insert(blocker_);
    {
        DepthScope inCallback(callbackDepth_);
        if (changeBegin_) changeBegin_();
        if (Scene* out = getScene(change_->outgoing)) out->hide(Phase::will);
        // On re-entry the scene is still fading out, so its entering waits for the midpoint in
        // advance.
        if (!change_->sameScene()) enter(*incoming);
    }
    // Takes the first step at once, so a cut goes through all its phases within one update.
    advance(now());
}

void SceneManager::enter(Scene& scene) {
    Group& view = scene.view();
    layer_->toFront(&view);
    // The view was just raised to the top, so the blocker has to be raised above it again to keep
    // catching touches.
    if (blocker_) layer_->toFront(blocker_.get());
    view.alpha = change_->effect == Change::Effect::cut || change_->duration <= 0 ? 1 : 0;
    view.isVisible = true;
    ++entries_;
    emitEntered(scene.sceneName(), change_->params);
    scene.show(Phase::will, change_->params);
}

void SceneManager::advance(double nowMs) {
    Change& c = *change_;
    // Slack for frame times that are sums of 1000/60: a fade (or its half) due now happens now.
    const double elapsed = nowMs - c.startedAt + 1e-6;
    // The first branch also covers a duration of 0, which would otherwise be divided by.
    const double p = elapsed >= c.duration ? 1 : std::clamp(elapsed / c.duration, 0.0, 1.0);
    Scene* out = getScene(c.outgoing);
    Scene* in = getScene(c.incoming);
    if (c.sameScene()) {
        // Hide and show of the same scene meet here while it is fully faded. If a slow frame jumps
        // from p 0.4 to 1, this still runs once before finish.
        if (!c.midpointDone && p >= 0.5) {
            c.midpointDone = true;
            DepthScope inCallback(callbackDepth_);
            if (in) in->hide(Phase::did);
            if (in) enter(*in);
        }
        if (in) in->view().alpha = p < 0.5 ? 1 - 2 * p : 2 * p - 1;
    } else if (c.effect == Change::Effect::crossFade) {
        if (out) out->view().alpha = 1 - p;
        if (in) in->view().alpha = p;
    } else {
        // A plain fade runs one after the other: with a duration of 400 ms, 100 ms in gives p 0.25
        // and alphas 0.5 out, 0 in; 300 ms in gives 0 out, 0.5 in.
        if (out) out->view().alpha = std::max(0.0, 1 - 2 * p);
        if (out && p >= 0.5) out->view().isVisible = false;
        if (in) in->view().alpha = std::max(0.0, 2 * p - 1);
    }
    if (p >= 1) finish();
}

void SceneManager::finish() {
    // Taken out of the member first, so the callbacks below no longer see this change as running,
    // and removals held back for it can go in the flush that ends the update.
    auto change = std::move(change_);
    if (blocker_) layer_->detach(blocker_.get());
    blocker_.reset();
    Scene* out = change->sameScene() ? nullptr : getScene(change->outgoing);
    Scene* in = getScene(change->incoming);
    if (out) {
        out->view().isVisible = false;
        out->view().alpha = 1;
    }
    if (in) in->view().alpha = 1;
    DepthScope inCallback(callbackDepth_);
    if (out) out->hide(Phase::did);
    if (in) in->show(Phase::did, change->params);
}

void SceneManager::flushRemovals() {
    if (callbackDepth_ > 0) return;
    std::vector<std::string> waiting;
    for (const auto& name : removals_) {
        // A scene in the middle of a change goes once the change is over.
        if (change_ && (change_->outgoing == name || change_->incoming == name)) waiting.push_back(name);
        else destroyScene(name);
    }
    // Names held back stay queued and are tried again at the next flush.
    removals_ = std::move(waiting);
}

void SceneManager::destroyScene(const std::string& name) {
    auto it = scenes_.find(name);
    // A name queued twice ends here the second time.
    if (it == scenes_.end() || !it->second.scene) return;
    std::unique_ptr<Scene> scene = std::move(it->second.scene);
    {
        DepthScope inCallback(callbackDepth_);
        scene->destroy();
    }
    // The view leaves the layer only after destroy, which can therefore still use it in place.
    scene->view_->removeSelf();
    if (current_ == name) current_.clear();
    if (previous_ == name) previous_.clear();
}

void SceneManager::emitEntered(const std::string& name, const nlohmann::json& params) {
    engine_.trace().emit("scene", {{"name", name}, {"params", params}});
}

double SceneManager::now() const { return engine_.now(); }

}  // namespace eng
