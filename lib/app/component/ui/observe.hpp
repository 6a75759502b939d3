#pragma once
// Bus observers that belong to a display object: they act only while it exists and stop
// observing at the first event that finds it gone, so a removed panel leaves nothing behind.
#include <functional>
#include <memory>
#include <string>

#include "eng/bus.hpp"
#include "eng/object.hpp"

namespace app::component::ui {

/// Observes `event` while `owner` is alive and not removed; fn gets the owner and the event's
/// arguments. The registration ends at the first event after the owner has gone.
eng::Bus::Handle observeWhileAlive(const eng::ObjectPtr& owner, const std::string& event,
                                   std::function<void(eng::DisplayObject& owner, const eng::Bus::Args& args)> fn);

/// The object behind a weak reference, or nullptr once it is gone or removed.
inline eng::ObjectPtr aliveObject(const eng::WeakObject& weak) {
    auto o = weak.lock();
    return (o && !o->isRemoved()) ? o : nullptr;
}

}  // namespace app::component::ui
