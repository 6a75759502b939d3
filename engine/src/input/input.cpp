/*
 * Carries touches, keys and alert answers to display objects, key listeners and the native alert.
 * Touches and keys, live or injected, wait as ReplayEvents in one queue, where deliver() also puts
 * the replay events now due, so a replayed run takes the same dispatch as a live one. A touch goes
 * to its focused object or else down the hit list, and one that ends near its start becomes a tap.
 * Events are recorded as they are dispatched, except those the system layer or a system key
 * listener took; wheel movement bypasses both queue and recording.
 */
#include "eng/input.hpp"

#include <algorithm>
#include <cmath>

#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/replay.hpp"
#include "eng/widget.hpp"

namespace eng {

namespace {
constexpr double doubleTapMs = 350;
constexpr double doubleTapDistance = 20;

bool listens(const DisplayObject& o, bool taps) { return taps ? o.hasTapListeners() : o.hasTouchListeners(); }

// An object with isHitTestable set still takes hits while hidden or fully transparent, but a
// removed one never does. For a group this decides about its whole subtree.
bool skipped(const DisplayObject& o) { return o.isRemoved() || ((!o.isVisible || o.alpha <= 0) && !o.isHitTestable); }

// Appends hits in the order they are offered: children from last to first, then the group itself,
// so a later sibling goes ahead of an earlier one and a child ahead of its parent.
void collectHits(const ObjectPtr& node, double x, double y, bool taps, std::vector<ObjectPtr>& out) {
    if (skipped(*node)) return;
    if (auto* group = dynamic_cast<Group*>(node.get())) {
        if (group->mask() && !group->hitTest(x, y)) return;  // a group's mask clips its children
        auto children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) collectHits(*it, x, y, taps, out);
        if (listens(*group, taps) && group->hitTest(x, y)) out.push_back(node);
        return;
    }
    if (listens(*node, taps) && node->hitTest(x, y)) out.push_back(node);
}
}  // namespace

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::began: return "began";
    case TouchPhase::moved: return "moved";
    case TouchPhase::ended: return "ended";
    case TouchPhase::cancelled: return "cancelled";
    }
    return "?";
}

const char* keyPhaseName(KeyPhase phase) { return phase == KeyPhase::down ? "down" : "up"; }

InputService::InputService(Engine& engine) : engine_(engine) {}
InputService::~InputService() = default;

void InputService::queue(ReplayEvent e) { queue_.push_back(std::move(e)); }

void InputService::injectTouch(TouchPhase phase, int id, double x, double y) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::touch;
    e.touchId = id;
    e.phase = static_cast<int>(phase);
    e.x = x;
    e.y = y;
    queue(e);
}

void InputService::injectKey(const std::string& name, KeyPhase phase) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::key;
    e.key = name;
    e.phase = static_cast<int>(phase);
    queue(e);
}

// Once setReplay() has run, live input is dropped so it cannot mix with the replayed events;
// injectTouch() itself is not held back.
void InputService::liveTouch(TouchPhase phase, int id, double x, double y) {
    if (!replaying_) injectTouch(phase, id, x, y);
}

void InputService::liveKey(const std::string& name, KeyPhase phase) {
    if (!replaying_) injectKey(name, phase);
}

void InputService::wheel(double x, double y, double dy) {
    for (const ObjectPtr& hit : hitList(x, y, false))
        for (DisplayObject* o = hit.get(); o; o = o->parent())
            if (auto* view = dynamic_cast<ScrollView*>(o)) {
                view->scrollBy(dy);
                return;
            }
}

void InputService::setReplay(std::vector<ReplayEvent> events) {
    replay_ = std::move(events);
    replayNext_ = 0;
    replaying_ = true;
}

bool InputService::startRecording(const std::filesystem::path& file) {
    recording_.open(file, std::ios::out | std::ios::trunc);
    if (!recording_) {
        logLine("input", "cannot write the recording " + file.string());
        return false;
    }
    recording_ << "# input of one run; play it again with --replay (the seed below, unless --seed says otherwise)\n"
               << "# seed " << engine_.config().seed << "\n";
    recording_.flush();
    return true;
}

void InputService::record(const ReplayEvent& e) {
    if (!recording_.is_open()) return;
    ReplayEvent line = e;
    // The frame of delivery replaces the event's own, which an injected event leaves unset and a
    // replayed one may have passed already.
    line.frame = engine_.frame();
    recording_ << formatReplayEvent(line) << '\n';
    recording_.flush();
}

void InputService::recordAlertChoice(int oneBasedIndex) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::alert;
    e.button = oneBasedIndex;
    record(e);
}

void InputService::deliver() {
    while (replayNext_ < replay_.size() && replay_[replayNext_].frame <= engine_.frame()) queue(replay_[replayNext_++]);
    // Taken out before dispatch, so an event that a listener injects waits for the next deliver()
    // and cannot change the vector being walked.
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& e : events) {
        switch (e.kind) {
        case ReplayEvent::Kind::touch: deliverTouch(e); break;
        case ReplayEvent::Kind::key: deliverKey(e); break;
        case ReplayEvent::Kind::alert:
            record(e);
            engine_.native().pressAlertButton(e.button);
            break;
        }
    }
}

bool InputService::inSystemLayer(const DisplayObject* obj) const {
    const DisplayObject* layer = &engine_.systemLayer();
    for (const DisplayObject* o = obj; o; o = o->parent())
        if (o == layer) return true;
    return false;
}

