/*
 * Keeps the open panels as a list in globals(), in the order they were opened, so the last open
 * entry is the topmost. opened() appends an entry with a weak reference and, where the panel is a
 * group, puts a hidden tag inside it; the tag's removal erases the entry again. The queries and
 * the back key skip entries whose object is gone or removed.
 */
#include "app/common/panels.hpp"

#include <algorithm>

#include "app/common/globals.hpp"
#include "app/view/flow.hpp"
#include "eng/engine.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"

namespace app::common::panels {
namespace {

void trace(const OpenPanel& p, const char* op) {
    eng::current().trace().emit("panel", {{"name", p.kind}, {"op", op}, {"scene", p.scene}});
}

bool isOpen(const OpenPanel& p) {
    auto object = p.object.lock();
    return object && !object->isRemoved();
}

// Expired entries go too: once the panel is being destroyed its weak reference no longer locks, so
// its address cannot be matched.
void forget(const eng::DisplayObject* object) {
    auto& list = globals().openPanels;
    for (auto it = list.begin(); it != list.end();) {
        auto o = it->object.lock();
        if (o.get() == object || !o) {
            if (eng::hasCurrent()) trace(*it, "close");
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// Rides inside the panel: its removal (with the panel's, or the panel's parent's) ends the entry.
class Tag : public eng::DisplayObject {
public:
    explicit Tag(const eng::DisplayObject* panel) : panel_(panel) {}
    bool hitTest(double, double) const override { return false; }
    eng::Bounds boundsThrough(const eng::Matrix&, bool&) const override { return {}; }

protected:
    void onRemoved() override { forget(panel_); }

private:
    // Compared by address, never dereferenced; an owning pointer would make panel and tag keep
    // each other alive.
    const eng::DisplayObject* panel_;
};

}  // namespace

bool mayOpen(std::string_view kind) { return !app::view::flow::leaving() && count(kind) == 0; }

void opened(const eng::ObjectPtr& panel, std::string kind, std::function<void()> back,
            std::function<void()> dismiss) {
    if (!panel || panel->isRemoved()) return;
    auto& engine = eng::current();
    OpenPanel entry{panel, std::move(kind), engine.scenes().getSceneName("current"), std::move(back), std::move(dismiss)};
    // Traced before the push, which moves the strings out of the entry.
    trace(entry, "open");
    globals().openPanels.push_back(std::move(entry));
    // Only a group can hold the tag; for other objects isOpen is what stops them counting once
    // removed.
    if (auto group = std::dynamic_pointer_cast<eng::Group>(panel)) {
        auto tag = std::make_shared<Tag>(panel.get());
        tag->isVisible = false;
        group->insert(tag);
    }
}

bool anyOpen() {
    const auto& list = globals().openPanels;
    return std::any_of(list.begin(), list.end(), isOpen);
}

int count(std::string_view kind) {
    const auto& list = globals().openPanels;
    return static_cast<int>(std::count_if(list.begin(), list.end(), [kind](const OpenPanel& p) {
        return p.kind == kind && isOpen(p);
    }));
}

void backOnTop() {
    const auto& list = globals().openPanels;
    auto top = std::find_if(list.rbegin(), list.rend(), isOpen);
    // A topmost panel without a back action ends the search, so the key never reaches a panel
    // beneath it.
    if (top == list.rend() || !top->back) return;
    auto back = top->back;  // the action may change the list
    back();
}

void closeAll() {
    auto list = globals().openPanels;  // closing changes the list
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!isOpen(*it)) continue;
        if (it->dismiss) it->dismiss();
        if (auto object = it->object.lock()) object->removeSelf();
    }
    auto& left = globals().openPanels;
    left.erase(std::remove_if(left.begin(), left.end(), [](const OpenPanel& p) { return !isOpen(p); }), left.end());
}

}  // namespace app::common::panels
