/*
 * Ties a bus registration to the life of a display object. Nothing is unregistered at the moment
 * the owner goes; the next event does it.
 */
#include "app/component/ui/observe.hpp"

#include "eng/engine.hpp"

namespace app::component::ui {

eng::Bus::Handle observeWhileAlive(const eng::ObjectPtr& owner, const std::string& event,
                                   std::function<void(eng::DisplayObject&, const eng::Bus::Args&)> fn) {
    // The callback needs its own handle, which observe() returns only after the callback has been
    // built, so both share this cell.
    auto handle = std::make_shared<eng::Bus::Handle>(0);
    *handle = eng::current().bus().observe(
        event, [weak = eng::WeakObject(owner), handle, fn = std::move(fn)](const eng::Bus::Args& args) {
            auto o = aliveObject(weak);
            if (!o) {
                eng::current().bus().stopObserving(*handle);
                return;
            }
            fn(*o, args);
        });
    return *handle;
}

}  // namespace app::component::ui
