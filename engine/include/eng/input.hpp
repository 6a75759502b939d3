#pragma once
// Touches, taps and keys. Events (live, injected by a test or read from a replay) wait in a queue
// and are delivered at the start of the next simulation frame, hit-tested from the top of the
// tree down. Taps are derived from touches in the same way for every source.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/object.hpp"
#include "eng/replay.hpp"

namespace eng {

class Engine;

enum class TouchPhase { began, moved, ended, cancelled };
enum class KeyPhase { down, up };

/// "began", "moved", "ended" or "cancelled".
const char* touchPhaseName(TouchPhase phase);
const char* keyPhaseName(KeyPhase phase);

struct TouchEvent {
    TouchPhase phase = TouchPhase::began;
    int id = 0;  ///< the mouse is touch 0
    double x = 0, y = 0;            ///< content units (root coordinates)
    double xStart = 0, yStart = 0;  ///< where this touch began
    DisplayObject* target = nullptr;  ///< the object whose listener is being called
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;  ///< 2 for the second of two quick taps at the same place
    DisplayObject* target = nullptr;
};

struct KeyEvent {
    /// "back" for Escape and the Android back key; "focus" for the app losing focus or going to
    /// the background (down) and coming back (up); else the key's name.
    std::string keyName;
    KeyPhase phase = KeyPhase::down;
};

class InputService {
public:
    using KeyListener = std::function<bool(const KeyEvent&)>;
    /// Distance in content units within which a touch that ends counts as a tap.
    static constexpr double tapSlop = 10;

    explicit InputService(Engine& engine);
    ~InputService();
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    // --- Sources.
    /// Tests: queues a touch for the next frame (content units).
    void injectTouch(TouchPhase phase, int id, double x, double y);
    /// Tests: queues a key for the next frame.
    void injectKey(const std::string& name, KeyPhase phase);
    /// The backend: live input, ignored while a replay drives the run.
    void liveTouch(TouchPhase phase, int id, double x, double y);
    void liveKey(const std::string& name, KeyPhase phase);
    /// A mouse wheel's turn over (x, y): the topmost scroll view there scrolls by dy content units
    /// (positive shows what lies above). At once, not queued; not recorded in replays.
    void wheel(double x, double y, double dy);
    /// Plays these events at their frames (live input is then ignored).
    void setReplay(std::vector<ReplayEvent> events);
    bool replaying() const { return replaying_; }
    /// Writes every delivered event to a replay file from now on; false when it cannot be opened.
    bool startRecording(const std::filesystem::path& file);
    /// Stops writing the recording; what was delivered so far stays in the file.
    void stopRecording() { recording_.close(); }
    /// True when a recording is open and a write to it failed.
    bool recordingFailed() {
        if (!recording_.is_open()) return false;
        recording_.flush();
        return !recording_;
    }
    /// The desktop alert dialog: the player answered the alert on screen with button n.
    void recordAlertChoice(int oneBasedIndex);

    // --- Delivery (frame step 1).
    /// Delivers everything queued for this frame: touches, derived taps, keys, alert answers.
    void deliver();

    // --- Listeners.
    /// Later phases of that touch go to obj only; nullptr releases. Released by itself after
    /// the touch ends or is cancelled, and when the object is removed.
    void setFocus(DisplayObject* obj, int touchId = 0);
    DisplayObject* focus(int touchId = 0) const;
    /// Key listeners are asked newest first; one returning true stops the key there.
    int addKeyListener(KeyListener fn);
    /// A key listener of the engine's own overlays (the alert dialog): asked before the game's,
    /// and keys it takes are not recorded (the answer is recorded as an alert line instead).
    int addSystemKeyListener(KeyListener fn);
    void removeKeyListener(int id);
    /// Forgets focus on a removed object.
    void objectRemoved(DisplayObject& obj);

    /// The objects under a point with touch or tap listeners, topmost first.
    std::vector<ObjectPtr> hitList(double x, double y, bool taps) const;

private:
    struct ActiveTouch {
        double xStart = 0, yStart = 0;
        bool system = false;  // began on the engine's overlay: not recorded
    };
    struct Focus {
        DisplayObject* raw = nullptr;
        WeakObject weak;
    };
    void queue(ReplayEvent e);
    void deliverTouch(const ReplayEvent& e);
    void deliverTap(double x, double y);
    void deliverKey(const ReplayEvent& e);
    bool inSystemLayer(const DisplayObject* obj) const;
    void record(const ReplayEvent& e);

    Engine& engine_;
    std::vector<ReplayEvent> queue_;
    std::vector<ReplayEvent> replay_;
    size_t replayNext_ = 0;
    bool replaying_ = false;
    std::ofstream recording_;
    std::map<int, ActiveTouch> touches_;
    std::map<int, Focus> focus_;
    struct KeyEntry {
        int id;
        bool system;
        KeyListener fn;
    };
    std::vector<KeyEntry> keyListeners_;
    int nextKeyId_ = 1;
    double lastTapMs_ = -1e9, lastTapX_ = 0, lastTapY_ = 0;
    int lastTapCount_ = 0;
};

}  // namespace eng
