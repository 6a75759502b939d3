#include "eng/bus.hpp"

#include <algorithm>

#include "eng/trace.hpp"

namespace eng {

Bus::Handle Bus::observe(const std::string& name, Callback fn) {
    Handle h = next_++;
    byName_[name].push_back(Entry{h, std::move(fn), true});
    names_[h] = name;
    return h;
}

const Bus::Args& Bus::noArgs() {
    static const Args none = Args::array();
    return none;
}

void Bus::trigger(const std::string& name, const Args& args) {
    if (!args.is_array()) {
        trigger(name, Args::array({args}));
        return;
    }
    if (trace_ && trace_->listening()) trace_->emit("event", {{"name", name}, {"args", args}});
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    // Only those registered before this trigger began take part: remember how many there were.
    const size_t count = it->second.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
        // The list stays where it is (a rehash moves no element) and a deque keeps its elements in
        // place when callbacks add to it; one that stops itself is only marked until the sweep.
        auto& list = it->second;
        if (i >= list.size()) break;
        if (!list[i].live) continue;
        list[i].fn(args);
    }
    if (--depth_ == 0) sweep();
}

void Bus::stopObserving(Handle handle) {
    auto n = names_.find(handle);
    if (n == names_.end()) return;
    auto it = byName_.find(n->second);
    if (it != byName_.end()) {
        for (auto& e : it->second)
            if (e.handle == handle) e.live = false;
        stopped_ = true;
    }
    names_.erase(n);
    if (depth_ == 0) sweep();
}

size_t Bus::observerCount(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return e.live; }));
}

void Bus::sweep() {
    if (!stopped_) return;  // a trigger ends with a sweep: most stop nobody
    stopped_ = false;
    for (auto& [name, list] : byName_)
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.live; }), list.end());
}

}  // namespace eng
