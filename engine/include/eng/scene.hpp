#pragma once
// Named screens. Each scene is made once by its factory, keeps its view group between visits, and
// is told when it is about to appear or go (will) and when it has (did). Changes of scene happen
// at a safe point of the frame, never inside another scene's callback.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "eng/object.hpp"

namespace eng {

class Engine;

enum class Phase { will, did };

/// Name of a phase as the game logs and traces it: "will" or "did".
const char* phaseName(Phase phase);

class Scene {
public:
    virtual ~Scene() = default;
    /// First visit only: build the view's content.
    virtual void create(Group& view, const nlohmann::json& params) { (void)view, (void)params; }
    /// will: before the view becomes visible; did: once the fade in has finished.
    virtual void show(Phase phase, const nlohmann::json& params) { (void)phase, (void)params; }
    /// will: before the fade out starts; did: once the view is off screen.
    virtual void hide(Phase phase) { (void)phase; }
    /// The scene is being removed; its view goes right after.
    virtual void destroy() {}

    /// The scene's own group inside the scenes layer.
    Group& view() const { return *view_; }
    GroupPtr viewPtr() const { return view_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    GroupPtr view_;
    std::string name_;
};

struct SceneOptions {
    std::string effect;  ///< "fade", "crossFade" or empty for a cut
    double time = 0;     ///< ms of the whole change
    nlohmann::json params = nlohmann::json::object();
};

class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    /// Makes the scenes layer and puts it at the bottom of the engine's root.
    explicit SceneManager(Engine& engine);
    /// Calls destroy on every scene still made and removes their views.
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Makes a scene known under a name; a later registration of the same name replaces the
    /// factory (a scene already made keeps running until removed).
    void registerScene(const std::string& name, Factory factory);
    bool isRegistered(const std::string& name) const;
    /// Asks for a change to that scene; it starts at the next update. An unknown name is logged and
    /// ignored. A request made while a change runs starts when that change ends; of several
    /// requests waiting, the last wins.
    void gotoScene(const std::string& name, SceneOptions options = {});
    /// Told of each accepted request as it is made and of each announced one: the time a screen
    /// takes to leave is the time to decode the next one's pictures.
    void onRequest(std::function<void(const std::string& name, const nlohmann::json& params)> listener) {
        requestListener_ = std::move(listener);
    }
    /// A change to that scene will be asked for once the current screen has left (its departure
    /// has begun): the request listener hears of it now.
    void announce(const std::string& name, const nlohmann::json& params) {
        if (requestListener_) requestListener_(name, params);
    }
    /// "current": the scene shown (or being entered); "previous": the one before it. Empty if none.
    std::string getSceneName(std::string_view which) const;
    /// The made scene of that name, nullptr when it was not made (or was removed).
    Scene* getScene(const std::string& name) const;
    /// Calls destroy and removes the view; the next visit makes the scene anew. Taking effect at
    /// the next safe point when asked from inside a scene callback.
    void removeScene(const std::string& name);
    /// True while a change (fade) is under way or waiting to start.
    bool isChanging() const;
    /// How many times a scene has been entered (a same-scene change counts too): tells one visit
    /// of a screen from the next.
    unsigned entries() const { return entries_; }
    /// Called when a change starts, before the outgoing scene is told it will hide.
    void onChangeBegin(std::function<void()> listener) { changeBegin_ = std::move(listener); }
    /// The scenes layer (for tests and the tree's other layers).
    Group& layer() const { return *layer_; }

    /// Late frame hook: starts waiting changes and advances the running fade.
    void update();

private:
    struct Change;
    struct Entry {
        Factory factory;
        std::unique_ptr<Scene> scene;
    };
    Scene* sceneFor(const std::string& name, const nlohmann::json& params);
    std::unique_ptr<Change> makeChange(const std::string& name, SceneOptions options);
    void begin(const std::string& name, SceneOptions options);
    void enter(Scene& scene);
    void advance(double nowMs);
    void finish();
    void destroyScene(const std::string& name);
    void flushRemovals();
    void emitEntered(const std::string& name, const nlohmann::json& params);
    double now() const;

    Engine& engine_;
    GroupPtr layer_;
    std::map<std::string, Entry, std::less<>> scenes_;
    std::string current_, previous_;
    std::unique_ptr<Change> change_;
    ObjectPtr blocker_;  // consumes touches while a change runs
    std::optional<std::pair<std::string, SceneOptions>> pending_;
    std::function<void(const std::string&, const nlohmann::json&)> requestListener_;
    std::vector<std::string> removals_;
    int callbackDepth_ = 0;
    unsigned entries_ = 0;
    std::function<void()> changeBegin_;
};

}  // namespace eng
