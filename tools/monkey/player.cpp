#include "player.hpp"

#include <random>
#include <sstream>

namespace monkey {
namespace {

struct Spot {
    double x, y;
};

// Where the screens keep their buttons (content units of the 320 x 480 area).
constexpr Spot kSpots[] = {
    {160, 330}, {39, 270},  {281, 270}, {260, 430}, {160, 190},  // dial, its sides, settings, face
    {30, 30},   {120, 40},  {150, 416}, {50, 416},  {250, 416},  // header back, collection, levels
    {280, 40},  {160, 190}, {160, 240}, {160, 290},              // pause button, pause panel
    {80, 330},  {240, 330}, {160, 364}, {160, 389}, {208, 142},  // result, continue, settings
    {100, 283}, {220, 154}, {106, 294}, {214, 294},              // collection, share, success
};

class Writer {
public:
    Writer(std::uint64_t seed, long long frames) : random_(seed), frames_(frames) {}

    std::string run(std::uint64_t seed, int route) {
        out_ << "# seed " << seed << "\n";
        long long frame = enter(route);
        while (frame < frames_) frame = act(frame) + wait();
        return out_.str();
    }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    long long wait() { return pick(2, 40); }

    Spot spot() {
        if (pick(0, 1) == 0) {
            const Spot s = kSpots[pick(0, static_cast<int>(std::size(kSpots)) - 1)];
            return {s.x + uniform(-4, 4), s.y + uniform(-4, 4)};
        }
        return {uniform(0, 320), uniform(0, 480)};
    }

    void touch(long long frame, int id, const char* phase, Spot at) {
        if (frame >= frames_) return;
        out_ << frame << " touch " << id << ' ' << phase << ' ' << at.x << ' ' << at.y << "\n";
    }
    void key(long long frame, const char* name, const char* phase) {
        if (frame < frames_) out_ << frame << " key " << name << ' ' << phase << "\n";
    }

    void tapAt(long long frame, Spot at) {
        touch(frame, 0, "began", at);
        touch(frame + 1, 0, "ended", at);
    }

    // The route's fixed taps from the top screen (with the first 30 levels cleared); returns the
    // frame where random input starts.
    long long enter(int route) {
        switch (route % ROUTES) {
        case 1: tapAt(60, {160, 330}); return 200;  // the level select
        case 2:  // a level from 10 on, where a fall may be offered a continue
            tapAt(60, {160, 330});
            tapAt(170, {50, 416});
            return 240;
        case 3:  // the challenge: the dial dragged round, then its front button
            touch(60, 0, "began", {220, 250});
            touch(62, 0, "moved", {190, 250});
            touch(64, 0, "moved", {150, 250});
            touch(66, 0, "moved", {110, 250});
            touch(67, 0, "ended", {110, 250});
            tapAt(110, {160, 330});
            return 240;
        case 4:  // the time attack: a side tap brings it to the front
            tapAt(60, {39, 270});
            tapAt(110, {160, 330});
            return 240;
        default: return 30;
        }
    }

    // One action from frame on; returns the frame after it.
    long long act(long long frame) {
        const int roll = pick(1, 100);
        if (roll <= 60) {  // a tap
            const Spot at = spot();
            touch(frame, 0, "began", at);
            touch(frame + 1, 0, "ended", at);
            return frame + 2;
        }
        if (roll <= 75) {  // a drag: the dial, the list
            Spot at = spot();
            touch(frame, 0, "began", at);
            const double dx = uniform(-150, 150), dy = uniform(-200, 200);
            const int steps = pick(2, 12);
            for (int i = 1; i <= steps; ++i)
                touch(frame + i, 0, "moved", {at.x + dx * i / steps, at.y + dy * i / steps});
            touch(frame + steps + 1, 0, "ended", {at.x + dx, at.y + dy});
            return frame + steps + 2;
        }
        if (roll <= 82) {  // two fingers at once
            const Spot a = spot(), b = spot();
            touch(frame, 0, "began", a);
            touch(frame, 1, "began", b);
            touch(frame + 2, 1, "ended", b);
            touch(frame + 3, 0, "ended", a);
            return frame + 4;
        }
        if (roll <= 90) {  // the back key
            key(frame, "back", "down");
            key(frame + 1, "back", "up");
            return frame + 2;
        }
        if (roll <= 97) {  // an alert answer; "はい" (quit) only rarely
            if (frame < frames_) out_ << frame << " alert " << (pick(1, 10) == 1 ? 1 : 2) << "\n";
            return frame + 1;
        }
        key(frame, "focus", "down");  // away for a moment, and back
        const long long back = frame + pick(1, 90);
        key(back, "focus", "up");
        return back + 1;
    }

    std::mt19937_64 random_;
    long long frames_;
    std::ostringstream out_;
};

}  // namespace

std::string randomReplay(std::uint64_t seed, long long frames, int route) { return Writer(seed, frames).run(seed, route); }

}  // namespace monkey
