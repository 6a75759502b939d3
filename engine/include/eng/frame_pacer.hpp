#pragma once
// Fixed steps against a real clock, for the desktop loop and the browser's animation frames:
// how many steps the time since the last look owes. When the loop has fallen far behind, it runs
// at most maxOwed steps and drops the rest rather than catching up in a burst.

namespace eng {

class FramePacer {
public:
    /// slackMs counts a step as owed a little early, so a display clock's jitter gives one step
    /// a frame instead of none and two in turn.
    FramePacer(double frameMs, int maxOwed, double slackMs = 0)
        : frameMs_(frameMs), maxOwed_(maxOwed), slackMs_(slackMs) {}

    /// Starts counting afresh from now: nothing owed (after a pause, the time away is not caught up).
    void restart(double nowMs) {
        lastMs_ = nowMs;
        owedMs_ = 0;
    }
    /// The steps owed by the time since the last call; what is left over waits for the next.
    int owedSteps(double nowMs) {
        owedMs_ += nowMs - lastMs_;
        lastMs_ = nowMs;
        int owed = static_cast<int>((owedMs_ + slackMs_) / frameMs_);
        if (owed > maxOwed_) {
            owed = maxOwed_;
            owedMs_ = 0;
        } else {
            owedMs_ -= owed * frameMs_;
        }
        return owed;
    }
    /// What is owed short of the next step, in ms.
    double owedMs() const { return owedMs_; }

private:
    double frameMs_;
    int maxOwed_;
    double slackMs_;
    double lastMs_ = 0;
    double owedMs_ = 0;
};

}  // namespace eng