std::vector<ObjectPtr> InputService::hitList(double x, double y, bool taps) const {
    std::vector<ObjectPtr> out;
    collectHits(engine_.systemLayerPtr(), x, y, taps, out);
    collectHits(engine_.rootPtr(), x, y, taps, out);
    return out;
}

void InputService::deliverTouch(const ReplayEvent& e) {
    auto phase = static_cast<TouchPhase>(e.phase);
    if (phase == TouchPhase::began) touches_[e.touchId] = ActiveTouch{e.x, e.y, false};
    auto active = touches_.find(e.touchId);
    TouchEvent ev;
    ev.phase = phase;
    ev.id = e.touchId;
    ev.x = e.x;
    ev.y = e.y;
    ev.xStart = active != touches_.end() ? active->second.xStart : e.x;
    ev.yStart = active != touches_.end() ? active->second.yStart : e.y;

    // Held, not pointed at: a listener may remove the last owner of its own object.
    ObjectPtr consumer;
    ObjectPtr focused;
    if (auto f = focus_.find(e.touchId); f != focus_.end()) focused = f->second.weak.lock();
    // An object holding the focus gets the event alone and counts as its consumer whatever its
    // listener returns. If it is gone or removed, the hit list is used instead.
    if (focused && !focused->isRemoved()) {
        ev.target = focused.get();
        focused->dispatchTouch(ev);
        consumer = focused;
    } else {
        for (auto& obj : hitList(e.x, e.y, false)) {
            if (obj->isRemoved()) continue;
            ev.target = obj.get();
            if (obj->dispatchTouch(ev)) {
                consumer = obj;
                break;
            }
        }
    }

    bool system = false;
    if (active != touches_.end()) {
        // Decided once, at began, and kept until the touch ends: a drag that starts on the system
        // layer stays out of the recording even if it leaves that layer.
        if (phase == TouchPhase::began) active->second.system = consumer && inSystemLayer(consumer.get());
        system = active->second.system;
    }
    if (!system) record(e);

    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
        touches_.erase(e.touchId);
        focus_.erase(e.touchId);
        // Only the distance between start and end counts, not the path between them. Taps are not
        // recorded, since a replayed touch produces them again here.
        if (phase == TouchPhase::ended && std::hypot(e.x - ev.xStart, e.y - ev.yStart) <= tapSlop) deliverTap(e.x, e.y);
    }
}

void InputService::deliverTap(double x, double y) {
    double now = engine_.now();
    bool again = now - lastTapMs_ <= doubleTapMs && std::hypot(x - lastTapX_, y - lastTapY_) <= doubleTapDistance;
    // Compared with the previous tap, not the first of the series: taps in one place at 0, 300 and
    // 600 ms count 1, 2 and 3, and one at 1000 ms starts again at 1.
    lastTapCount_ = again ? lastTapCount_ + 1 : 1;
    lastTapMs_ = now;
    lastTapX_ = x;
    lastTapY_ = y;
    TapEvent ev{x, y, lastTapCount_, nullptr};
    for (auto& obj : hitList(x, y, true)) {
        if (obj->isRemoved()) continue;
        ev.target = obj.get();
        if (obj->dispatchTap(ev)) return;
    }
}

void InputService::deliverKey(const ReplayEvent& e) {
    KeyEvent ev{e.key, static_cast<KeyPhase>(e.phase)};
    // A copy, because a listener may add or remove listeners while it runs; the check by id below
    // skips those removed meanwhile, and added ones wait for the next key event.
    auto listeners = keyListeners_;
    // System listeners go first and each part keeps its newest-first order: C, B, A with A a
    // system listener becomes A, C, B.
    std::stable_partition(listeners.begin(), listeners.end(), [](const KeyEntry& k) { return k.system; });
    bool takenBySystem = false;
    for (auto& k : listeners) {
        bool stillThere = std::any_of(keyListeners_.begin(), keyListeners_.end(), [&](const KeyEntry& l) { return l.id == k.id; });
        if (stillThere && k.fn(ev)) {
            takenBySystem = k.system;
            break;
        }
    }
    if (!takenBySystem) record(e);
}

void InputService::setFocus(DisplayObject* obj, int touchId) {
    if (!obj) {
        focus_.erase(touchId);
        return;
    }
    // The raw pointer serves for comparison in objectRemoved(), while the weak one shows whether
    // the object still lives, so holding the focus does not keep it alive.
    focus_[touchId] = Focus{obj, obj->weak_from_this()};
}

DisplayObject* InputService::focus(int touchId) const {
    auto it = focus_.find(touchId);
    if (it == focus_.end() || it->second.weak.expired()) return nullptr;
    return it->second.raw;
}

int InputService::addKeyListener(KeyListener fn) {
    keyListeners_.insert(keyListeners_.begin(), KeyEntry{nextKeyId_, false, std::move(fn)});
    return nextKeyId_++;
}

int InputService::addSystemKeyListener(KeyListener fn) {
    keyListeners_.insert(keyListeners_.begin(), KeyEntry{nextKeyId_, true, std::move(fn)});
    return nextKeyId_++;
}

void InputService::removeKeyListener(int id) {
    std::erase_if(keyListeners_, [id](const KeyEntry& k) { return k.id == id; });
}

void InputService::objectRemoved(DisplayObject& obj) {
    std::erase_if(focus_, [&obj](const auto& kv) { return kv.second.raw == &obj; });
}

}  // namespace eng
