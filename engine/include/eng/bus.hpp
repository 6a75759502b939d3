#pragma once
// The event bus: observe a name, trigger it with positional arguments, stop observing.
// A callback registered while a trigger of the same name runs is first called by the next trigger.
// Stopping a handle twice, or a handle from an earlier engine, is harmless.
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Trace;

class Bus {
public:
    using Args = nlohmann::json;  ///< always an array of positional values
    using Callback = std::function<void(const Args& args)>;
    using Handle = unsigned long long;  ///< 0 is never a live handle

    explicit Bus(Trace* trace = nullptr) : trace_(trace) {}
    /// Registers fn for name until stopObserving(handle).
    Handle observe(const std::string& name, Callback fn);
    /// Calls every callback registered for name when the trigger began, each with args in order.
    /// The args are handed on as they are, never copied: a caller that triggers often can keep one
    /// array and refill it. A single value that is not an array is wrapped in one.
    void trigger(const std::string& name, const Args& args = noArgs());
    /// The empty array, made once.
    static const Args& noArgs();
    /// Removes a registration; unknown or already removed handles are ignored.
    void stopObserving(Handle handle);
    /// Number of live registrations for a name (for tests and leak checks).
    size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        Handle handle;
        Callback fn;
        bool live;
    };
    Trace* trace_;
    Handle next_ = 1;
    std::unordered_map<std::string, std::deque<Entry>> byName_;
    std::unordered_map<Handle, std::string> names_;
    int depth_ = 0;  // triggers running; dead entries are swept when it returns to 0
    bool stopped_ = false;  // some entry was stopped since the last sweep
    void sweep();
};

}  // namespace eng
